// The installation registry on the main session: its rows, a new row's defaults, the owners' statements, application users, deletion.
#pragma once

#include "deployment/Installation.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace dbaccess {
class DataSet;
class Session;
}

namespace deployment {

// Every call uses statements of its own, so that a worker thread may run one while the window
// keeps its data sets. Calls that fail throw dbaccess::OracleError unless they say otherwise.
class InstallationRegistry {
public:
    explicit InstallationRegistry(dbaccess::Session& session);

    // Every row in installation order, read whole: the multi-installation run logs on between them.
    static std::vector<Installation> readInstallations(dbaccess::Session& session);
    // The row a data set over ORVI_UTIL.ORVI_INSTALATIONS stands on.
    static Installation fromRecord(const dbaccess::DataSet& rows);
    // One field of every row of an open data set, as text.
    static QStringList valuesOf(dbaccess::DataSet& rows, const QString& field);

    // What a new row gets: the next number, the highest instance so far and the owners named
    // by the rule "IZAS"/"FZAS" + number.
    struct NewRow {
        int userIndex = 1;
        QString instance;
        QString userName;
        QString userPlom;
        QString userFaktur;
    };
    NewRow newRowDefaults() const;

    // A new installation's owner: created in the hosting database with the tablespaces, roles
    // and system privileges an installation needs.
    static QStringList ownerCreation(const QString& user, const QString& password);
    static QString passwordChange(const QString& user, const QString& password);

    // --- Application users ------------------------------------------------------------------
    // Whether a users row other than `ownRowid` (empty for a new row) holds `name`.
    bool userNameTaken(const QString& name, const QString& ownRowid) const;
    bool oracleUserExists(const QString& name) const;
    // An Oracle user named `name` whose password is its name and who may log on. Errors are not
    // thrown: the result says whether both the creation and the grant succeeded. `dropOnRefusedGrant`
    // takes back a user created without the grant.
    bool createApplicationUser(const QString& name, bool dropOnRefusedGrant = false) const;
    // An existing Oracle user counts as made and is left as it is.
    bool makeLogin(const QString& name) const;
    // One statement of the manager's own text (a DROP USER) on the main session.
    void execute(const QString& statement) const;

    // --- Deleting an installation -----------------------------------------------------------
    QStringList usersOf(int userIndex) const;
    // The installation's statement rows, users rows and its own row, all or none: a failure rolls
    // back to the savepoint set first and is thrown; success commits.
    void deleteRows(int userIndex, const QString& userName) const;

private:
    dbaccess::Session& session_;
};

} // namespace deployment
