// The large rollback segment's switch on a session, apart from the boxes and the tick, so that a window can run it on a worker.
#include "workspace/LargeRollbackSwitch.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "access/Session.h"
#include "workspace/WorkspaceQueries.h"

namespace workspace {

LargeRollbackSwitch::Outcome LargeRollbackSwitch::run(dbaccess::Session& session, const QString& segment, const QString& state) {
    // Both statements with no other window's call between them.
    const dbaccess::Session::Reservation reservation = session.reserve();
    QString allowed;
    try {
        dbaccess::DataSet canUse(session);
        canUse.setSqlText(queries::canUseLargeRB());
        canUse.open();
        allowed = canUse.isEmpty() ? QString() : canUse.field(QStringLiteral("LARGERB")).asString();
        canUse.close();
    } catch (const dbaccess::OracleError&) {
        // Without the application's answer the switch is tried anyway.
        allowed = QStringLiteral("D");
    }
    Outcome outcome;
    if (allowed.toUpper() != QStringLiteral("D"))
        return outcome;
    outcome.tried = true;
    try {
        dbaccess::Query activate(session);
        activate.setSql(queries::activateLargeRB());
        activate.declareVariable(QStringLiteral("segment"), dbaccess::VariableType::String);
        activate.declareVariable(QStringLiteral("stanje"), dbaccess::VariableType::String);
        activate.setVariable(QStringLiteral("segment"), segment);
        activate.setVariable(QStringLiteral("stanje"), state);
        activate.execute();
    } catch (const dbaccess::OracleError& error) {
        outcome.error = error;
    }
    return outcome;
}

} // namespace workspace
