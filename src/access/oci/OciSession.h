// The Oracle client library back end of a session: logon, statements, transactions, break and server output.
#pragma once

#include "access/OpenCursors.h"
#include "access/SessionBackend.h"
#include "access/oci/OciCursor.h"

#include <deque>
#include <memory>
#include <mutex>

namespace dbaccess {

class Environment;

namespace oci {
class OciConnection;
}

class OciSession : public SessionBackend {
public:
    // The client library comes from `environment` at logon; `connectString` (a net service name
    // or an easy-connect string) goes to it unchanged.
    OciSession(Environment& environment, const QString& connectString);
    ~OciSession() override;

    // Fails with "Initialization error: ..." when no client library can be loaded. The library
    // itself tells the server who the client is (program, OS user, terminal).
    void logon(const QString& user, const QString& password, LogonMode mode, const ClientIdentity& client) override;
    void logoff() override;

    ExecOutcome execute(const QString& text, VariableList& variables, StatementShape& shape) override;
    QList<FieldDef> describe(const QString& text, VariableList& variables) override;
    // From the client's parse of the text (OCI_ATTR_STMT_TYPE).
    StatementKind classify(const QString& text) const override;

    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    void requestBreak() override;

    // Through the DBMS_OUTPUT package, as any client reads it: GET_LINES a batch at a time.
    void enableOutput(int bufferSize) override;
    void disableOutput() override;
    bool getOutputLine(QString& line) override;

private:
    // Runs a statement without counting it as the caller's own work.
    ExecOutcome run(const QString& text, VariableList& variables, StatementShape& shape);
    ExecOutcome run(const QString& text, VariableList& variables);
    oci::OciConnection& connection() const;
    // Reads the next batch of server output into outputLines_; false when none was left.
    bool fetchOutputLines();
    // A client cursor over an executed statement, closed by logoff if the caller still holds it.
    std::shared_ptr<OciCursor> track(std::unique_ptr<oci::OciStatement> statement,
                                     std::unique_ptr<oci::OciBindings> binds);

    Environment& environment_;
    QString connectString_;
    // Written only at logon and logoff (under the session's call lock); the mutex lets a break
    // from another thread read it safely.
    mutable std::mutex connectionMutex_;
    std::shared_ptr<oci::OciConnection> connection_;
    OpenCursors<OciCursor> cursors_;
    // What the session did since its last commit, for clients too old to say whether a
    // transaction is open.
    bool changedSinceCommit_ = false;
    // Server output read and not yet handed out.
    std::deque<QString> outputLines_;
    bool getLinesRefused_ = false;
};

} // namespace dbaccess
