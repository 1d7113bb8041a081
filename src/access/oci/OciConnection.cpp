// Logon, logoff, transactions, break and error reading through the client library.
#include "access/oci/OciConnection.h"

#include "access/ErrorLocation.h"

#include <QRegularExpression>

namespace dbaccess::oci {

namespace {

constexpr int kPlSqlCompileError = 6550;

// The place of an error in the statement: from the parse error offset where the server gave one,
// else from the "line L, column C" a PL/SQL block's compilation error names.
ErrorLocation placeOf(int code, const QString& message, int offset, const QByteArray& text) {
    // A positive parse error offset takes precedence over the message. An offset of 0 means the
    // server gave none, so only then does a PL/SQL block's compilation error fall through to the
    // message pattern.
    if (offset > 0)
        return locateOffset(text, offset);
    // The code compared here is the number errorGet reports, without the "ORA-" prefix the message
    // itself carries.
    if (code == kPlSqlCompileError) {
        static const QRegularExpression where(QStringLiteral("^ORA-06550: line (\\d+), column (\\d+)"));
        const QRegularExpressionMatch m = where.match(message);
        if (m.hasMatch())
            return {m.captured(1).toInt(), m.captured(2).toInt()};
    }
    // A default location: neither an offset nor a matching message tells where the error lies.
    return {};
}

} // namespace

bool isExternalLogon(const QString& user, const QString& password) {
    // The user is trimmed, so " / " counts as "/". A non-empty password always makes the logon a
    // normal one, whatever the user.
    const QString name = user.trimmed();
    return password.isEmpty() && (name.isEmpty() || name == QStringLiteral("/"));
}

template <class Handle>
Handle* OciConnection::allocate(ub4 type) {
    void* handle = nullptr;
    const sword status = api().handleAlloc(env(), &handle, type, 0, nullptr);
    // Code 0, because a failure here may come before err_ exists and so cannot be read through
    // errorGet.
    if (status != kSuccess || !handle)
        throw OracleError(0, QStringLiteral("The Oracle client library could not allocate a handle (type %1)").arg(type));
    return static_cast<Handle*>(handle);
}

OciConnection::OciConnection(std::shared_ptr<ClientLibrary> client, const QString& connectString, const QString& user,
                             const QString& password, LogonMode mode)
    : client_(std::move(client)) {
    // A throwing constructor never reaches the destructor, so the catch below must free by hand
    // whatever was allocated, attached or begun before the failure.
    try {
        err_ = allocate<OCIError>(kHandleError);
        // A second error handle, used only by requestBreak, since another thread's call may be
        // using err_ at that moment.
        breakErr_ = allocate<OCIError>(kHandleError);
        server_ = allocate<OCIServer>(kHandleServer);
        svc_ = allocate<OCISvcCtx>(kHandleSvcCtx);
        session_ = allocate<OCISession>(kHandleSession);

        const QByteArray target = connectString.toUtf8();
        check(api().serverAttach(server_, err_, reinterpret_cast<const OraText*>(target.constData()),
                                 static_cast<sb4>(target.size()), kDefault));
        // Set right after the attach succeeds, so that release detaches only a server that was
        // really attached.
        attached_ = true;
        check(api().attrSet(svc_, kHandleSvcCtx, server_, 0, kAttrServer, err_));

        // No user and no password ("/", as in "/ as sysdba") leaves the proof to the server: the
        // operating system account, or a wallet that holds the credentials for the connect string.
        const bool external = isExternalLogon(user, password);
        if (!external) {
            QByteArray name = user.toUtf8();
            QByteArray secret = password.toUtf8();
            check(api().attrSet(session_, kHandleSession, name.data(), static_cast<ub4>(name.size()), kAttrUsername,
                                err_));
            check(api().attrSet(session_, kHandleSession, secret.data(), static_cast<ub4>(secret.size()),
                                kAttrPassword, err_));
        }
        check(api().attrSet(svc_, kHandleSvcCtx, session_, 0, kAttrSession, err_));
        // The credential kind follows isExternalLogon, and SYSDBA is the only mode that changes
        // the session flags.
        check(api().sessionBegin(svc_, err_, session_, external ? kCredExt : kCredRdbms,
                                 mode == LogonMode::SysDba ? kSysDba : kDefault));
        // Set only once sessionBegin succeeded, so the destructor's rollback and release's
        // sessionEnd run only for a real session.
        begun_ = true;
    } catch (...) {
        release();
        throw;
    }
}

OciConnection::~OciConnection() {
    // The rollback's status is not checked, so a broken connection still reaches release.
    if (begun_)
        api().transRollback(svc_, err_, kDefault);
    release();
}

void OciConnection::release() {
    // The same lock as requestBreak takes, so a break from another thread never uses server_ or
    // breakErr_ while they are freed.
    std::lock_guard guard(breakMutex_);
    if (begun_)
        api().sessionEnd(svc_, err_, session_, kDefault);
    if (attached_)
        api().serverDetach(server_, err_, kDefault);
    begun_ = attached_ = false;
    // The error handles come last, since sessionEnd and serverDetach above report through err_.
    const std::pair<void*, ub4> handles[] = {{session_, kHandleSession}, {svc_, kHandleSvcCtx},
                                             {server_, kHandleServer},   {breakErr_, kHandleError},
                                             {err_, kHandleError}};
    for (const auto& [handle, type] : handles)
        if (handle)
            api().handleFree(handle, type);
    // Nulling the pointers makes a later requestBreak see no server and do nothing.
    session_ = nullptr;
    svc_ = nullptr;
    server_ = nullptr;
    breakErr_ = nullptr;
    err_ = nullptr;
}

void OciConnection::check(sword status, OCIStmt* stmt, const QByteArray& text) const {
    // kSuccessWithInfo counts as success, so warnings never throw.
    if (status == kSuccess || status == kSuccessWithInfo)
        return;
    throw error(status, stmt, text);
}

OracleError OciConnection::error(sword status, OCIStmt* stmt, const QByteArray& text) const {
    // With an invalid handle, errorGet has nothing to read, so a generic error is returned.
    if (status == kInvalidHandle)
        return OracleError(0, QStringLiteral("The Oracle client library was passed an invalid handle"));
    sb4 code = 0;
    // A zero-filled buffer, so the message read as UTF-8 ends at the first NUL. Only record 1, the
    // first error, is read below.
    OraText buffer[4096] = {};
    if (api().errorGet(err_, 1, nullptr, &code, buffer, sizeof buffer, kHandleError) != kSuccess || code == 0)
        return OracleError(0, QStringLiteral("An Oracle client call failed with status %1").arg(status));
    const QString message = QString::fromUtf8(reinterpret_cast<const char*>(buffer)).trimmed();

    // Stays 0 when there is no statement or attrGet fails, so placeOf then falls back to the
    // message.
    ub2 offset = 0;
    if (stmt)
        api().attrGet(stmt, kHandleStmt, &offset, nullptr, kAttrParseErrorOffset, err_);
    const ErrorLocation where = placeOf(code, message, offset, text);

    return OracleError(code, message, where.line, where.position);
}

void OciConnection::commit() {
    // The commit is marked as a call, so requestBreak may interrupt it.
    Call call(*this);
    check(api().transCommit(svc_, err_, kDefault));
}

void OciConnection::rollback() {
    Call call(*this);
    check(api().transRollback(svc_, err_, kDefault));
}

std::optional<bool> OciConnection::transactionInProgress() const {
    sb4 inProgress = 0;
    // A failed attrGet gives nullopt rather than an exception, so callers can fall back to their
    // own record.
    if (api().attrGet(session_, kHandleSession, &inProgress, nullptr, kAttrTransactionInProgress, err_) != kSuccess)
        return std::nullopt;
    return inProgress != 0;
}

OciConnection::Call::Call(OciConnection& connection) : connection_(connection) {
    std::lock_guard guard(connection_.breakMutex_);
    // busy_ is a count, not a flag, so nested calls keep the connection breakable until the
    // outermost one ends.
    ++connection_.busy_;
}

OciConnection::Call::~Call() {
    std::lock_guard guard(connection_.breakMutex_);
    --connection_.busy_;
}

// In blocking mode the interrupted call itself clears the break: it returns ORA-01013 and the
// session takes the next call. OCIReset belongs to non-blocking mode only.
void OciConnection::requestBreak() {
    std::lock_guard guard(breakMutex_);
    // breakErr_ and not err_, since err_ belongs to the call being interrupted on another thread.
    if (server_ && busy_ > 0)
        api().breakCall(server_, breakErr_);
}

} // namespace dbaccess::oci
