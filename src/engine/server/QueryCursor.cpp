// Query execution and incremental fetch under the statement lock, one row per step.
#include "engine/server/QueryCursor.h"

#include "engine/OraError.h"
#include "engine/server/CallScope.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/RowId.h"
#include "engine/server/SessionState.h"
#include "engine/server/StatementRunner.h"
#include "engine/server/Transaction.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>

namespace engine::server {

QueryCursor::QueryCursor(DatabaseState& db, SessionState& session, std::shared_ptr<const sql::CompiledStatement> statement,
                         bool consistent)
    : db_(db), session_(&session), statement_(std::move(statement)), consistent_(consistent) {
    session_->openCursors.insert(this);
}

QueryCursor::~QueryCursor() {
    if (!session_) return;
    // closing is a call of its own: a client may close a cursor on one thread while another
    // thread runs a call on the same session
    std::lock_guard call(session_->callMutex);
    session_->openCursors.erase(this);
    // under the lock: another session's DDL may be reading this cursor out right now
    StatementLock lock(db_, session_);
    if (stmt_) release();
}

void QueryCursor::detach() {
    {
        StatementLock lock(db_, session_);
        if (stmt_) release();
    }
    hasRow_ = false;
    rows_.clear();
    session_ = nullptr;
}

void QueryCursor::release() {
    db_.steppingCursors().erase(this);
    db_.prepared().giveBack(statement_->sqliteSql, stmt_);
    stmt_ = nullptr;
}

void QueryCursor::readOutLocked() {
    if (!stmt_) return;
    // the rows' functions (USER, SYS_CONTEXT...) answer for the cursor's session, not the DDL's
    SessionState* previous = db_.current();
    db_.setCurrent(session_);
    rows_.clear();
    next_ = 0;
    if (hasRow_) rows_.push_back(std::move(current_));
    hasRow_ = false;
    try {
        while (stepLocked()) rows_.push_back(std::move(current_));
    } catch (const OraError& error) {
        pendingError_ = error;
    }
    db_.setCurrent(previous);
    hasRow_ = false;
    buffered_ = true;
}

std::vector<Value> QueryCursor::readRow() const {
    std::vector<Value> row;
    const auto& cols = statement_->columns;
    int n = sqlite3_column_count(stmt_);
    row.reserve(cols.size());
    for (std::size_t i = 0; i < cols.size() && static_cast<int>(i) < n; ++i) row.push_back(sqlite::columnValue(stmt_, static_cast<int>(i)));
    return row;
}

bool QueryCursor::stepLocked() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        current_ = readRow();
        hasRow_ = true;
        session_->io.consistentGets += 1;
        return true;
    }
    hasRow_ = false;
    if (rc == SQLITE_DONE) {
        release();
        return false;
    }
    OraError error = db_.group().afterFailure(sqlite::oraErrorFromSqlite(db_.connection(), rc));
    release();
    throw error;
}

void QueryCursor::open(BindSet& binds) {
    while (!openOnce(binds)) {
        LockConflict conflict = *session_->work.conflict;
        session_->work.clear();
        StatementRunner::waitOut(db_, *session_, conflict, statement_->nowait);
    }
}

bool QueryCursor::openOnce(BindSet& binds) {
    StatementLock lock(db_, session_);
    Transaction::checkLost(db_, *session_);
    session_->work.clear();
    db_.refreshLiveState(statement_->referencedObjects);
    stmt_ = db_.prepared().take(statement_->sqliteSql);
    db_.steppingCursors().insert(this);
    try {
        bindParameters(stmt_, *statement_, binds);
    } catch (...) {
        release();
        throw;
    }
    if (!statement_->forUpdate) {
        stepLocked();
        return true;
    }
    // FOR UPDATE: read everything, then lock the rows the hidden row id columns name.
    buffered_ = true;
    rows_.clear();
    std::vector<RowKey> wanted;
    for (;;) {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            OraError error = db_.group().afterFailure(sqlite::oraErrorFromSqlite(db_.connection(), rc));
            release();
            throw error;
        }
        rows_.push_back(readRow());
        for (const auto& [objectId, column] : statement_->lockRowidColumns) {
            if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) continue;
            std::int64_t rowid = 0;
            if (sqlite3_column_type(stmt_, column) == SQLITE_TEXT) {
                auto decoded = decodeRowId(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)));
                if (!decoded) continue;
                rowid = decoded->rowid;
            } else {
                rowid = sqlite3_column_int64(stmt_, column);
            }
            wanted.push_back(RowKey{objectId, rowid});
        }
    }
    release();
    auto& work = session_->work;
    for (const auto& key : wanted)
        if (!work.lockRow(db_.locks(), session_->txId, key, TableLockMode::RowShare)) break;
    if (work.conflict) {
        work.releaseLocks(db_.locks(), session_->txId);
        rows_.clear();
        return false;
    }
    work.clear();
    next_ = 0;
    return true;
}

