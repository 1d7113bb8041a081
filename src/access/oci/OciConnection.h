// The client library handles of one logged-on session, and the turning of failed calls into OracleError.
#pragma once

#include "access/LogonMode.h"
#include "access/OracleError.h"
#include "access/oci/ClientLibrary.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace dbaccess::oci {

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

    // Marks a call that a break may interrupt; a break with no call running does nothing.
    class Call {
    public:
        explicit Call(const OciConnection& connection) : busy_(connection.busy_) { ++busy_; }
        ~Call() { --busy_; }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        std::atomic<int>& busy_;
    };
    // Safe from any thread: the running call then fails with ORA-01013.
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
    mutable std::atomic<int> busy_{0};
    std::mutex breakMutex_;
};

} // namespace dbaccess::oci
