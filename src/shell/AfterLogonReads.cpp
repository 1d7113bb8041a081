// What the connect command reads from the main session after a logon.
#include "shell/AfterLogonReads.h"

#include "shell/ConnectAuditHost.h"
#include "shell/ShellQueries.h"
#include "workspace/SessionSetup.h"
#include "workspace/Workspace.h"

namespace shell {

bool AfterLogonReads::canReadDictionary(workspace::Workspace& main) {
    try {
        // quSelAnyDict belongs to the workspace and may be open from earlier use, so it is closed
        // before its statement changes. It is closed on failure too, and success means only that
        // the statement opened.
        main.quSelAnyDict.close();
        main.quSelAnyDict.setSqlText(queries::dictionaryRights());
        main.quSelAnyDict.open();
        main.quSelAnyDict.close();
        return true;
    } catch (const dbaccess::OracleError&) {
        main.quSelAnyDict.close();
        return false;
    }
}

AfterLogonReads::Admission AfterLogonReads::admit(workspace::Workspace& main) {
    Admission admission;
    // The dictionary check runs even without a connection. The audit lookup needs one, and its
    // error is kept in the outcome rather than thrown.
    admission.dictionaryReadable = canReadDictionary(main);
    if (!main.osOracle.isConnected())
        return admission;
    try {
        admission.auditHost = detectAuditHost(main, main.connUser);
    } catch (const dbaccess::OracleError& error) {
        admission.auditError = error;
    }
    return admission;
}

AfterLogonReads::SetUp AfterLogonReads::setUp(workspace::Workspace& main) {
    SetUp setUp;
    QString pinned;
    QString description;
    main.BeriParameter(QStringLiteral("OracleVersion"), pinned, description);
    // The OracleVersion setting read just above reaches getOracleVersion as `pinned`.
    setUp.version = workspace::getOracleVersion(main.osOracle, pinned);
    const workspace::SessionSetUp session = workspace::NastaviUserIPL(main);
    setUp.dateFormatRefused = !session.dateFormatAccepted;
    setUp.setUpError = session.error;
    // A failed existence check counts as no system parameters, so the version and set-up already
    // read still reach the caller.
    try {
        setUp.systemParameters = main.tableExists(QStringLiteral("ORVI_UTIL"), QStringLiteral("SISTEMSKI_PARAMETRI"));
    } catch (const dbaccess::OracleError&) {
        setUp.systemParameters = false;
    }
    return setUp;
}

} // namespace shell
