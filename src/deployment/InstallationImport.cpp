// The import of an installation's application users from its own user table into the registry.
#include "deployment/InstallationImport.h"

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Query.h"
#include "access/Session.h"
#include "deployment/DdlNameRule.h"
#include "deployment/InstallationQueries.h"

namespace deployment {

namespace Q = InstallationQueries;

// The registry works on the main session, and the user table and savepoint go through the instance
// session.
InstallationImport::InstallationImport(dbaccess::Session& main, dbaccess::Session& instance)
    : main_(main), instance_(instance), registry_(main) {}

QString InstallationImport::applicationUserName(int userIndex, const QString& name) {
    // For index 3 and name "ana" the login is "I3ANA".
    return (QStringLiteral("i") + QString::number(userIndex) + name).toUpper();
}

QStringList InstallationImport::pendingNames(const QString& installationName) {
    dbaccess::DataSet quIsecUsers(instance_);
    quIsecUsers.setSql(Q::isecUsers());
    quIsecUsers.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    quIsecUsers.setVariable(QStringLiteral("upor"), installationName);
    quIsecUsers.open();
    // Only the UPORABNIK column is returned, and the query's minus leaves out names the registry
    // already holds.
    return InstallationRegistry::valuesOf(quIsecUsers, QStringLiteral("UPORABNIK"));
}

bool InstallationImport::importName(int userIndex, const QString& name) {
    const QString login = applicationUserName(userIndex, name);
    // A login that breaks the DDL name rule is refused before any statement runs, so nothing
    // changes for it.
    if (!DdlNameRule::fits(login))
        return false;
    dbaccess::Query statement(instance_);
    statement.setSqlText(Q::importSavepoint());
    // The savepoint comes before the insert and the rename, so rollbackName undoes only this
    // name's two statements.
    statement.execute();
    qint64 renamed = 0;
    // An OracleError from either statement counts as nothing renamed and leads to the rollback; a
    // failure of the savepoint itself is not caught.
    try {
        dbaccess::Query quInsertUpor(instance_);
        quInsertUpor.setSql(Q::insertInstUser());
        quInsertUpor.declareVariable(QStringLiteral("IDX"), dbaccess::VariableType::Integer);
        quInsertUpor.declareVariable(QStringLiteral("UPOR"), dbaccess::VariableType::String);
        quInsertUpor.setVariable(QStringLiteral("IDX"), userIndex);
        quInsertUpor.setVariable(QStringLiteral("UPOR"), login);
        quInsertUpor.execute();

        dbaccess::Query quUpdateIsec(instance_);
        quUpdateIsec.setSql(Q::renameIsecUser());
        quUpdateIsec.declareVariable(QStringLiteral("uporNew"), dbaccess::VariableType::String);
        quUpdateIsec.declareVariable(QStringLiteral("uporOld"), dbaccess::VariableType::String);
        quUpdateIsec.setVariable(QStringLiteral("uporNew"), login);
        quUpdateIsec.setVariable(QStringLiteral("uporOld"), name);
        quUpdateIsec.execute();
        // Zero rows means no user-table row matched the upper-cased name.
        renamed = quUpdateIsec.rowsProcessed();
    } catch (const dbaccess::OracleError&) {
        renamed = 0;
    }
    // makeLogin is tried only after a row was renamed.
    const bool made = renamed > 0 && registry_.makeLogin(login);
    if (made) {
        // The main session commits per name, while the instance session's changes stay uncommitted
        // until finish.
        main_.commit();
    } else {
        rollbackName();
        // The main session's uncommitted work is discarded too.
        main_.rollback();
    }
    return made;
}

void InstallationImport::rollbackName() {
    dbaccess::Query statement(instance_);
    statement.setSqlText(Q::rollbackImport());
    statement.execute();
}

void InstallationImport::finish() {
    // finish must follow the last importName, because the instance session is logged off after its
    // commit.
    instance_.commit();
    instance_.logoff();
}

} // namespace deployment
