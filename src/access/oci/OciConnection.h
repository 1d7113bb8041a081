// The client library handles of one logged-on session, and the turning of failed calls into OracleError.
#pragma once

#include "access/LogonMode.h"
#include "access/OracleError.h"
#include "access/oci/ClientLibrary.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

namespace dbaccess::oci {

// An empty user (or "/") with an empty password asks the server to authenticate the client
// itself (OCI_CRED_EXT).
bool isExternalLogon(const QString& user, const QString& password);

class OciConnection {
public:
    // Attaches to the server named by `connectString` and begins the session. Throws OracleError.
    OciConnection(std::shared_ptr<ClientLibrary> client, const QString& connectString, const QString& user,
                  const QString& password, LogonMode mode);
    // Rolls back, ends the session and detaches; a connection that is already gone is let go quietly.
    ~OciConnection();
    OciConnection(const OciConnection&) = delete;
    OciConnection& operator=(const OciConnection&) = delete;

    const Functions& api() const { return client_->api(); }
    OCIEnv* env() const { return client_->environment(); }
    OCISvcCtx* serviceContext() const { return svc_; }
    OCIError* errorHandle() const { return err_; }

    // Throws the error a call reported unless it succeeded (with or without information, such
    // as ORA-24344 after a unit created with compilation errors). For statements `stmt` and the
    // UTF-8 `text` as sent give the error its line and position.
    void check(sword status, OCIStmt* stmt = nullptr, const QByteArray& text = {}) const;
    OracleError error(sword status, OCIStmt* stmt = nullptr, const QByteArray& text = {}) const;

    void commit();
    void rollback();
    // What the session says of its transaction, or nothing when the client is too old to tell.
    std::optional<bool> transactionInProgress() const;

    // Marks a call that a break may interrupt. The mark and the break share one lock, so that a
    // break is sent only while the call runs, never just after it ended.
    class Call {
    public:
        explicit Call(OciConnection& connection);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        OciConnection& connection_;
    };
    // Safe from any thread: the running call then fails with ORA-01013; with no call running it
    // does nothing.
    void requestBreak();

private:
    template <class Handle>
    Handle* allocate(ub4 type);
    void release();

    std::shared_ptr<ClientLibrary> client_;
    OCIError* err_ = nullptr;
    OCIError* breakErr_ = nullptr;   // error handles are not shared between threads
    OCIServer* server_ = nullptr;
    OCISvcCtx* svc_ = nullptr;
    OCISession* session_ = nullptr;
    bool attached_ = false;
    bool begun_ = false;
    // Under breakMutex_: how many calls are under way (a fetch may run inside an execution's
    // callbacks, so more than one).
    int busy_ = 0;
    std::mutex breakMutex_;
};

} // namespace dbaccess::oci
