// The restricted-session services: switching restricted session and listing who is logged on without the right.
#include "workspace/Workspace.h"

#include "access/OracleError.h"
#include "workspace/WorkspaceQueries.h"

namespace workspace {

void Workspace::setRestrictedSession(const QString& mode) {
    // The mode is spliced into the statement, and the command line hands it on; only the two
    // words the statement knows may reach the server.
    const QString word = mode.trimmed().toUpper();
    platform::MessageRequest refused;
    refused.text = napakaRestricted;
    refused.kind = platform::MessageKind::Error;
    if (word != QStringLiteral("ENABLE") && word != QStringLiteral("DISABLE")) {
        dialogs().messageBox(refused);
        return;
    }
    try {
        quTemporary.deleteVariables();
        quTemporary.setSqlText(queries::restrictedSession(word));
        quTemporary.execute();
    } catch (const dbaccess::OracleError&) {
        dialogs().messageBox(refused);
    }
}

void Workspace::listUnrestrictedSessions(const QString& kind, QString& list) {
    quRestricted.close();
    quRestricted.setSql(queries::unrestrictedSessions());
    quRestricted.deleteVariables();
    quRestricted.declareVariable(QStringLiteral("grupa"), dbaccess::VariableType::String);
    quRestricted.setVariable(QStringLiteral("grupa"), QStringLiteral("ZDR"));
    quRestricted.open();
    list.clear();
    for (bool more = !quRestricted.isEmpty(); more; quRestricted.next(), more = !quRestricted.eof()) {
        list += quRestricted.field(QStringLiteral("USERNAME")).asString() + u' '
            + quRestricted.field(QStringLiteral("PROGRAM")).asString() + u' '
            + quRestricted.field(QStringLiteral("TERMINAL")).asString() + u' '
            + quRestricted.field(QStringLiteral("OSUSER")).asString() + QStringLiteral("\r\n");
    }
    quRestricted.close();
    if (kind != QStringLiteral("K")) {
        platform::MessageRequest request;
        request.text = list;
        dialogs().messageBox(request);
    }
}

} // namespace workspace
