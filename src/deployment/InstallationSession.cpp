// The manager's second session: the logon to one installation's database, the application's parameter package, the rights block.
#include "deployment/InstallationSession.h"

#include "access/OracleError.h"
#include "access/Query.h"
#include "access/Session.h"
#include "deployment/InstallationQueries.h"

namespace deployment {

InstallationSession::InstallationSession(dbaccess::Session& osOracleTMP) : session_(osOracleTMP) {}

void InstallationSession::logon(const QString& connectString, const QString& user, const QString& password) {
    session_.logoff();
    session_.logon(user, password, connectString);
}

void InstallationSession::logoff() {
    session_.logoff();
}

void InstallationSession::initLogParam(const QString& currentUserIpl) {
    if (!session_.isConnected())
        return;
    try {
        dbaccess::Query quTMP(session_);
        quTMP.setSql(InstallationQueries::initLogParam());
        quTMP.declareVariable(QStringLiteral("userIpl"), dbaccess::VariableType::String);
        quTMP.setVariable(QStringLiteral("userIpl"), currentUserIpl);
        quTMP.execute();
    } catch (const dbaccess::OracleError&) {
        // Owners of older installations have no parameter package; the operations do without it.
    }
}

void InstallationSession::setRights(const QString& owner, const QString& mode) {
    dbaccess::Query quPravice(session_);
    quPravice.setSql(InstallationQueries::rights());
    quPravice.declareVariable(QStringLiteral("vUporabnik"), dbaccess::VariableType::String, 20);
    quPravice.declareVariable(QStringLiteral("narediGrupe"), dbaccess::VariableType::String, 10);
    quPravice.setVariable(QStringLiteral("vUporabnik"), owner);
    quPravice.setVariable(QStringLiteral("narediGrupe"), mode);
    quPravice.execute();
}

} // namespace deployment
