// The restricted-session services: switching restricted session and listing who is logged on without the right.
#include "workspace/Workspace.h"

#include "access/OracleError.h"
#include "workspace/RestrictedSession.h"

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
        RestrictedSession::set(quTemporary, word);
    } catch (const dbaccess::OracleError&) {
        dialogs().messageBox(refused);
    }
}

void Workspace::listUnrestrictedSessions(const QString& kind, QString& list) {
    list = RestrictedSession::unrestrictedSessions(quRestricted);
    if (kind != QStringLiteral("K")) {
        platform::MessageRequest request;
        request.text = list;
        dialogs().messageBox(request);
    }
}

} // namespace workspace
