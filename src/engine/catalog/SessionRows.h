// X$SESSION: the live sessions as V$SESSION shows them, written afresh before a query reads it.
#pragma once

#include "engine/Value.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace engine::catalog {

// The SQLite table the rows go to; the server refreshes it before a statement reads a view over it.
inline constexpr const char* kSessionRowsTable = "SYS.X$SESSION";

struct SessionRow {
    std::int64_t sid = 0;
    std::int64_t serial = 0;
    std::int64_t userId = 0;
    std::string userName;
    std::string schemaName;
    std::string osUser;
    std::string machine;
    std::string terminal;
    std::string program;
    std::string status;              // ACTIVE or INACTIVE
    Value logonTime;
    std::int64_t lastCallSeconds = 0;
    std::int64_t blockGets = 0, consistentGets = 0, physicalReads = 0, blockChanges = 0, consistentChanges = 0;
    std::string clientIdentifier;
};

// The rows are written afresh after every statement a session view reads, so the server runs
// these from its pool of prepared statements rather than preparing them each time.
inline constexpr const char* kClearSessionRowsSql = "DELETE FROM \"SYS.X$SESSION\"";
inline constexpr const char* kInsertSessionRowSql =
    "INSERT INTO \"SYS.X$SESSION\" (\"SID\", \"SERIAL#\", \"USER#\", \"USERNAME\", \"SCHEMANAME\", "
    "\"OSUSER\", \"MACHINE\", \"TERMINAL\", \"PROGRAM\", \"STATUS\", \"LOGON_TIME\", \"LAST_CALL_ET\", "
    "\"BLOCK_GETS\", \"CONSISTENT_GETS\", \"PHYSICAL_READS\", \"BLOCK_CHANGES\", \"CONSISTENT_CHANGES\", "
    "\"CLIENT_IDENTIFIER\") "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)";

// Binds a row's values to kInsertSessionRowSql; the texts are bound where `s` holds them, so
// the statement runs while `s` lives.
void bindSessionRow(sqlite3_stmt* insert, const SessionRow& s);

} // namespace engine::catalog
