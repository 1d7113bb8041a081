// What the main window reads from the main session when it is activated again: the multi-installation probe and the installation of the connected user.
#pragma once

#include "access/OracleError.h"
#include "workspace/Workspace.h"

#include <optional>

namespace dbaccess {
class DataSet;
class Session;
}

namespace shell {

// Made on a worker that holds the session; the window takes the outcome over on its own thread.
class ActivationReads {
public:
    struct Outcome {
        // The probe ran: the server is listed in "vecInstalacij". It answered when the
        // installations' table could be read.
        bool probed = false;
        bool installationsReadable = false;
        // The connected user's installation (read in multi-installation mode), or the error.
        std::optional<workspace::Workspace::MainUser> mainUser;
        std::optional<dbaccess::OracleError> mainUserError;
    };

    static bool installationsReadable(dbaccess::Session& session);
    static Outcome read(dbaccess::Session& session, bool probe, bool findMainUser, const QString& user);
    // The column STEV of the first row of `statement`, opened on `data` (a readiness count of a
    // menu command); the error is thrown.
    static qint64 count(dbaccess::DataSet& data, const QString& statement);
};

} // namespace shell
