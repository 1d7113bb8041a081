// String values under registry keys, kept by QSettings in its native format (on Linux a file in the user's config folder).
#pragma once

#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace platform {

enum class RegistryRoot {
    CurrentUser,  // HKEY_CURRENT_USER
    LocalMachine, // HKEY_LOCAL_MACHINE
};

// Keys are named as the program names them, e.g. "Software\\WQDSorvane\\KalVendo\\LoginData";
// names of keys and values are matched as written.
class RegistryStore {
public:
    explicit RegistryStore(RegistryRoot root = RegistryRoot::CurrentUser);
    // A store kept in the given INI-format file, for tests and tools.
    explicit RegistryStore(const QString& fileName);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // Empty when the value does not exist (also when the store cannot be read: see readFailure).
    std::optional<QString> readString(const QString& key, const QString& name) const;
    // Why the store's values cannot be read (it cannot be opened, or it is damaged); empty when
    // they can, also when the store does not exist yet.
    QString readFailure() const;
    // A key exists while it holds a value, directly or in a subkey.
    bool keyExists(const QString& key) const;

    // Each change reaches the store before it returns; false when the store cannot be written.
    bool writeString(const QString& key, const QString& name, const QString& value);
    bool deleteValue(const QString& key, const QString& name);
    // The key with its values and subkeys.
    bool deleteKey(const QString& key);

    // Where the values are kept.
    QString location() const;

private:
    bool commit();

    std::unique_ptr<QSettings> settings_;
};

} // namespace platform
