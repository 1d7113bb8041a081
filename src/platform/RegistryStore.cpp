// String values under registry keys, kept by QSettings in its native format (on Linux a file in the user's config folder).
#include "platform/RegistryStore.h"

#include "platform/PrivateFile.h"

#include <QSettings>

namespace platform {

namespace {

// QSettings separates groups with '/'; the registry separates keys with '\'.
QString groupOf(const QString& key) {
    // "\\Software\\X\\" becomes "Software/X", so a key written with or without outer backslashes
    // names the same group; an all-backslash key becomes empty.
    QString group = key;
    group.replace(u'\\', u'/');
    while (group.endsWith(u'/'))
        group.chop(1);
    while (group.startsWith(u'/'))
        group.remove(0, 1);
    return group;
}

// "Software\\X" with name "Login" gives the entry "Software/X/Login".
QString entryOf(const QString& key, const QString& name) {
    return groupOf(key) + u'/' + name;
}

} // namespace

// Both roots share one organization and application name; only the scope differs, user or system.
RegistryStore::RegistryStore(RegistryRoot root)
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat,
                                            root == RegistryRoot::CurrentUser ? QSettings::UserScope
                                                                              : QSettings::SystemScope,
                                            QStringLiteral("KALVENDO"), QStringLiteral("registry"))) {}

RegistryStore::RegistryStore(const QString& fileName)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

RegistryStore::~RegistryStore() = default;

// An absent entry gives an invalid QVariant; any stored value is returned as its string form.
std::optional<QString> RegistryStore::readString(const QString& key, const QString& name) const {
    const QVariant value = settings_->value(entryOf(key, name));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

// Reads the store's current status, so it speaks for the last load or sync.
QString RegistryStore::readFailure() const {
    switch (settings_->status()) {
    case QSettings::AccessError:
        return QStringLiteral("%1 cannot be opened").arg(settings_->fileName());
    case QSettings::FormatError:
        return QStringLiteral("%1 is damaged").arg(settings_->fileName());
    case QSettings::NoError:
        break;
    }
    return {};
}

// allKeys inside the group also lists the keys of its subgroups, so a key holding only subkey
// values exists.
bool RegistryStore::keyExists(const QString& key) const {
    settings_->beginGroup(groupOf(key));
    const bool exists = !settings_->allKeys().isEmpty();
    settings_->endGroup();
    return exists;
}

bool RegistryStore::writeString(const QString& key, const QString& name, const QString& value) {
    settings_->setValue(entryOf(key, name), value);
    return commit();
}

bool RegistryStore::deleteValue(const QString& key, const QString& name) {
    settings_->remove(entryOf(key, name));
    return commit();
}

bool RegistryStore::deleteKey(const QString& key) {
    // QSettings takes an empty name as "everything".
    if (groupOf(key).isEmpty())
        return false;
    settings_->remove(groupOf(key));
    return commit();
}

QString RegistryStore::location() const {
    return settings_->fileName();
}

// The file gets its owner-only mode before sync writes into it; whether restrict succeeded does
// not change the result, which comes from the sync status alone.
bool RegistryStore::commit() {
    // The store keeps saved logins: only its owner may read it.
    PrivateFile::restrict(settings_->fileName());
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

} // namespace platform
