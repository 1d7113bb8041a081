// Generates the triggers for the rules SQLite's own constraints cannot word as Oracle does:
// BEFORE INSERT and BEFORE UPDATE for a NOVALIDATE rule and a key whose columns may be partly
// NULL, AFTER INSERT and AFTER UPDATE for foreign keys (Oracle reports them after the row's own
// rules), BEFORE DELETE for the parent side. A table whose rules SQLite keeps has no trigger, so
// a single-row insert costs no extra program and no statement journal.
#include "engine/ddl/Enforcement.h"

#include "engine/ddl/NativeConstraints.h"
#include "engine/ddl/TableRebuild.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteQuote.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

namespace engine::ddl {

using sqlite::execSql;
using sqlite::quoteIdentifier;
using sqlite::quoteLiteral;

namespace {

// KV_RAISE(message): fails the statement with `message` as its error text; the generated
// triggers use it where the message is computed (RAISE() only takes a literal).
void raiseFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const unsigned char* text = argc > 0 ? sqlite3_value_text(argv[0]) : nullptr;
    sqlite3_result_error(context, text ? reinterpret_cast<const char*>(text) : "ORA-00600: internal error code", -1);
}

std::string q(const std::string& name) { return quoteIdentifier(name); }

std::string raise(const std::string& message) { return "RAISE(ABORT, " + quoteLiteral(message) + ")"; }

std::string oraMessage(int code, const std::string& detail) { return oraError(code, detail).message(); }

// "NEW"."A" = "T"."A" AND ... for the key columns, or with IS where NULLs must match.
std::string keyMatch(const std::vector<std::string>& tableColumns, const std::string& rowAlias,
                     const std::vector<std::string>& rowColumns, const char* op) {
    std::string s;
    for (std::size_t i = 0; i < tableColumns.size(); ++i) {
        if (i) s += " AND ";
        s += q(tableColumns[i]) + " " + op + " " + rowAlias + "." + q(rowColumns[i]);
    }
    return s;
}

std::string allNull(const std::string& rowAlias, const std::vector<std::string>& columns, const char* test,
                    const char* join) {
    std::string s;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i) s += join;
        s += rowAlias + "." + q(columns[i]) + test;
    }
    return s;
}

// True when any of the columns differs between OLD and NEW.
std::string changed(const std::vector<std::string>& columns) {
    std::string s = "(";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i) s += " OR ";
        s += "NEW." + q(columns[i]) + " IS NOT OLD." + q(columns[i]);
    }
    return s + ")";
}

struct Checks {
    std::vector<std::string> cases;   // "WHEN cond THEN raise"
    void add(const std::string& condition, const std::string& action) {
        cases.push_back("WHEN " + condition + " THEN " + action);
    }
    std::string select() const {
        if (cases.empty()) return {};
        std::string s = "SELECT CASE";
        for (const auto& c : cases) s += "\n  " + c;
        return s + " END;\n";
    }
};

enum class Event { Insert, Update };

// `rowidKey`: the column SQLite keeps as the rowid. The compiled statement refuses a NULL in it
// before SQLite would number the row, and SQLite itself refuses a repeated key.
void addColumnChecks(Checks& checks, const TableModel& t, Event event, const std::string& rowidKey,
                     const NativeRules& native) {
    std::set<std::string> notNull;
    for (const auto& c : t.constraints) {
        if (!c.enabled) continue;
        if (c.isNotNull() || c.kind == ConstraintKind::Primary)
            notNull.insert(c.columns.begin(), c.columns.end());
    }
    const std::string& owner = t.object.owner;
    const std::string& table = t.object.name;
    for (const auto& col : t.columns) {
        if (!notNull.count(col.name) || col.name == rowidKey || native.notNull.count(col.name)) continue;
        std::string ref = columnReference(owner, table, col.name);
        checks.add("NEW." + q(col.name) + " IS NULL",
                   raise(event == Event::Insert ? oraMessage(1400, ref) : oraMessage(1407, ref)));
    }
    if (native.columnLimits) return;
    for (const auto& col : t.columns) {
        std::string v = "NEW." + q(col.name);
        std::string guard = event == Event::Update ? v + " IS NOT OLD." + q(col.name) + " AND " : "";
        if (col.hasLengthLimit() && col.length > 0) {
            std::string prefix = "ORA-12899: value too large for column " + columnReference(owner, table, col.name) +
                                 " (actual: ";
            checks.add(guard + "length(" + v + ") > " + std::to_string(col.length),
                       "KV_RAISE(" + quoteLiteral(prefix) + " || length(" + v + ") || " +
                           quoteLiteral(", maximum: " + std::to_string(col.length) + ")") + ")");
        }
        // Text reaching a NUMBER column was converted (or refused) by the compiled statement.
        if (col.oraType() == OraType::Number) {
            if (col.precision) {
                int digits = *col.precision - col.scale.value_or(0);
                std::string limit = "1e" + std::to_string(std::max(digits, 0));
                checks.add(guard + "abs(" + v + ") >= " + limit, raise(oraMessage(1438, {})));
            }
        }
    }
}

