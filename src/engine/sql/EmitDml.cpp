// SQLite text of INSERT, UPDATE and DELETE, with ROWNUM limits and RETURNING.
#include "engine/sql/SqliteEmitter.h"

#include "engine/sqlite/SqliteQuote.h"

namespace engine::sql {

using sqlite::quoteIdentifier;

void SqliteEmitter::emitWhereWithLimit(const bound::Dml& dml, std::string& out) {
    const std::string alias = quoteIdentifier(dml.target.alias);
    if (dml.limit) {
        // ROWNUM picks the first rows in scan order: the same rows a query with the same filter returns
        out += " WHERE rowid IN (SELECT " + alias + ".rowid FROM " + quoteIdentifier(dml.target.sqliteName) + " AS " + alias;
        if (dml.where) {
            out += " WHERE ";
            emitExpr(*dml.where, out);
        }
        out += " ORDER BY " + alias + ".rowid LIMIT ";
        emitExpr(*dml.limit, out);
        out += ")";
        return;
    }
    if (dml.where) {
        out += " WHERE ";
        emitExpr(*dml.where, out);
    }
}

std::string SqliteEmitter::rowidKeyGuard(const bound::Source& target, const std::string& value, char op) {
    const std::string column = "\"" + target.owner + "\".\"" + target.name + "\".\"" + target.rowidKey + "\"";
    return "ORA_KEY_VALUE(" + value + ", '" + op + "', " + sqlite::quoteLiteral(column) + ")";
}

// A table whose key is its rowid takes the key as the row id: there is none to hand out, and
// SQLite's own key check stands where another table's row would wait or fail on the key.
void SqliteEmitter::emitRowidKeyInsert(const bound::Dml& dml, const std::string& target, std::string& out) {
    std::string values;
    const std::size_t width = dml.insertColumns.size() - (dml.query ? dml.queryDefaults.size() : 0);
    for (std::size_t k = 0; k < dml.insertColumns.size(); ++k) {
        std::string value;
        if (dml.query && k < width) value = "\"C" + std::to_string(k + 1) + "\"";
        else emitExpr(dml.query ? *dml.queryDefaults[k - width] : *dml.values[k], value);
        if (dml.insertColumns[k] == dml.target.rowidKey) value = rowidKeyGuard(dml.target, value, 'I');
        values += (k ? ", " : "") + value;
    }
    if (dml.query) {
        out += "WITH \"ORA$ROWS\"(";
        for (std::size_t k = 0; k < width; ++k) out += (k ? ", \"C" : "\"C") + std::to_string(k + 1) + "\"";
        out += ") AS (";
        emitQuery(*dml.query, out);
        out += ") ";
    }
    out += "INSERT INTO " + target + " (";
    for (std::size_t k = 0; k < dml.insertColumns.size(); ++k) out += (k ? ", " : "") + quoteIdentifier(dml.insertColumns[k]);
    out += ") ";
    // WHERE true: a bare SELECT before RETURNING would be read as an upsert clause
    if (dml.query) out += "SELECT " + values + " FROM \"ORA$ROWS\" WHERE true";
    else out += "VALUES (" + values + ")";
}

std::string SqliteEmitter::dml(const bound::Dml& dml) {
    std::string out;
    const std::string table = quoteIdentifier(dml.target.sqliteName);
    // with a ROWNUM limit the alias lives in the inner select only
    const std::string target = dml.limit ? table : table + " AS " + quoteIdentifier(dml.target.alias);
    switch (dml.type) {
    case ast::StatementType::Insert: {
        if (!dml.target.rowidKey.empty()) {
            emitRowidKeyInsert(dml, target, out);
            break;
        }
        // The server hands out the row id (the next one free, unchanged until the row goes in):
        // SQLite would reuse the id of a row another session deleted and has not committed yet.
        const std::string rowid = "ORA_NEW_ROWID(" + std::to_string(dml.target.objectId) + ")";
        out += "INSERT INTO " + target + " (rowid";
        for (const auto& column : dml.insertColumns) out += ", " + quoteIdentifier(column);
        out += ") ";
        if (dml.query) {
            // a bare SELECT ... WHERE before RETURNING or ON would be read as an upsert clause;
            // the numbering keeps the ids apart however SQLite interleaves reading and inserting
            // (a single row needs none, and goes without the window's temporary table). The first
            // id is taken once, as a subquery: taken for each row anew it would have moved past
            // the rows inserted before, and the ids would spread ever wider apart.
            out += "SELECT " + (dml.queryReadsOneRow ? rowid + ", *" : "(SELECT " + rowid + ") + row_number() OVER () - 1, *");
            for (const auto& d : dml.queryDefaults) {
                out += ", ";
                emitExpr(*d, out);
            }
            out += " FROM (";
            emitQuery(*dml.query, out);
            out += ")";
        } else {
            out += "VALUES (" + rowid + ", ";
            emitList(dml.values, 0, out);
            out += ")";
        }
        break;
    }
    case ast::StatementType::Update:
        out += "UPDATE " + target + " SET ";
        for (std::size_t i = 0; i < dml.sets.size(); ++i) {
            const auto& set = dml.sets[i];
            if (i) out += ", ";
            if (set.columns.size() == 1) {
                out += quoteIdentifier(set.columns[0]);
            } else {
                out += "(";
                for (std::size_t c = 0; c < set.columns.size(); ++c) out += (c ? ", " : "") + quoteIdentifier(set.columns[c]);
                out += ")";
            }
            out += " = ";
            if (set.columns.size() == 1 && set.columns[0] == dml.target.rowidKey) {
                std::string value;
                emitExpr(*set.value, value);
                out += rowidKeyGuard(dml.target, value, 'U');
            } else {
                emitExpr(*set.value, out);
            }
        }
        emitWhereWithLimit(dml, out);
        break;
    case ast::StatementType::Delete:
        out += "DELETE FROM " + target;
        emitWhereWithLimit(dml, out);
        break;
    case ast::StatementType::Select:
    case ast::StatementType::Merge: // compiled as its INSERT and UPDATE parts, never emitted whole
        break;
    }
    if (!dml.returning.empty()) {
        out += " RETURNING ";
        emitList(dml.returning, 0, out);
    }
    return out;
}

} // namespace engine::sql
