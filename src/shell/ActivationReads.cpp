// What the main window reads from the main session when it is activated again.
#include "shell/ActivationReads.h"

#include "access/DataSet.h"
#include "access/Session.h"
#include "workspace/WorkspaceQueries.h"

namespace shell {

// Opens the installations query and closes it without reading a row. Only whether the server
// accepts the statement matters, and an Oracle error means false.
bool ActivationReads::installationsReadable(dbaccess::Session& session) {
    try {
        dbaccess::DataSet probe(session);
        probe.setSqlText(workspace::queries::allInstallations());
        probe.open();
        probe.close();
        return true;
    } catch (const dbaccess::OracleError&) {
        return false;
    }
}

ActivationReads::Outcome ActivationReads::read(dbaccess::Session& session, bool probe, bool findMainUser,
                                               const QString& user) {
    Outcome outcome;
    // Each read stands alone. A skipped probe leaves probed and installationsReadable false, and a
    // failed main-user read is kept in mainUserError so that the probe's answer is still returned.
    if (probe) {
        outcome.probed = true;
        outcome.installationsReadable = installationsReadable(session);
    }
    if (findMainUser) {
        try {
            outcome.mainUser = workspace::Workspace::readMainUser(session, user);
        } catch (const dbaccess::OracleError& error) {
            outcome.mainUserError = error;
        }
    }
    return outcome;
}

qint64 ActivationReads::count(dbaccess::DataSet& data, const QString& statement) {
    try {
        // `data` is closed first because it may still hold an earlier statement. On error it is
        // closed again before the rethrow, so the caller always gets it back closed.
        data.close();
        data.setSqlText(statement);
        data.open();
        const qint64 count = data.field(QStringLiteral("STEV")).asInteger();
        data.close();
        return count;
    } catch (const dbaccess::OracleError&) {
        data.close();
        throw;
    }
}

} // namespace shell
