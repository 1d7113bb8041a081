// Turns what SQLite reports into the Oracle error a client sees, so that no failure is silent.
#pragma once

#include "engine/OraError.h"

#include <string>
#include <string_view>

struct sqlite3;

namespace engine::sqlite {

// A function, trigger or CHECK constraint that fails reports its full Oracle message ("ORA-01722: invalid number")
// as SQLite's error text; that comes back as the same OraError. An interrupted statement is a
// break (ORA-01013). A file that cannot be read or written gets the error a DBA knows for it,
// with the file's path: ORA-01578 (damaged), ORA-01114/ORA-01115 (I/O, read-only), ORA-01653
// (disk full), ORA-27041 (cannot be opened), ORA-00054 (locked by another program), ORA-04030
// (out of memory); a query aborted by a rollback under it is ORA-01555. Anything else is SQLite's own fault and shows as ORA-00600.
OraError oraErrorFromSqlite(int resultCode, const std::string& text, const std::string& path = {});
OraError oraErrorFromSqlite(sqlite3* db, int resultCode);

// ORA-01578 for the file at `path`, with the block SQLite's report names where it names one.
OraError corruptionError(const std::string& path, const std::string& report);

// Runs one or more SQLite statements that return no rows; throws the mapped error.
void execSql(sqlite3* db, std::string_view sql);

// Runs the statements of a script that builds a new database. Nothing a client did can make it
// fail, so a failure is ours: ORA-00600 naming `what` was being built, with SQLite's message.
void runScript(sqlite3* db, std::string_view sql, std::string_view what);

} // namespace engine::sqlite
