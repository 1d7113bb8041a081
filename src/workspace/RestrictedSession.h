// The restricted-session statements as plain calls on a session, for the command line and for a window's worker alike.
#pragma once

#include <QString>

namespace dbaccess {
class DataSet;
class Query;
}

namespace workspace {

// Each runs on the statement given (the main window's own, or one a worker made on the same
// session). Neither shows anything: errors are thrown as OracleError.
class RestrictedSession {
public:
    // "ENABLE" or "DISABLE" (checked by the caller).
    static void set(dbaccess::Query& query, const QString& word);
    // One line per session of a user without the right to log on to a restricted database:
    // user, program, terminal and operating-system user.
    static QString unrestrictedSessions(dbaccess::DataSet& rows);
};

} // namespace workspace
