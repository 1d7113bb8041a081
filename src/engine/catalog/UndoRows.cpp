#include "engine/catalog/UndoRows.h"

#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

namespace engine::catalog {

using sqlite::SqliteStatement;

namespace {

// The condition a range picks its rows by, binding ?1 and ?2.
const char* rangeCondition(const std::optional<UndoRange>& range) {
    return range ? "\"SESSION_ID\" = ?1 AND \"SEQ\" >= ?2" : "?1 = ?2";
}

} // namespace

struct UndoRowWriter::Statement {
    explicit Statement(sqlite3* db)
        : insert(db, "INSERT INTO \"SYS.UNDO$\" (\"SESSION_ID\", \"SEQ\", \"OBJ#\", \"OP\", \"ROW_ID\", \"OLD_VALUES\", "
                     "\"SQLITE_NAME\", \"LAST_ROW_ID\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)") {}
    SqliteStatement insert;
};

UndoRowWriter::UndoRowWriter(sqlite3* db) : insert_(std::make_unique<Statement>(db)) {}

UndoRowWriter::~UndoRowWriter() = default;

void UndoRowWriter::write(const UndoRow& row) {
    SqliteStatement& s = insert_->insert;
    sqlite3_stmt* stmt = s.handle();
    s.bind(1, row.sessionId).bind(2, row.seq).bind(3, row.objectId).bind(4, std::string(1, row.op)).bind(5, row.rowid);
    if (row.op == 'I') sqlite3_bind_null(stmt, 6);
    else sqlite3_bind_blob64(stmt, 6, row.oldValues, row.oldSize, SQLITE_STATIC);
    if (row.objectId > 0) s.bindNull(7);
    else s.bind(7, row.sqliteName);
    if (row.op == 'I' && row.lastRowid != row.rowid) s.bind(8, row.lastRowid);
    else s.bindNull(8);
    s.execute();
}

void forEachUndoRow(sqlite3* db, const std::optional<UndoRange>& range, const std::function<void(const UndoRow&)>& each) {
    SqliteStatement rows(db, std::string("SELECT \"SESSION_ID\", \"SEQ\", \"OBJ#\", \"OP\", \"ROW_ID\", \"LAST_ROW_ID\", "
                                         "\"OLD_VALUES\", \"SQLITE_NAME\" FROM \"SYS.UNDO$\" WHERE ") +
                                 rangeCondition(range) + " ORDER BY \"SESSION_ID\", \"SEQ\" DESC");
    rows.bind(1, range ? range->sessionId : 0).bind(2, range ? range->fromSeq : 0);
    while (rows.step()) {
        const std::string op = rows.text(3);
        if (op.empty()) continue;
        UndoRow row;
        row.sessionId = rows.integer(0);
        row.seq = rows.integer(1);
        row.objectId = rows.integer(2);
        row.op = op[0];
        row.rowid = rows.integer(4);
        row.lastRowid = rows.integer(5);
        row.oldValues = static_cast<const unsigned char*>(sqlite3_column_blob(rows.handle(), 6));
        row.oldSize = static_cast<std::size_t>(sqlite3_column_bytes(rows.handle(), 6));
        row.sqliteName = rows.text(7);
        each(row);
    }
}

void deleteUndoRows(sqlite3* db, const std::optional<UndoRange>& range) {
    SqliteStatement del(db, std::string("DELETE FROM \"SYS.UNDO$\" WHERE ") + rangeCondition(range));
    del.bind(1, range ? range->sessionId : 0).bind(2, range ? range->fromSeq : 0).run();
}

std::int64_t highestUndoSession(sqlite3* db) {
    SqliteStatement q(db, "SELECT max(\"SESSION_ID\") FROM \"SYS.UNDO$\"");
    return q.queryInteger(0);
}

void addUndoRangeColumn(sqlite3* db) {
    SqliteStatement q(db, "SELECT 1 FROM pragma_table_info('SYS.UNDO$') WHERE name = 'LAST_ROW_ID'");
    if (!q.step()) sqlite::execSql(db, "ALTER TABLE \"SYS.UNDO$\" ADD COLUMN \"LAST_ROW_ID\" INTEGER");
}

} // namespace engine::catalog
