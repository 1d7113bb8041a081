// The alias file TNSNAMES.INI: database names of the connect dialog and the connect string each one stands for.
#pragma once

#include <QString>

namespace dbaccess {
class Environment;
}

namespace workspace {

// Section "ALIAS" holds one key per database name; its value is the connect string
// ("embedded:/path/demo.kdb" or a name the Oracle client knows). The file is read at every call,
// so a change made while the program runs is seen at the next connect.
class AliasFile {
public:
    // `folder` is the folder of the file as the settings give it; a Windows path is mapped.
    explicit AliasFile(const QString& folder);

    // The connect string of a database name; a name the file does not list is its own connect string.
    QString connectString(const QString& databaseName) const;
    // Whether the file lists the name (without regard to case).
    bool lists(const QString& databaseName) const;
    // Adds (or replaces) a name; false when the file cannot be written.
    bool add(const QString& databaseName, const QString& connectString) const;
    // Makes every name of the file a net service name of the access layer, so that the session
    // and database links resolve it too; names from other sources stay.
    void registerWith(dbaccess::Environment& environment) const;

private:
    QString path_;
};

} // namespace workspace