void addKeyChecks(Checks& checks, const TableModel& t, Event event, const CheckTranslator& translate,
                  const std::string& rowidKey, const NativeRules& native) {
    const std::string& owner = t.object.owner;
    std::string self = q(t.object.sqliteName);
    auto uniqueCheck = [&](const std::vector<std::string>& cols, bool notNullKey, const std::string& name) {
        std::string cond;
        if (event == Event::Update) cond += changed(cols) + " AND ";
        if (!notNullKey) cond += "NOT (" + allNull("NEW", cols, " IS NULL", " AND ") + ") AND ";
        cond += "EXISTS (SELECT 1 FROM " + self + " WHERE " + keyMatch(cols, "NEW", cols, notNullKey ? "=" : "IS") + ")";
        checks.add(cond, raise(oraMessage(1, qualifiedConstraint(owner, name))));
    };
    for (const auto& c : t.constraints) {
        if (!c.enabled || native.enforces(c)) continue;
        switch (c.kind) {
        case ConstraintKind::Check:
            if (!c.isNotNull())
                checks.add("NOT (" + translate(c.searchCondition, t, "NEW") + ")",
                           raise(oraMessage(2290, qualifiedConstraint(owner, c.name))));
            break;
        case ConstraintKind::Primary:
            if (c.columns.size() == 1 && c.columns[0] == rowidKey) break;
            [[fallthrough]];
        case ConstraintKind::Unique:
            uniqueCheck(c.columns, c.kind == ConstraintKind::Primary, c.name);
            break;
        case ConstraintKind::Foreign: break;   // after all the local checks, as Oracle reports them
        }
    }
    // Unique indexes that no constraint owns enforce uniqueness under their own name.
    for (const auto& index : t.indexes) {
        if (!index.unique) continue;
        bool owned = std::any_of(t.constraints.begin(), t.constraints.end(),
                                 [&](const ConstraintDef& c) { return c.indexId == index.id; });
        if (!owned && !native.uniqueIndexes.count(index.id)) uniqueCheck(index.columns, false, index.name);
    }
}

void addForeignKeyChecks(Checks& checks, sqlite3* db, const TableModel& t, Event event) {
    for (const auto& c : t.constraints) {
        if (!c.enabled || c.kind != ConstraintKind::Foreign || !c.referencedConstraint) continue;
        auto key = loadKey(db, *c.referencedConstraint);
        if (!key) continue;
        std::string cond;
        if (event == Event::Update) cond += changed(c.columns) + " AND ";
        // Checked after the row is in place, so that a row may reference itself.
        cond += allNull("NEW", c.columns, " IS NOT NULL", " AND ");
        cond += " AND NOT EXISTS (SELECT 1 FROM " + q(key->table.sqliteName) + " WHERE " +
                keyMatch(key->columns, "NEW", c.columns, "=") + ")";
        checks.add(cond, raise(oraMessage(2291, qualifiedConstraint(t.object.owner, c.name))));
    }
}

// Child rows of an enabled foreign key, matched against the parent row OLD.
std::string childRows(const ReferencingKey& fk) {
    return q(fk.childTable.sqliteName) + " WHERE " + keyMatch(fk.constraint.columns, "OLD", fk.parentColumns, "=");
}

// `when`: "BEFORE INSERT", "AFTER UPDATE" ...
void createTrigger(sqlite3* db, const std::string& sqliteName, const char* suffix, const char* when,
                   const std::string& body) {
    if (body.empty()) return;
    execSql(db, "CREATE TRIGGER " + q(sqliteName + suffix) + " " + when + " ON " + q(sqliteName) +
                    " FOR EACH ROW BEGIN\n" + body + "END");
}

constexpr const char* kInsertSuffix = "#check_insert";
constexpr const char* kUpdateSuffix = "#check_update";
constexpr const char* kDeleteSuffix = "#check_delete";
constexpr const char* kInsertedSuffix = "#check_inserted";
constexpr const char* kUpdatedSuffix = "#check_updated";

} // namespace

