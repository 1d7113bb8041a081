// Mapping of SQLite result codes and error texts to Oracle errors.
#include "engine/sqlite/SqliteError.h"

#include <sqlite3.h>

#include <cctype>

namespace engine::sqlite {

namespace {

std::string inFile(const std::string& path) { return path.empty() ? std::string() : " '" + path + "'"; }

bool isOracleMessage(const std::string& text) {
    if (text.size() < 9 || text.compare(0, 4, "ORA-") != 0) return false;
    for (int i = 4; i < 9; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

} // namespace

OraError oraErrorFromSqlite(int resultCode, const std::string& text, const std::string& path) {
    // "ORA-" followed by five digits: an Oracle error raised inside SQLite by our own code, or
    // the name of a table's CHECK constraint that stands for it.
    if (isOracleMessage(text)) return OraError(std::stoi(text.substr(4, 5)), text);
    static const std::string checkFailed = "CHECK constraint failed: ";
    if ((resultCode & 0xff) == SQLITE_CONSTRAINT && text.compare(0, checkFailed.size(), checkFailed) == 0) {
        const std::string message = text.substr(checkFailed.size());
        if (isOracleMessage(message)) return OraError(std::stoi(message.substr(4, 5)), message);
    }
    // SQLite's own parser nests less deeply than Oracle's (its parser stack holds about 30 nested
    // calls or 15 nested subqueries) and joins fewer tables (200): a statement within Oracle's
    // limits but beyond these is one the stand-in does not cover.
    if ((resultCode & 0xff) == SQLITE_ERROR &&
        (text.find("parser stack overflow") != std::string::npos || text.find("Expression tree is too large") != std::string::npos ||
         text.find("too many terms in compound SELECT") != std::string::npos ||
         text.find("too many FROM clause terms") != std::string::npos))
        return unimplemented("statement nested deeper than the embedded database reads");
    switch (resultCode & 0xff) {
    case SQLITE_INTERRUPT: return oraError(1013);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return corruptionError(path, text);
    case SQLITE_IOERR:
        if (resultCode == SQLITE_IOERR_READ || resultCode == SQLITE_IOERR_SHORT_READ)
            return OraError(1115, "ORA-01115: IO error reading block from file" + inFile(path) + ": " + text);
        return OraError(1114, "ORA-01114: IO error writing block to file" + inFile(path) + ": " + text);
    case SQLITE_READONLY: return OraError(1114, "ORA-01114: IO error writing block to file" + inFile(path) + ": " + text);
    case SQLITE_FULL: return OraError(1653, "ORA-01653: unable to extend table in file" + inFile(path) + ": " + text);
    case SQLITE_CANTOPEN: return OraError(27041, "ORA-27041: unable to open file" + inFile(path) + ": " + text);
    case SQLITE_BUSY:
        return OraError(54, "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired: file" +
                                inFile(path) + " is locked by another program");
    case SQLITE_NOMEM: return OraError(4030, "ORA-04030: out of process memory: " + text);
    // A query whose rows went with a transaction SQLite rolled back under it.
    case SQLITE_ABORT: return oraError(1555, "0");
    default: return OraError(600, "ORA-00600: internal error code, arguments: [sqlite], [" + text + "]");
    }
}

OraError oraErrorFromSqlite(sqlite3* db, int resultCode) {
    const char* file = sqlite3_db_filename(db, "main");
    return oraErrorFromSqlite(resultCode, sqlite3_errmsg(db), file ? file : "");
}

OraError corruptionError(const std::string& path, const std::string& report) {
    // quick_check words a damaged page as "Page 5: ..." or "... page 5 ...".
    std::string block = "0";
    for (std::size_t at = 0; (at = report.find("age ", at)) != std::string::npos; at += 4) {
        if (at == 0 || (report[at - 1] != 'P' && report[at - 1] != 'p')) continue;
        std::size_t end = at + 4;
        while (end < report.size() && std::isdigit(static_cast<unsigned char>(report[end]))) ++end;
        if (end > at + 4) {
            block = report.substr(at + 4, end - at - 4);
            break;
        }
    }
    // The first line of the report that says what is wrong (quick_check heads it with the schema).
    std::string detail = report;
    for (std::size_t start = 0; start < report.size();) {
        std::size_t end = report.find('\n', start);
        std::string line = report.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.rfind("***", 0) != 0) {
            detail = line;
            break;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return OraError(1578, "ORA-01578: ORACLE data block corrupted (file # 1, block # " + block + ")\nORA-01110: data file 1:" +
                              inFile(path) + ": " + detail);
}

void execSql(sqlite3* db, std::string_view sql) {
    const std::string text(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string detail = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        const char* file = sqlite3_db_filename(db, "main");
        throw oraErrorFromSqlite(rc, detail, file ? file : "");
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
