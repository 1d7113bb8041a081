// The rows of a query, stepped out of SQLite as the client fetches them.
#pragma once

#include "engine/Cursor.h"
#include "engine/OraError.h"
#include "engine/sql/CompiledStatement.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace engine::server {

class DatabaseState;
class SessionState;

class QueryCursor : public Cursor {
public:
    // A `consistent` cursor shows its rows as of the open: a change to a table it reads (by any
    // session) first reads the rest of its rows out. Others step on as SQLite lets them.
    QueryCursor(DatabaseState& db, SessionState& session, std::shared_ptr<const sql::CompiledStatement> statement,
                bool consistent = false);
    ~QueryCursor() override;

    // Executes the query: the first row is read here, so that errors of the first row and
    // FOR UPDATE locks come with the execute. The caller holds the session's call.
    void open(BindSet& binds);

    const std::vector<ColumnDescription>& columns() const override { return statement_->columns; }
    bool fetch(std::vector<Value>& row) override;
    std::size_t fetchMany(std::vector<Value>& values, std::size_t max) override;
    // One statement lock for the whole batch; values go from SQLite's row straight to the sink.
    std::size_t fetchInto(RowSink& sink, std::size_t max) override;

    // Whether a change described by `dml` (null: any change, such as applying undo) could show
    // in the rows still to come: a consistent cursor reading the changed table (or a view,
    // which may read any).
    bool mustReadOutBefore(const sql::CompiledStatement* dml, const std::function<bool(std::int64_t)>& isView) const;

    // The session logs off: the statement goes back, later fetches see the end.
    void detach();

    // DDL is about to change the schema: the rows still to come are read now and the statement
    // goes back, so later fetches give the rows as of the open (statement lock held). An error
    // of a later row is kept for the fetch that reaches it.
    void readOutLocked();

private:
    bool openOnce(BindSet& binds);   // false on a lock conflict (FOR UPDATE)
    bool stepLocked();               // statement lock held; reads the row into `current_`
    void release();                  // statement lock held
    std::vector<Value> readRow() const;
    std::size_t takeBuffered(RowSink& sink, std::size_t max);

    DatabaseState& db_;
    SessionState* session_;
    std::shared_ptr<const sql::CompiledStatement> statement_;
    sqlite3_stmt* stmt_ = nullptr;
    bool hasRow_ = false;
    std::vector<Value> current_;
    // FOR UPDATE: every row is read and locked at open; others once DDL reads them out. Set
    // under the statement lock, possibly by another session's DDL while the owner fetches.
    std::atomic<bool> buffered_{false};
    std::vector<std::vector<Value>> rows_;
    std::size_t next_ = 0;
    std::optional<OraError> pendingError_;
    bool consistent_ = false;
    std::vector<Value> scratch_;
    std::vector<ValueRef> refs_;
};

} // namespace engine::server