std::string columnReference(const std::string& owner, const std::string& table, const std::string& column) {
    return "\"" + owner + "\".\"" + table + "\".\"" + column + "\"";
}

std::string qualifiedConstraint(const std::string& owner, const std::string& name) { return owner + "." + name; }

void registerEnforcementFunctions(sqlite3* db) {
    // Innocuous: table CHECK constraints call it. Not deterministic, or SQLite would raise the
    // error once up front for a constant message.
    sqlite3_create_function_v2(db, "KV_RAISE", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, raiseFunction, nullptr,
                               nullptr, nullptr);
}

void dropEnforcement(sqlite3* db, const std::string& sqliteName) {
    // Named in main: unqualified, a trigger already gone there would be looked for in an attached
    // link to this same file, and dropping it there would wait for our own write lock.
    for (const char* suffix : {kInsertSuffix, kUpdateSuffix, kDeleteSuffix, kInsertedSuffix, kUpdatedSuffix})
        execSql(db, "DROP TRIGGER IF EXISTS main." + q(sqliteName + suffix));
}

void rebuildEnforcement(sqlite3* db, std::int64_t tableId, const CheckTranslator& translate) {
    auto object = catalog::DdlCatalog(db).objectById(tableId);
    if (!object || object->type != catalog::ObjectType::Table) return;
    dropEnforcement(db, object->sqliteName);
    TableModel t = loadTable(db, *object);
    registerEnforcementFunctions(db);
    // A key that left its rowid column (dropped, disabled, retyped) gives the table a rowid of
    // its own again: SQLite would go on refusing NULLs and repeats there.
    const std::string rowidKey = keptRowidKey(db, t);
    const NativeRules native = applyNativeRules(db, t, rowidKey, translate);

    Checks onInsert, onUpdate, onInserted, onUpdated, onDelete;
    addColumnChecks(onInsert, t, Event::Insert, rowidKey, native);
    addColumnChecks(onUpdate, t, Event::Update, rowidKey, native);
    addKeyChecks(onInsert, t, Event::Insert, translate, rowidKey, native);
    addKeyChecks(onUpdate, t, Event::Update, translate, rowidKey, native);
    addForeignKeyChecks(onInserted, db, t, Event::Insert);
    addForeignKeyChecks(onUpdated, db, t, Event::Update);

    std::string deleteActions;
    for (const auto& fk : loadReferencingKeys(db, tableId)) {
        if (!fk.constraint.enabled) continue;
        std::string violated = raise(oraMessage(2292, qualifiedConstraint(fk.childTable.owner, fk.constraint.name)));
        onUpdated.add(changed(fk.parentColumns) + " AND EXISTS (SELECT 1 FROM " + childRows(fk) + ")", violated);
        if (fk.constraint.deleteRule == "CASCADE") {
            deleteActions += "DELETE FROM " + childRows(fk) + ";\n";
        } else if (fk.constraint.deleteRule == "SET NULL") {
            std::string sets;
            for (const auto& c : fk.constraint.columns) sets += (sets.empty() ? "" : ", ") + q(c) + " = NULL";
            deleteActions += "UPDATE " + q(fk.childTable.sqliteName) + " SET " + sets + " WHERE " +
                             keyMatch(fk.constraint.columns, "OLD", fk.parentColumns, "=") + ";\n";
        } else {
            onDelete.add("EXISTS (SELECT 1 FROM " + childRows(fk) + ")", violated);
        }
    }

    const std::string& name = t.object.sqliteName;
    createTrigger(db, name, kInsertSuffix, "BEFORE INSERT", onInsert.select());
    createTrigger(db, name, kUpdateSuffix, "BEFORE UPDATE", onUpdate.select());
    createTrigger(db, name, kInsertedSuffix, "AFTER INSERT", onInserted.select());
    createTrigger(db, name, kUpdatedSuffix, "AFTER UPDATE", onUpdated.select());
    createTrigger(db, name, kDeleteSuffix, "BEFORE DELETE", onDelete.select() + deleteActions);
}

void dropEnforcementAround(sqlite3* db, std::int64_t tableId) {
    catalog::DdlCatalog catalog(db);
    for (auto id : catalog.foreignKeyNeighbours(tableId))
        if (auto o = catalog.objectById(id)) dropEnforcement(db, o->sqliteName);
}

void rebuildEnforcementAround(sqlite3* db, std::int64_t tableId, const CheckTranslator& translate) {
    for (auto id : catalog::DdlCatalog(db).foreignKeyNeighbours(tableId)) rebuildEnforcement(db, id, translate);
}

} // namespace engine::ddl
