// Mapping of SQLite result codes and error texts to Oracle errors.
#include "engine/sqlite/SqliteError.h"

#include <sqlite3.h>

#include <cctype>

namespace engine::sqlite {

OraError oraErrorFromSqlite(int resultCode, const std::string& text) {
    // "ORA-" followed by five digits: an Oracle error raised inside SQLite by our own code.
    if (text.size() >= 9 && text.compare(0, 4, "ORA-") == 0) {
        bool digits = true;
        for (int i = 4; i < 9; ++i)
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) digits = false;
        if (digits) return OraError(std::stoi(text.substr(4, 5)), text);
    }
    if ((resultCode & 0xff) == SQLITE_INTERRUPT) return oraError(1013);
    return OraError(600, "ORA-00600: internal error code, arguments: [sqlite], [" + text + "]");
}

OraError oraErrorFromSqlite(sqlite3* db, int resultCode) {
    return oraErrorFromSqlite(resultCode, sqlite3_errmsg(db));
}

void execSql(sqlite3* db, std::string_view sql) {
    const std::string text(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string detail = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw oraErrorFromSqlite(rc, detail);
    }
}

void runScript(sqlite3* db, std::string_view sql, std::string_view what) {
    const std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string detail = std::string(what) + ": " + (message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw oraError(600, "internal error: " + detail);
    }
}

} // namespace engine::sqlite
