// The installation registry on the main session: its rows, a new row's defaults, the owners' statements, application users, deletion.
#include "deployment/InstallationRegistry.h"

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Query.h"
#include "access/Session.h"
#include "deployment/InstallationQueries.h"

namespace deployment {

namespace Q = InstallationQueries;

// Keeps only a reference, so the session must outlive the registry.
InstallationRegistry::InstallationRegistry(dbaccess::Session& session) : session_(session) {}

// Every row is fetched at open and the set is closed before returning, so the vector no longer
// depends on the session.
std::vector<Installation> InstallationRegistry::readInstallations(dbaccess::Session& session) {
    dbaccess::DataSet rows(session);
    rows.setSqlText(Q::installations());
    rows.setQueryAllRecords(true);
    rows.open();
    std::vector<Installation> installations;
    // The current row is read before next() moves on; an empty result skips the loop and gives an
    // empty vector.
    for (bool more = !rows.isEmpty(); more; rows.next(), more = !rows.eof())
        installations.push_back(fromRecord(rows));
    rows.close();
    return installations;
}

// Reads only the current row and never moves the data set; USERINDEX is narrowed to int, and the
// other fields are read as text.
Installation InstallationRegistry::fromRecord(const dbaccess::DataSet& rows) {
    const auto text = [&rows](const char* name) { return rows.field(QString::fromLatin1(name)).asString(); };
    Installation installation;
    installation.userIndex = static_cast<int>(rows.field(QStringLiteral("USERINDEX")).asInteger());
    installation.userName = text("USERNAME");
    installation.fullName = text("FULLNAME");
    installation.instance = text("INSTANCE");
    installation.userPlom = text("USER_PLOM");
    installation.passPlom = text("PASS_PLOM");
    installation.userFaktur = text("USER_FAKTUR");
    installation.passFaktur = text("PASS_FAKTUR");
    return installation;
}

// Starts at whatever row is current and leaves the set at its end, so a caller passes a freshly
// opened set to get every row.
QStringList InstallationRegistry::valuesOf(dbaccess::DataSet& rows, const QString& field) {
    QStringList values;
    for (bool more = !rows.isEmpty(); more; rows.next(), more = !rows.eof())
        values << rows.field(field).asString();
    return values;
}

// Example: a last USERINDEX of 7 gives 8, with IZAS8 as both userName and userPlom and FZAS8 as
// userFaktur; INSTANCE is copied from the same row.
InstallationRegistry::NewRow InstallationRegistry::newRowDefaults() const {
    dbaccess::DataSet quLastIndex(session_);
    quLastIndex.setSql(Q::lastIndex());
    quLastIndex.open();
    NewRow row;
    row.userIndex = static_cast<int>(quLastIndex.field(QStringLiteral("USERINDEX")).asInteger()) + 1;
    row.instance = quLastIndex.field(QStringLiteral("INSTANCE")).asString();
    const QString number = QString::number(row.userIndex);
    row.userName = QStringLiteral("IZAS") + number;
    row.userPlom = row.userName;
    row.userFaktur = QStringLiteral("FZAS") + number;
    return row;
}

// Meant to be run in this order, since the grants need the user to be created first.
QStringList InstallationRegistry::ownerCreation(const QString& user, const QString& password) {
    return {Q::createOwner(user, password), Q::grantOwnerRoles(user), Q::grantOwnerPrivileges(user)};
}

QString InstallationRegistry::passwordChange(const QString& user, const QString& password) {
    return Q::changePassword(user, password);
}

// The row whose ROWID equals ownRowid is the one being edited and is skipped; with an empty
// ownRowid every matching row counts.
bool InstallationRegistry::userNameTaken(const QString& name, const QString& ownRowid) const {
    dbaccess::DataSet quInstUporCheck(session_);
    quInstUporCheck.setSql(Q::instUporCheck());
    quInstUporCheck.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    quInstUporCheck.setVariable(QStringLiteral("upor"), name);
    quInstUporCheck.setQueryAllRecords(true);
    quInstUporCheck.open();
    for (bool more = !quInstUporCheck.isEmpty(); more; quInstUporCheck.next(), more = !quInstUporCheck.eof()) {
        if (quInstUporCheck.field(QStringLiteral("ROWID")).asString() != ownRowid)
            return true;
    }
    return false;
}

// Any row at all means the user exists.
bool InstallationRegistry::oracleUserExists(const QString& name) const {
    dbaccess::DataSet quUserExists(session_);
    quUserExists.setSqlText(Q::userExists());
    quUserExists.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    quUserExists.setVariable(QStringLiteral("upor"), name);
    quUserExists.open();
    return !quUserExists.isEmpty();
}

// If creation fails nothing else runs; if only the grant fails, the user is dropped when asked.
// Either failure gives false.
bool InstallationRegistry::createApplicationUser(const QString& name, bool dropOnRefusedGrant) const {
    try {
        execute(Q::createApplicationUser(name));
    } catch (const dbaccess::OracleError&) {
        return false;
    }
    try {
        execute(Q::grantConnect(name));
        return true;
    } catch (const dbaccess::OracleError&) {
        if (dropOnRefusedGrant) {
            try {
                execute(Q::dropUser(name));
            } catch (const dbaccess::OracleError&) {
                // The user stays; a later import finds it and counts it as made.
            }
        }
        return false;
    }
}

// An existing user returns true without running anything; only a missing one is created, and it is
// dropped again if it cannot log on.
bool InstallationRegistry::makeLogin(const QString& name) const {
    // A user that exists but cannot log on would take the application user's new name for nothing.
    return oracleUserExists(name) || createApplicationUser(name, true);
}

// A new query for each statement, so nothing carries over between calls.
void InstallationRegistry::execute(const QString& statement) const {
    dbaccess::Query quDyn(session_);
    quDyn.setSqlText(statement);
    quDyn.execute();
}

QStringList InstallationRegistry::usersOf(int userIndex) const {
    dbaccess::DataSet quInstUporDelete(session_);
    quInstUporDelete.setSqlText(Q::instUporDelete());
    quInstUporDelete.declareVariable(QStringLiteral("userIndex"), dbaccess::VariableType::Integer);
    quInstUporDelete.setVariable(QStringLiteral("userIndex"), userIndex);
    quInstUporDelete.open();
    return valuesOf(quInstUporDelete, QStringLiteral("USERNAME"));
}

void InstallationRegistry::deleteRows(int userIndex, const QString& userName) const {
    // Work that another window has open on the shared session survives a failure; without any,
    // the whole transaction goes, so that nothing is left pending.
    const bool othersPending = session_.inTransaction();
    // Set before any delete, so a rollback to it undoes only this call's deletes.
    execute(Q::deletionSavepoint());
    try {
        dbaccess::Query quDelete(session_);
        // Statement rows go by the owner's name; the users rows and then the installation's own
        // row go by its number.
        quDelete.setSql(Q::deleteExs());
        quDelete.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
        quDelete.setVariable(QStringLiteral("upor"), userName);
        quDelete.execute();
        for (const QStringList& statement : {Q::deleteInstUsers(), QStringList{Q::deleteInstallation()}}) {
            quDelete.setSql(statement);
            // Clears the earlier statement's variables, :upor included, so only :userIndex is
            // declared for the later ones.
            quDelete.deleteVariables();
            quDelete.declareVariable(QStringLiteral("userIndex"), dbaccess::VariableType::Integer);
            quDelete.setVariable(QStringLiteral("userIndex"), userIndex);
            quDelete.execute();
        }
        // Reached only when all three deletes have succeeded.
        session_.commit();
    } catch (const dbaccess::OracleError&) {
        if (othersPending)
            execute(Q::rollbackDeletion());
        else
            session_.rollback();
        // The same error goes on to the caller once the rollback has run.
        throw;
    }
}

} // namespace deployment
