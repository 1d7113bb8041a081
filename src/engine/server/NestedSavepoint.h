// A savepoint inside a running statement, undoing what was changed after it unless released.
#pragma once

#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <string>

namespace engine::server {

// A nested statement (one a trigger or a function runs) is atomic on its own: its savepoint
// undoes it, and the changes recorded for it are forgotten with it.
class NestedSavepoint {
public:
    NestedSavepoint(DatabaseState& db, SessionState& session, int depth)
        : db_(db), session_(session), name_("\"ORA$TRG" + std::to_string(depth) + "\""),
          recorded_(session.work.changes.size()) {
        sqlite::SqliteStatement(db_.connection(), "SAVEPOINT " + name_).run();
    }
    void release() {
        sqlite::SqliteStatement(db_.connection(), "RELEASE " + name_).run();
        released_ = true;
    }
    ~NestedSavepoint() {
        if (released_) return;
        sqlite3_exec(db_.connection(), ("ROLLBACK TO " + name_ + "; RELEASE " + name_).c_str(), nullptr, nullptr, nullptr);
        if (session_.work.changes.size() > recorded_) session_.work.changes.resize(recorded_);
    }

private:
    DatabaseState& db_;
    SessionState& session_;
    std::string name_;
    std::size_t recorded_;
    bool released_ = false;
};

} // namespace engine::server
