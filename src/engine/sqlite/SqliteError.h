// Turns what SQLite reports into the Oracle error a client sees, so that no failure is silent.
#pragma once

#include "engine/OraError.h"

#include <string>
#include <string_view>

struct sqlite3;

namespace engine::sqlite {

// A function or trigger that fails reports its full Oracle message ("ORA-01722: invalid number")
// as SQLite's error text; that comes back as the same OraError. An interrupted statement is a
// break (ORA-01013). Everything else is SQLite's own fault and shows as ORA-00600.
OraError oraErrorFromSqlite(int resultCode, const std::string& text);
OraError oraErrorFromSqlite(sqlite3* db, int resultCode);

// Runs one or more SQLite statements that return no rows; throws the mapped error.
void execSql(sqlite3* db, std::string_view sql);

// Runs the statements of a script that builds a new database. Nothing a client did can make it
// fail, so a failure is ours: ORA-00600 naming `what` was being built, with SQLite's message.
void runScript(sqlite3* db, std::string_view sql, std::string_view what);

} // namespace engine::sqlite
