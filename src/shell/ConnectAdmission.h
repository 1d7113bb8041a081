// Whether a user who just logged on may use the tool: exempt accounts, or administrators of the application.
#pragma once

#include "access/DataSet.h"
#include "access/OracleError.h"

#include <QString>

#include <optional>

namespace dbaccess {
class Session;
}

namespace shell {

// The application's user table is always read through the main session, also when a worksheet
// logs its own session on, so the answer comes from the main database.
class ConnectAdmission {
public:
    enum class Verdict {
        Exempt,         // a system or schema account: no lookup
        Administrator,  // flagged USERADMI in PLOM.ISEC_USERS
        Refused,        // not flagged, or not listed
        LookupFailed,   // the user table could not be read: the error is shown and the logon stands
    };

    struct Result {
        Verdict verdict = Verdict::Refused;
        std::optional<dbaccess::OracleError> error;   // with LookupFailed

        bool admitted() const { return verdict != Verdict::Refused; }
    };

    explicit ConnectAdmission(dbaccess::Session& mainSession);

    Result check(const QString& user);

    // The lookup, as the dialog's data set qryUsers runs it.
    dbaccess::DataSet& qryUsers() { return qryUsers_; }

private:
    dbaccess::DataSet qryUsers_;
};

} // namespace shell
