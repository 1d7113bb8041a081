// Session: the lock around every call and the hand-off to the back end.
#include "access/Session.h"

#include "access/BackendFactory.h"
#include "access/Environment.h"
#include "access/OracleError.h"

namespace dbaccess {

namespace {
using CallLock = std::lock_guard<std::recursive_mutex>;
}

Session::Session(Environment& environment) : environment_(environment) {}

// Errors from logging off are swallowed so that the destructor never throws.
Session::~Session() {
    try {
        logoff();
    } catch (const OracleError&) {
        // A session that cannot log off cleanly is gone all the same; the server rolls back.
    }
}

void Session::logon(const QString& user, const QString& password, const QString& connectString, LogonMode mode) {
    CallLock lock(callMutex_);
    // The call lock is recursive, so `logoff` takes it again on the same thread without blocking.
    logoff();
    // Kept even when the logon fails, as the pack's logon properties were: the connect dialog
    // shows them again.
    {
        // The properties are written under `backendMutex_` so that the window thread's getters
        // never wait for a call.
        std::lock_guard guard(backendMutex_);
        user_ = user;
        password_ = password;
        database_ = connectString;
        mode_ = mode;
    }
    // The back end is made and logged on before it is stored, so a failed logon leaves `backend_`
    // null and the session disconnected.
    std::shared_ptr<SessionBackend> backend = BackendFactory::create(environment_, connectString);
    backend->logon(user, password, mode, environment_.clientIdentity());
    std::lock_guard guard(backendMutex_);
    backend_ = std::move(backend);
}

void Session::logoff() {
    CallLock lock(callMutex_);
    if (!backend_)
        return;
    // The pointer is dropped first, so `isConnected` and `breakExecution` stop seeing the back
    // end. The local copy keeps it alive for `logoff`, and if that throws, the session counts as
    // disconnected all the same.
    std::shared_ptr<SessionBackend> backend = backend_;
    dropBackend();
    lastInTransaction_ = false;
    backend->logoff();
}

void Session::dropBackend() {
    std::lock_guard guard(backendMutex_);
    backend_.reset();
    serverOutput_ = false;
}

bool Session::isConnected() const {
    std::lock_guard guard(backendMutex_);
    return backend_ != nullptr;
}

QString Session::logonUsername() const {
    std::lock_guard guard(backendMutex_);
    return user_;
}

QString Session::logonPassword() const {
    std::lock_guard guard(backendMutex_);
    return password_;
}

QString Session::logonDatabase() const {
    std::lock_guard guard(backendMutex_);
    return database_;
}

LogonMode Session::logonMode() const {
    std::lock_guard guard(backendMutex_);
    return mode_;
}

// Reads `backend_` without `backendMutex_`. That holds up because every change to it happens under
// the call lock, which the caller holds.
SessionBackend& Session::connected() const {
    if (!backend_)
        throw OracleError::fromCode(3114, QStringLiteral("not connected to ORACLE"));
    return *backend_;
}

void Session::commit() {
    CallLock lock(callMutex_);
    connected().commit();
    noteTransactionState();
}

void Session::rollback() {
    CallLock lock(callMutex_);
    connected().rollback();
    noteTransactionState();
}

// The mutex is recursive, so the thread holding the session gets it here and reads the live state.
// Any other thread gets the value noted when the last call ended.
bool Session::inTransaction() const {
    std::unique_lock lock(callMutex_, std::try_to_lock);
    if (!lock.owns_lock())
        return lastInTransaction_;
    noteTransactionState();
    return lastInTransaction_;
}

void Session::noteTransactionState() const {
    // False when there is no back end, as after a logoff.
    lastInTransaction_ = backend_ && backend_->inTransaction();
}

// Holds the call lock for the reservation's whole life. The destructor puts back the saved holder,
// so an inner reservation on the same thread restores the outer name, and an empty `holder` keeps
// the current one.
Session::Reservation::Reservation(const Session& session, const QString& holder)
    : session_(session), lock_(session.callMutex_) {
    std::lock_guard guard(session_.backendMutex_);
    previous_ = session_.holder_;
    if (!holder.isEmpty())
        session_.holder_ = holder;
}

Session::Reservation::Reservation(const Session& session, const QString& holder, std::try_to_lock_t)
    : session_(session), lock_(session.callMutex_, std::try_to_lock) {
    // A try that failed saves nothing, and its destructor leaves `holder_` alone.
    if (!lock_.owns_lock())
        return;
    std::lock_guard guard(session_.backendMutex_);
    previous_ = session_.holder_;
    if (!holder.isEmpty())
        session_.holder_ = holder;
}

Session::Reservation::~Reservation() {
    if (!lock_.owns_lock())
        return;
    std::lock_guard guard(session_.backendMutex_);
    session_.holder_ = previous_;
}

QString Session::holder() const {
    std::lock_guard guard(backendMutex_);
    return holder_;
}

bool Session::isHeldElsewhere() const {
    // Because the mutex is recursive, the thread that holds the session gets it here and gets
    // false.
    std::unique_lock lock(callMutex_, std::try_to_lock);
    return !lock.owns_lock();
}

void Session::breakExecution() {
    // The pointer is copied under `backendMutex_` only, and `requestBreak` runs under no lock, so
    // a break never waits for the call it interrupts.
    std::shared_ptr<SessionBackend> backend;
    {
        std::lock_guard guard(backendMutex_);
        backend = backend_;
    }
    if (backend)
        backend->requestBreak();
}

void Session::enableServerOutput(int bufferSize) {
    CallLock lock(callMutex_);
    connected().enableOutput(bufferSize);
    // Marked on only after the back end accepted the change; a throw leaves the flag as it was.
    std::lock_guard guard(backendMutex_);
    serverOutput_ = true;
}

void Session::disableServerOutput() {
    CallLock lock(callMutex_);
    connected().disableOutput();
    std::lock_guard guard(backendMutex_);
    serverOutput_ = false;
}

bool Session::serverOutputEnabled() const {
    std::lock_guard guard(backendMutex_);
    return serverOutput_;
}

void Session::getLine(QString& line, int& status) {
    CallLock lock(callMutex_);
    line.clear();
    // 0 when a line came, 1 when the back end had none left.
    status = connected().getOutputLine(line) ? 0 : 1;
}

ExecOutcome Session::execute(const QString& text, VariableList& variables, StatementShape& shape) {
    CallLock lock(callMutex_);
    // Its destructor notes the transaction state even when `execute` throws.
    struct Noted {
        const Session& session;
        ~Noted() { session.noteTransactionState(); }
    } noted{*this};
    return connected().execute(text, variables, shape);
}

QList<FieldDef> Session::describe(const QString& text, VariableList& variables) {
    CallLock lock(callMutex_);
    return connected().describe(text, variables);
}

StatementKind Session::classify(const QString& text) const {
    CallLock lock(callMutex_);
    return connected().classify(text);
}

} // namespace dbaccess
