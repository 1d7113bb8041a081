// LOG ERRORS: the one-row INSERT into the error logging table, and the queries of tag and limit.
#include "engine/sql/SqliteEmitter.h"

#include "engine/sqlite/SqliteQuote.h"

namespace engine::sql {

using sqlite::quoteIdentifier;

// The five fixed columns take ?1..?5, and each logged column follows with its expression. values
// is indexed alongside columns, so it needs at least as many entries. For example, columns A and B
// give "VALUES (?1, ?2, ?3, ?4, ?5, <A>, <B>)".
ErrorLog SqliteEmitter::errorLog(const bound::ErrorLogTarget& target) {
    ErrorLog log;
    std::string columns = "\"ORA_ERR_NUMBER$\", \"ORA_ERR_MESG$\", \"ORA_ERR_ROWID$\", \"ORA_ERR_OPTYP$\", \"ORA_ERR_TAG$\"";
    std::string values = "?1, ?2, ?3, ?4, ?5";
    for (std::size_t i = 0; i < target.columns.size(); ++i) {
        columns += ", " + quoteIdentifier(target.columns[i]);
        values += ", ";
        emitExpr(*target.values[i], values);
    }
    log.insertSql = "INSERT INTO " + quoteIdentifier(target.sqliteTable) + " (" + columns + ") VALUES (" + values + ")";
    // A missing tag or reject limit leaves its query empty; an empty limit is read as UNLIMITED.
    if (target.tag) {
        log.tagSql = "SELECT ";
        emitExpr(*target.tag, log.tagSql);
    }
    if (target.rejectLimit) {
        log.limitSql = "SELECT ";
        emitExpr(*target.rejectLimit, log.limitSql);
    }
    return log;
}

} // namespace engine::sql
