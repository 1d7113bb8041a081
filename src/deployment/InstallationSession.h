// The manager's second session: the logon to one installation's database, the application's parameter package, the rights block.
#pragma once

#include <QString>

namespace dbaccess {
class Session;
}

namespace deployment {

// Works on the session it is given (the window's osOracleTMP) and holds nothing else, so that a
// worker thread may run any call. Failures throw dbaccess::OracleError unless they say otherwise.
class InstallationSession {
public:
    explicit InstallationSession(dbaccess::Session& osOracleTMP);

    dbaccess::Session& session() const { return session_; }

    // Logs off first, so that nothing of an earlier operation carries over; `connectString` is
    // the installation's net service name as the alias file resolves it.
    void logon(const QString& connectString, const QString& user, const QString& password);
    void logoff();
    // Tells the application's parameter package the application user; only while connected,
    // and an owner without that package is no failure.
    void initLogParam(const QString& currentUserIpl);
    // The rights block for `owner` in `mode` (letters G, X, U). A statement inside that fails is
    // passed over; only a failure of the block itself is thrown.
    void setRights(const QString& owner, const QString& mode);

private:
    dbaccess::Session& session_;
};

} // namespace deployment
