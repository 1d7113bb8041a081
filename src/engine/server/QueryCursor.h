// The rows of a query, stepped out of SQLite as the client fetches them.
#pragma once

#include "engine/Cursor.h"
#include "engine/sql/CompiledStatement.h"

#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace engine::server {

class DatabaseState;
class SessionState;

class QueryCursor : public Cursor {
public:
    QueryCursor(DatabaseState& db, SessionState& session, std::shared_ptr<const sql::CompiledStatement> statement);
    ~QueryCursor() override;

    // Executes the query: the first row is read here, so that errors of the first row and
    // FOR UPDATE locks come with the execute. The caller holds the session's call.
    void open(BindSet& binds);

    const std::vector<ColumnDescription>& columns() const override { return statement_->columns; }
    bool fetch(std::vector<Value>& row) override;

    // The session logs off: the statement goes back, later fetches see the end.
    void detach();

private:
    bool openOnce(BindSet& binds);   // false on a lock conflict (FOR UPDATE)
    bool stepLocked();               // statement lock held; reads the row into `current_`
    void release();                  // statement lock held
    std::vector<Value> readRow() const;

    DatabaseState& db_;
    SessionState* session_;
    std::shared_ptr<const sql::CompiledStatement> statement_;
    sqlite3_stmt* stmt_ = nullptr;
    bool hasRow_ = false;
    std::vector<Value> current_;
    // FOR UPDATE: every row is read and locked at open.
    bool buffered_ = false;
    std::vector<std::vector<Value>> rows_;
    std::size_t next_ = 0;
};

} // namespace engine::server