bool QueryCursor::mustReadOutBefore(const sql::CompiledStatement* dml, const std::function<bool(std::int64_t)>& isView) const {
    if (!consistent_ || !stmt_) return false;
    if (!dml || !dml->onlyTarget || !dml->targetObject) return true;
    // Tables of other files are not among the referenced objects: both may reach the same one.
    if (!dml->links.empty() && !statement_->links.empty()) return true;
    for (std::int64_t id : statement_->referencedObjects)
        if (id == *dml->targetObject || isView(id)) return true;
    return false;
}

bool QueryCursor::fetch(std::vector<Value>& row) {
    scratch_.clear();
    if (fetchMany(scratch_, 1) == 0) return false;
    row.assign(std::make_move_iterator(scratch_.begin()), std::make_move_iterator(scratch_.end()));
    return true;
}

std::size_t QueryCursor::fetchMany(std::vector<Value>& values, std::size_t max) {
    struct Copy : RowSink {
        std::vector<Value>& out;
        explicit Copy(std::vector<Value>& o) : out(o) {}
        void row(const ValueRef* refs, std::size_t count) override {
            for (std::size_t i = 0; i < count; ++i) out.push_back(Value::of(refs[i]));
        }
    } copy(values);
    // A buffered row is handed out once: its values move rather than being copied (a FOR UPDATE
    // cursor opened for each row of a loop reads its row this way).
    if (session_ && max > 0 && buffered_) {
        CallScope call(*session_);
        std::size_t count = 0;
        for (; count < max && next_ < rows_.size(); ++count) {
            auto& row = rows_[next_++];
            values.insert(values.end(), std::make_move_iterator(row.begin()), std::make_move_iterator(row.end()));
        }
        if (count > 0 || !pendingError_) return count;
    }
    return fetchInto(copy, max);
}

std::size_t QueryCursor::takeBuffered(RowSink& sink, std::size_t max) {
    std::size_t count = 0;
    for (; count < max && next_ < rows_.size(); ++count) {
        const auto& row = rows_[next_++];
        refs_.resize(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) refs_[i] = ValueRef::of(row[i]);
        sink.row(refs_.data(), refs_.size());
    }
    if (count == 0 && pendingError_) {
        OraError error = *pendingError_;
        pendingError_.reset();
        throw error;
    }
    return count;
}

std::size_t QueryCursor::fetchInto(RowSink& sink, std::size_t max) {
    if (!session_ || max == 0) return 0;
    CallScope call(*session_);
    if (buffered_) return takeBuffered(sink, max);
    StatementLock lock(db_, session_);
    // another session's DDL may have read this cursor out while it waited for the lock
    if (buffered_) return takeBuffered(sink, max);
    std::size_t count = 0;
    if (hasRow_) {
        refs_.resize(current_.size());
        for (std::size_t i = 0; i < current_.size(); ++i) refs_[i] = ValueRef::of(current_[i]);
        sink.row(refs_.data(), refs_.size());
        hasRow_ = false;
        ++count;
    }
    const int width = std::min(static_cast<int>(statement_->columns.size()), stmt_ ? sqlite3_column_count(stmt_) : 0);
    refs_.resize(static_cast<std::size_t>(width));
    while (count < max && stmt_) {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            for (int i = 0; i < width; ++i) refs_[static_cast<std::size_t>(i)] = sqlite::columnRef(stmt_, i);
            sink.row(refs_.data(), refs_.size());
            session_->io.consistentGets += 1;
            ++count;
            continue;
        }
        if (rc == SQLITE_DONE) {
            release();
            break;
        }
        OraError error = db_.group().afterFailure(sqlite::oraErrorFromSqlite(db_.connection(), rc));
        release();
        if (count == 0) throw error;
        pendingError_ = error;
        break;
    }
    if (count == 0 && pendingError_) {
        OraError error = *pendingError_;
        pendingError_.reset();
        throw error;
    }
    return count;
}

} // namespace engine::server
