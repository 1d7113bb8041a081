// Writing and applying undo rows. Triggers are switched off while undo is applied: the rows
// go back to exactly what they were, and constraint or audit triggers must not fire again.
#include "engine/server/UndoLog.h"

#include "engine/server/DatabaseState.h"
#include "engine/server/RowCodec.h"
#include "engine/server/SessionState.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <map>

namespace engine::server {

namespace {

constexpr const char* kInsertUndo =
    "INSERT INTO \"SYS.UNDO$\" (\"SESSION_ID\", \"SEQ\", \"OBJ#\", \"OP\", \"ROW_ID\", \"OLD_VALUES\", \"SQLITE_NAME\") "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

class TriggersOff {
public:
    explicit TriggersOff(sqlite3* db) : db_(db) { sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr); }
    ~TriggersOff() { sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr); }

private:
    sqlite3* db_;
};

// Column names per table, read once per rollback.
class TableShapes {
public:
    explicit TableShapes(sqlite3* db) : db_(db) {}
    const std::vector<std::string>* columns(const std::string& table) {
        auto it = shapes_.find(table);
        if (it != shapes_.end()) return it->second.empty() ? nullptr : &it->second;
        std::vector<std::string> names;
        sqlite::SqliteStatement q(db_, "SELECT name FROM pragma_table_info(?1)");
        q.bind(1, table);
        while (q.step()) names.push_back(q.text(0));
        auto& stored = shapes_[table] = std::move(names);
        return stored.empty() ? nullptr : &stored;
    }

private:
    sqlite3* db_;
    std::map<std::string, std::vector<std::string>> shapes_;
};

void applyOne(sqlite3* db, TableShapes& shapes, const std::string& table, char op, std::int64_t rowid,
              const std::vector<Value>& old) {
    const auto* columns = shapes.columns(table);
    if (!columns) return;   // the table is gone; nothing left to restore
    if (op == 'I') {
        sqlite::SqliteStatement del(db, "DELETE FROM " + sqlite::quoteIdentifier(table) + " WHERE rowid = ?1");
        del.bind(1, rowid).run();
        return;
    }
    if (old.empty() || old.size() - 1 != columns->size()) return;   // shape changed by DDL since
    if (op == 'D') {
        std::string sql = "INSERT INTO " + sqlite::quoteIdentifier(table) + " (rowid";
        std::string values = "?1";
        for (std::size_t i = 0; i < columns->size(); ++i) {
            sql += ", " + sqlite::quoteIdentifier((*columns)[i]);
            values += ", ?" + std::to_string(i + 2);
        }
        sqlite::SqliteStatement ins(db, sql + ") VALUES (" + values + ")");
        for (std::size_t i = 0; i < old.size(); ++i) ins.bind(static_cast<int>(i + 1), old[i]);
        ins.run();
        return;
    }
    std::string sql = "UPDATE " + sqlite::quoteIdentifier(table) + " SET rowid = ?1";
    for (std::size_t i = 0; i < columns->size(); ++i)
        sql += ", " + sqlite::quoteIdentifier((*columns)[i]) + " = ?" + std::to_string(i + 2);
    sql += " WHERE rowid = ?" + std::to_string(columns->size() + 2);
    sqlite::SqliteStatement upd(db, sql);
    for (std::size_t i = 0; i < old.size(); ++i) upd.bind(static_cast<int>(i + 1), old[i]);
    upd.bind(static_cast<int>(old.size() + 1), rowid);
    upd.run();
}

void applyRows(DatabaseState& db, const std::string& where, std::int64_t a, std::int64_t b) {
    sqlite3* conn = db.connection();
    TriggersOff off(conn);
    TableShapes shapes(conn);
    sqlite::SqliteStatement rows(conn, "SELECT \"OP\", \"ROW_ID\", \"OLD_VALUES\", \"SQLITE_NAME\", \"OBJ#\" FROM \"SYS.UNDO$\" WHERE " +
                              where + " ORDER BY \"SESSION_ID\", \"SEQ\" DESC");
    rows.bind(1, a).bind(2, b);
    while (rows.step()) {
        std::string op = rows.text(0);
        std::string table = rows.isNull(3) ? db.sqliteNameOf(rows.integer(4)) : rows.text(3);
        if (table.empty() || op.empty()) continue;
        std::vector<Value> old;
        if (auto* blob = sqlite3_column_blob(rows.handle(), 2))
            old = unpackRow(static_cast<const unsigned char*>(blob), sqlite3_column_bytes(rows.handle(), 2));
        applyOne(conn, shapes, table, op[0], rows.integer(1), old);
    }
    sqlite::SqliteStatement del(conn, "DELETE FROM \"SYS.UNDO$\" WHERE " + where);
    del.bind(1, a).bind(2, b).run();
}

} // namespace

void UndoLog::flush(DatabaseState& db, SessionState& session) {
    auto& changes = session.work.changes;
    if (changes.empty()) return;
    auto& pool = db.prepared();
    sqlite3_stmt* ins = pool.take(kInsertUndo);
    struct GiveBack {
        PreparedPool& pool;
        sqlite3_stmt* stmt;
        ~GiveBack() { pool.giveBack(kInsertUndo, stmt); }
    } giveBack{pool, ins};
    for (const auto& c : changes) {
        sqlite3_reset(ins);
        sqlite3_bind_int64(ins, 1, session.sid);
        sqlite3_bind_int64(ins, 2, session.nextUndoSeq++);
        sqlite3_bind_int64(ins, 3, db.objectIdOf(c.table));
        sqlite3_bind_text(ins, 4, &c.op, 1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(ins, 5, c.rowid);
        if (c.op == 'I') sqlite3_bind_null(ins, 6);
        else sqlite3_bind_blob64(ins, 6, c.oldRow.data(), c.oldRow.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 7, c.table.data(), static_cast<int>(c.table.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(ins);
        if (rc != SQLITE_DONE) throw sqlite::oraErrorFromSqlite(db.connection(), rc);
    }
    changes.clear();
}

void UndoLog::rollback(DatabaseState& db, int sid, std::int64_t fromSeq) {
    db.runUnlogged("ORA$UNDO", [&] { applyRows(db, "\"SESSION_ID\" = ?1 AND \"SEQ\" >= ?2", sid, fromSeq); });
}

void UndoLog::discard(DatabaseState& db, int sid) {
    sqlite::SqliteStatement del(db.connection(), "DELETE FROM \"SYS.UNDO$\" WHERE \"SESSION_ID\" = ?1");
    del.bind(1, static_cast<std::int64_t>(sid)).run();
}

void UndoLog::recoverAll(DatabaseState& db) {
    db.runUnlogged("ORA$UNDO", [&] { applyRows(db, "?1 = ?2", 0, 0); });
}

} // namespace engine::server
