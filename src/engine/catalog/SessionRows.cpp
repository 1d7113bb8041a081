#include "engine/catalog/SessionRows.h"

#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

namespace engine::catalog {

namespace {

void bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // '' is NULL, as SqliteStatement binds it.
    if (text.empty())
        sqlite3_bind_null(stmt, index);
    else
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

} // namespace

void bindSessionRow(sqlite3_stmt* insert, const SessionRow& s) {
    sqlite3_bind_int64(insert, 1, s.sid);
    sqlite3_bind_int64(insert, 2, s.serial);
    sqlite3_bind_int64(insert, 3, s.userId);
    bindText(insert, 4, s.userName);
    bindText(insert, 5, s.schemaName);
    bindText(insert, 6, s.osUser);
    bindText(insert, 7, s.machine);
    bindText(insert, 8, s.terminal);
    bindText(insert, 9, s.program);
    bindText(insert, 10, s.status);
    sqlite::bindValue(insert, 11, s.logonTime);
    sqlite3_bind_int64(insert, 12, s.lastCallSeconds);
    sqlite3_bind_int64(insert, 13, s.blockGets);
    sqlite3_bind_int64(insert, 14, s.consistentGets);
    sqlite3_bind_int64(insert, 15, s.physicalReads);
    sqlite3_bind_int64(insert, 16, s.blockChanges);
    sqlite3_bind_int64(insert, 17, s.consistentChanges);
    bindText(insert, 18, s.clientIdentifier);
}

} // namespace engine::catalog
