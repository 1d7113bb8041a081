// The SQLite transaction that holds the work of every session of a database between commits, so
// that an Oracle statement costs no SQLite commit of its own.
#pragma once

#include "engine/OraError.h"

#include <chrono>

namespace engine::server {

class DatabaseState;
class SessionState;
struct TransactionState;

// It is committed when any session ends its Oracle transaction, before and after DDL, before a
// link's file is attached, before a long statement (which then runs alone in its own), at close,
// and after a short idle period (or, while statements keep coming, once it is old enough). The rule that keeps crash recovery right: every commit carries
// the undo of every change it makes durable that is not yet committed in Oracle's sense, so
// each session's undo still in memory is written to SYS.UNDO$ first.
//
// Every call is made with the statement lock held.
class GroupTransaction {
public:
    explicit GroupTransaction(DatabaseState& db) : db_(db) {}

    // Opens a group when none is open (deferred: SQLite takes no lock until the first read). Every
    // statement calls it: the group is in use.
    void begin();
    bool isOpen() const { return open_; }
    // The group holds the work of one statement alone from here to its commit: losing it loses
    // nobody else's work.
    void holdAlone() { alone_ = true; }
    // The statement held alone was undone to its savepoint: the group is open for all again.
    void shareAgain() { alone_ = false; }

    // Makes the group durable. When that fails, the group is lost (see `lost`) and the error,
    // worded for the session whose call it was, is thrown; a group that held one statement alone
    // throws the plain error, and the statement's runner forgets what it kept of it.
    void commit();
    // The idle committer: commits when no statement has used the group for `idle`, or when it has
    // been open for `longest`. A PL/SQL block running statement after statement is not broken
    // up by commits that each write all its undo to SYS.UNDO$ only for its commit to delete it.
    void commitIfIdle(std::chrono::milliseconds idle, std::chrono::milliseconds longest);

    // A SQLite call just failed with `cause`. When SQLite rolled the group back with it (it does
    // so after an I/O error, a full disk, running out of memory, or an interrupted write), every
    // open Oracle transaction of the database is over: its durable part is rolled back, and each
    // session hears of it at its next call. Returns the error for the session whose call failed:
    // `cause` itself when the group survived (or held only that statement).
    OraError afterFailure(const OraError& cause);

    // Rolls back what earlier commits made durable of a lost transaction, in a group of its own;
    // true when done (the session's transaction is then over), false when it failed again.
    bool undoDurable(TransactionState& session);

private:
    // `toldNow` is the session whose call gets the error at once; the others hear of it later.
    void lost(const OraError& cause, SessionState* toldNow);

    DatabaseState& db_;
    bool open_ = false;
    bool alone_ = false;
    bool recovering_ = false;
    std::chrono::steady_clock::time_point since_;
    std::chrono::steady_clock::time_point used_;
};

} // namespace engine::server
