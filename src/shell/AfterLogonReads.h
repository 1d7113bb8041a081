// What the connect command reads from the main session after a logon: the dictionary rights, the audit location, the server version and the session set-up.
#pragma once

#include "access/OracleError.h"
#include "workspace/OracleVersion.h"

#include <QString>

#include <optional>

namespace workspace {
class Workspace;
}

namespace shell {

// Each read runs on a worker that holds the main session and touches no widget; the connect
// command takes the outcome over on the window thread and shows what it has to show, in the
// order the reads were made.
class AfterLogonReads {
public:
    // Right after the connect dialog.
    struct Admission {
        // The session may read the data dictionary (false also when it is not connected).
        bool dictionaryReadable = false;
        // Where the audit tables are (detectAuditHost), read when the session is connected; or
        // the error of the link lookup, which the user is shown.
        QString auditHost;
        std::optional<dbaccess::OracleError> auditError;
    };
    static Admission admit(workspace::Workspace& main);

    // Once the session is connected for good.
    struct SetUp {
        workspace::OracleVersionInfo version;
        // The settings' date format was refused ("Wrong DATE FORMAT").
        bool dateFormatRefused = false;
        // The login package's lookup failed.
        std::optional<dbaccess::OracleError> setUpError;
        bool systemParameters = false;
    };
    static SetUp setUp(workspace::Workspace& main);

    // The rights the tool needs to read the data dictionary.
    static bool canReadDictionary(workspace::Workspace& main);
};

} // namespace shell
