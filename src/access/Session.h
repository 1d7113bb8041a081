// A logged-on database session: logon, transaction, break, server output, thread-safe use.
#pragma once

#include "access/LogonMode.h"
#include "access/SessionBackend.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

namespace dbaccess {

class Environment;

// Every call holds the session's lock for its duration, so one session can be shared by the UI
// thread and a worker. What the window thread may ask at any time never waits for that lock:
// breakExecution(), isConnected(), the logon properties, serverOutputEnabled(), inTransaction(),
// holder() and isHeldElsewhere().
// Queries, data sets and package calls run through the session they were made with, which must
// outlive them.
class Session {
public:
    explicit Session(Environment& environment);
    ~Session();   // logs off
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The connect string picks the back end: `embedded:PATH`, a net service name of the
    // environment, or anything else for the Oracle client library. A session already
    // connected logs off first. Throws OracleError (ORA-01017, ORA-12154, ...).
    void logon(const QString& user, const QString& password, const QString& connectString,
               LogonMode mode = LogonMode::Normal);
    void logoff();
    bool isConnected() const;

    QString logonUsername() const;   // as given at logon
    QString logonPassword() const;   // private worksheet sessions log on with the same credentials
    QString logonDatabase() const;   // the connect string as given
    LogonMode logonMode() const;

    void commit();
    void rollback();
    // While another thread holds the session, the state after its last call that ended.
    bool inTransaction() const;

    // Interrupts the call running on this session from any thread; it fails with ORA-01013.
    void breakExecution();

    // Keeps the session's calls to the calling thread until the reservation ends: other threads'
    // calls wait meanwhile. A worker that makes several calls for one request makes them with no
    // other window's call in between, so that a break while it holds the session can only reach
    // its own call. `holder` names the window the work is for, so that a window waiting for the
    // session can say whose statement it waits for.
    class Reservation {
    public:
        Reservation(const Session& session, const QString& holder);
        // Takes the session only when no other thread holds it; owns() tells whether it did.
        Reservation(const Session& session, const QString& holder, std::try_to_lock_t);
        ~Reservation();
        bool owns() const { return lock_.owns_lock(); }
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;

    private:
        const Session& session_;
        std::unique_lock<std::recursive_mutex> lock_;
        QString previous_;
    };
    Reservation reserve(const QString& holder = QString()) const { return Reservation(*this, holder); }
    // The window whose work holds the session now (empty when none or an unnamed call).
    QString holder() const;
    // True while a call or a reservation of another thread holds the session; never waits.
    bool isHeldElsewhere() const;

    // Server output (DBMS_OUTPUT). getLine gives status 0 with a line, 1 when none is left.
    void enableServerOutput(int bufferSize);
    void disableServerOutput();
    bool serverOutputEnabled() const;
    void getLine(QString& line, int& status);

    // Kept for the windows that set it; calls are serialized either way.
    bool threadSafe() const { return threadSafe_; }
    void setThreadSafe(bool on) { threadSafe_ = on; }

    // The QDateTime format in which fields show dates as text (the program's date format).
    const QString& dateFormat() const { return dateFormat_; }
    void setDateFormat(const QString& format) { dateFormat_ = format; }

    Environment& environment() const { return environment_; }

private:
    friend class SqlStatement;
    friend class ResultCursor;

    ExecOutcome execute(const QString& text, VariableList& variables, StatementShape& shape);
    QList<FieldDef> describe(const QString& text, VariableList& variables);
    StatementKind classify(const QString& text) const;
    std::recursive_mutex& callMutex() const { return callMutex_; }

    // The back end for a call; throws ORA-03114 when not connected. Caller holds the call lock.
    SessionBackend& connected() const;
    void dropBackend();

    Environment& environment_;
    mutable std::recursive_mutex callMutex_;
    // Remembers the transaction state at the end of a call, for inTransaction() while busy.
    void noteTransactionState() const;

    // Guards the backend pointer and the logon properties, never a call: a break and the
    // window thread's questions never wait for a running call.
    mutable std::mutex backendMutex_;
    std::shared_ptr<SessionBackend> backend_;
    QString user_;
    QString password_;
    QString database_;
    LogonMode mode_ = LogonMode::Normal;
    bool serverOutput_ = false;
    mutable QString holder_;
    mutable std::atomic<bool> lastInTransaction_{false};
    bool threadSafe_ = false;
    QString dateFormat_ = QStringLiteral("dd.MM.yyyy hh:mm:ss");
};

} // namespace dbaccess
