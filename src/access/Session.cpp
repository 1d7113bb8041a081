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

Session::~Session() {
    try {
        logoff();
    } catch (const OracleError&) {
        // A session that cannot log off cleanly is gone all the same; the server rolls back.
    }
}

void Session::logon(const QString& user, const QString& password, const QString& connectString, LogonMode mode) {
    CallLock lock(callMutex_);
    logoff();
    // Kept even when the logon fails, as the pack's logon properties were: the connect dialog
    // shows them again.
    user_ = user;
    password_ = password;
    database_ = connectString;
    mode_ = mode;
    std::shared_ptr<SessionBackend> backend = BackendFactory::create(environment_, connectString);
    backend->logon(user, password, mode, environment_.clientIdentity());
    std::lock_guard guard(backendMutex_);
    backend_ = std::move(backend);
}

void Session::logoff() {
    CallLock lock(callMutex_);
    if (!backend_)
        return;
    std::shared_ptr<SessionBackend> backend = backend_;
    dropBackend();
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
    CallLock lock(callMutex_);
    return user_;
}

QString Session::logonPassword() const {
    CallLock lock(callMutex_);
    return password_;
}

QString Session::logonDatabase() const {
    CallLock lock(callMutex_);
    return database_;
}

LogonMode Session::logonMode() const {
    CallLock lock(callMutex_);
    return mode_;
}

SessionBackend& Session::connected() const {
    if (!backend_)
        throw OracleError::fromCode(3114, QStringLiteral("not connected to ORACLE"));
    return *backend_;
}

void Session::commit() {
    CallLock lock(callMutex_);
    connected().commit();
}

void Session::rollback() {
    CallLock lock(callMutex_);
    connected().rollback();
}

bool Session::inTransaction() const {
    CallLock lock(callMutex_);
    return backend_ && backend_->inTransaction();
}

void Session::breakExecution() {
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
    serverOutput_ = true;
}

void Session::disableServerOutput() {
    CallLock lock(callMutex_);
    connected().disableOutput();
    serverOutput_ = false;
}

bool Session::serverOutputEnabled() const {
    CallLock lock(callMutex_);
    return serverOutput_;
}

void Session::getLine(QString& line, int& status) {
    CallLock lock(callMutex_);
    line.clear();
    status = connected().getOutputLine(line) ? 0 : 1;
}

ExecOutcome Session::execute(const QString& text, VariableList& variables) {
    CallLock lock(callMutex_);
    return connected().execute(text, variables);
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
