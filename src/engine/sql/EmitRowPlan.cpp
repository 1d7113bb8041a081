// The row-by-row form of INSERT, UPDATE and DELETE on a target with triggers: a query for the
// rows the statement touches and a one-row statement that applies each.
#include "engine/sql/SqliteEmitter.h"

#include "engine/sqlite/SqliteQuote.h"

namespace engine::sql {

using sqlite::quoteIdentifier;

namespace {

// ?i+1, checked where the column is the table's rowid key.
std::string parameterFor(const bound::Source& target, std::size_t i, char op) {
    std::string parameter = "?" + std::to_string(i + 1);
    return target.columns[i].name == target.rowidKey ? SqliteEmitter::rowidKeyGuard(target, parameter, op) : parameter;
}

} // namespace

RowPlan SqliteEmitter::rowPlan(const bound::Dml& dml, std::size_t parameterCount) {
    RowPlan plan;
    plan.view = dml.targetIsView;
    for (const auto& c : dml.target.columns) plan.columns.push_back(c.name);
    const std::string table = quoteIdentifier(dml.target.sqliteName);
    const std::string alias = quoteIdentifier(dml.target.alias);
    const std::size_t n = plan.columns.size();
    auto column = [&](std::size_t i) { return alias + "." + quoteIdentifier(plan.columns[i]); };
    std::string& rows = plan.rowsSql;

    switch (dml.type) {
    case ast::StatementType::Insert: {
        // New values in the target's column order: what the statement gives, else the default.
        const std::size_t width = dml.insertColumns.size() - dml.queryDefaults.size();
        auto valueOf = [&](std::size_t i, std::string& out) {
            for (std::size_t k = 0; k < dml.insertColumns.size(); ++k) {
                if (dml.insertColumns[k] != plan.columns[i]) continue;
                if (dml.query && k >= width) emitExpr(*dml.queryDefaults[k - width], out);
                else if (dml.query) out += "\"C" + std::to_string(k + 1) + "\"";
                else emitExpr(*dml.values[k], out);
                return;
            }
            if (i < dml.defaults.size() && dml.defaults[i]) emitExpr(*dml.defaults[i], out);
            else out += "NULL";
        };
        if (dml.query) {
            rows += "WITH \"ORA$ROWS\"(";
            for (std::size_t k = 0; k < width; ++k) rows += (k ? ", \"C" : "\"C") + std::to_string(k + 1) + "\"";
            rows += ") AS (";
            emitQuery(*dml.query, rows);
            rows += ") SELECT ";
            for (std::size_t i = 0; i < n; ++i) {
                if (i) rows += ", ";
                valueOf(i, rows);
            }
            rows += " FROM \"ORA$ROWS\"";
        } else {
            plan.singleRowInsert = true;
            rows += "SELECT ";
            for (std::size_t i = 0; i < n; ++i) {
                if (i) rows += ", ";
                valueOf(i, rows);
            }
        }
        if (!plan.view && !dml.target.rowidKey.empty()) {
            // the key is the row id; a trigger may have set it to anything, NULL included
            plan.applySql = "INSERT INTO " + table + " (";
            for (std::size_t i = 0; i < n; ++i) plan.applySql += (i ? ", " : "") + quoteIdentifier(plan.columns[i]);
            plan.applySql += ") VALUES (";
            for (std::size_t i = 0; i < n; ++i) plan.applySql += (i ? ", " : "") + parameterFor(dml.target, i, 'I');
            plan.applySql += ")";
        } else if (!plan.view) {
            // the server hands out the row id, as for the statement in one piece (dml())
            plan.applySql = "INSERT INTO " + table + " (rowid";
            for (std::size_t i = 0; i < n; ++i) plan.applySql += ", " + quoteIdentifier(plan.columns[i]);
            plan.applySql += ") VALUES (ORA_NEW_ROWID(" + std::to_string(dml.target.objectId) + ")";
            for (std::size_t i = 0; i < n; ++i) plan.applySql += ", ?" + std::to_string(i + 1);
            plan.applySql += ")";
        }
        break;
    }
    case ast::StatementType::Update:
    case ast::StatementType::Delete: {
        bool update = dml.type == ast::StatementType::Update;
        rows += "SELECT " + (plan.view ? std::string("NULL") : alias + ".rowid");
        for (std::size_t i = 0; i < n; ++i) rows += ", " + column(i);
        if (update) {
            for (const auto& set : dml.sets) plan.setColumns.push_back(set.columns[0]);
            for (std::size_t i = 0; i < n; ++i) {
                rows += ", ";
                const bound::Assignment* assignment = nullptr;
                for (const auto& set : dml.sets)
                    if (set.columns[0] == plan.columns[i]) assignment = &set;
                if (assignment) emitExpr(*assignment->value, rows);
                else rows += column(i);
            }
        }
        rows += " FROM " + table + " AS " + alias;
        if (dml.limit && !plan.view) {
            emitWhereWithLimit(dml, rows);
        } else if (dml.where) {
            rows += " WHERE ";
            emitExpr(*dml.where, rows);
        }
        if (plan.view) break;
        if (update) {
            plan.applySql = "UPDATE " + table + " SET ";
            for (std::size_t i = 0; i < n; ++i)
                plan.applySql += (i ? ", " : "") + quoteIdentifier(plan.columns[i]) + " = " + parameterFor(dml.target, i, 'U');
            plan.applySql += " WHERE rowid = ?" + std::to_string(n + 1);
        } else {
            plan.applySql = "DELETE FROM " + table + " WHERE rowid = ?1";
        }
        break;
    }
    case ast::StatementType::Select:
    case ast::StatementType::Merge: // compiled as its INSERT and UPDATE parts, never emitted whole
        break;
    }
    if (!dml.returning.empty() && !plan.view) {
        plan.returningSql = "SELECT ";
        emitList(dml.returning, 0, plan.returningSql);
        plan.returningSql += " FROM " + table + " AS " + alias + " WHERE " + alias + ".rowid = ?" +
                             std::to_string(parameterCount + 1);
    }
    return plan;
}

} // namespace engine::sql
