// The import of an installation's application users from its own user table into the registry.
#pragma once

#include "deployment/InstallationRegistry.h"
#include "deployment/InstallationSession.h"

#include <QString>
#include <QStringList>

namespace dbaccess {
class Session;
}

namespace deployment {

// Each application user N of the installation becomes "i" + number + N (upper case): a users row
// in the registry, its row of the user table renamed, and an Oracle user of that name (its name
// as password). The second session, logged on as the installation's PLOM owner, holds the first
// two under a savepoint of their own; they stay only when the login could be made, so that no
// application user is renamed to a login that does not exist.
class InstallationImport {
public:
    InstallationImport(dbaccess::Session& main, dbaccess::Session& instance);

    static QString applicationUserName(int userIndex, const QString& name);

    // The names (upper case) of the user table not yet among the users of the installation
    // named `installationName`.
    QStringList pendingNames(const QString& installationName);
    // One name; true when it was imported. Throws only when the second session fails outside
    // the name's own statements.
    bool importName(int userIndex, const QString& name);
    // Commits the second session's work and logs it off.
    void finish();

private:
    void rollbackName();

    dbaccess::Session& main_;
    dbaccess::Session& instance_;
    InstallationRegistry registry_;
};

} // namespace deployment
