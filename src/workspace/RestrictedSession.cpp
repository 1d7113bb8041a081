// The restricted-session statements as plain calls on a session, for the command line and for a window's worker alike.
#include "workspace/RestrictedSession.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "workspace/WorkspaceQueries.h"

namespace workspace {

void RestrictedSession::set(dbaccess::Query& query, const QString& word) {
    query.deleteVariables();
    query.setSqlText(queries::restrictedSession(word));
    query.execute();
}

QString RestrictedSession::unrestrictedSessions(dbaccess::DataSet& rows) {
    rows.close();
    rows.setSql(queries::unrestrictedSessions());
    rows.deleteVariables();
    rows.declareVariable(QStringLiteral("grupa"), dbaccess::VariableType::String);
    rows.setVariable(QStringLiteral("grupa"), QStringLiteral("ZDR"));
    rows.open();
    QString list;
    for (bool more = !rows.isEmpty(); more; rows.next(), more = !rows.eof()) {
        list += rows.field(QStringLiteral("USERNAME")).asString() + u' ' + rows.field(QStringLiteral("PROGRAM")).asString() + u' '
            + rows.field(QStringLiteral("TERMINAL")).asString() + u' ' + rows.field(QStringLiteral("OSUSER")).asString()
            + QStringLiteral("\r\n");
    }
    rows.close();
    return list;
}

} // namespace workspace
