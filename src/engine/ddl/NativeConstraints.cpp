// SQLite checks NOT NULL, then CHECK constraints in the order the table declares them, then
// unique indexes: Oracle's order too (mandatory columns, lengths, checks, keys). A CHECK names
// itself after the Oracle message it stands for, so that SQLite's "CHECK constraint failed: "
// carries the whole Oracle error; a length check computes its message with KV_RAISE.
#include "engine/ddl/NativeConstraints.h"

#include "engine/catalog/StorageNames.h"
#include "engine/ddl/CreateTable.h"
#include "engine/ddl/TableRebuild.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>

namespace engine::ddl {

using sqlite::SqliteStatement;
using sqlite::execSql;
using sqlite::quoteIdentifier;
using sqlite::quoteLiteral;

namespace {

bool inForce(const ConstraintDef& c) { return c.enabled && c.validated; }

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// A CHECK whose failure SQLite reports as "CHECK constraint failed: <message>".
std::string namedCheck(const std::string& message, const std::string& condition) {
    return "CONSTRAINT " + quoteIdentifier(message) + " CHECK (" + condition + ")";
}

std::string currentDefinition(sqlite3* db, const std::string& sqliteName) {
    SqliteStatement s(db, "SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?1");
    s.bind(1, sqliteName);
    return s.step() ? s.text(0) : std::string();
}

bool hasDefinition(const std::string& sql, const std::string& definition) {
    const std::string tail = "(" + definition + ")";
    return sql.size() > tail.size() && sql.compare(sql.size() - tail.size(), tail.size(), tail) == 0;
}

// The table's unique SQLite indexes in the order SQLite checks them: the newest first.
std::vector<std::string> uniqueIndexesChecked(sqlite3* db, const std::string& sqliteTable) {
    SqliteStatement s(db, "SELECT name FROM main.sqlite_master WHERE type = 'index' AND tbl_name = ?1 "
                          "AND substr(sql, 1, 19) = 'CREATE UNIQUE INDEX' ORDER BY rowid DESC");
    s.bind(1, sqliteTable);
    std::vector<std::string> names;
    while (s.step()) names.push_back(s.text(0));
    return names;
}

// The index enforcing each natively kept key.
std::map<std::int64_t, std::int64_t> keyOfIndex(const TableModel& t, const NativeRules& rules) {
    std::map<std::int64_t, std::int64_t> keys;
    for (const auto& c : t.constraints)
        if (c.indexId && rules.enforces(c) && (c.kind == ConstraintKind::Primary || c.kind == ConstraintKind::Unique))
            keys[*c.indexId] = c.id;
    return keys;
}

// The unique indexes in the order Oracle reports a repeated key: the table's keys as declared,
// then unique indexes of their own.
std::vector<const IndexDef*> uniqueIndexOrder(const TableModel& t, const NativeRules& rules) {
    std::vector<const IndexDef*> order;
    auto add = [&](const IndexDef* index) {
        if (index && rules.uniqueIndexes.count(index->id) && std::find(order.begin(), order.end(), index) == order.end())
            order.push_back(index);
    };
    for (const auto& c : t.constraints)
        if (c.indexId && rules.enforces(c)) add(t.index(*c.indexId));
    for (const auto& index : t.indexes) add(&index);
    return order;
}

// Makes the SQLite indexes unique exactly where the rules say, in Oracle's order; a key whose
// rows (of an earlier version's file) do not allow it goes back to the trigger.
void applyUniqueIndexes(sqlite3* db, const TableModel& t, NativeRules& rules) {
    const std::vector<const IndexDef*> order = uniqueIndexOrder(t, rules);
    std::vector<std::string> wanted;
    for (const auto* index : order) wanted.push_back(index->sqliteName);
    const std::vector<std::string> current = uniqueIndexesChecked(db, t.object.sqliteName);
    if (current == wanted) return;
    for (const auto& index : t.indexes)
        if (std::find(current.begin(), current.end(), index.sqliteName) != current.end())
            createSqliteIndex(db, t, index, false);
    const auto keys = keyOfIndex(t, rules);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const IndexDef& index = **it;
        try {
            createSqliteIndex(db, t, index, true);
        } catch (const OraError&) {
            createSqliteIndex(db, t, index, false);
            rules.uniqueIndexes.erase(index.id);
            if (auto key = keys.find(index.id); key != keys.end()) rules.constraints.erase(key->second);
        }
    }
}

std::optional<catalog::ObjectRow> tableBySqliteName(sqlite3* db, const std::string& name) {
    const std::int64_t id = catalog::tableOrViewStoredAs(db, name);
    auto row = id ? catalog::DdlCatalog(db).objectById(id) : std::nullopt;
    if (row && row->type == catalog::ObjectType::Table) return row;
    return std::nullopt;
}

// "PLOM.T.C" of SQLite's report as the table's SQLite name and the column; table names hold
// dots themselves, so the dictionary decides where the table ends.
std::optional<std::pair<catalog::ObjectRow, std::string>> tableAndColumn(sqlite3* db, const std::string& item) {
    for (std::size_t dot = item.rfind('.'); dot != std::string::npos && dot > 0; dot = item.rfind('.', dot - 1))
        if (auto table = tableBySqliteName(db, item.substr(0, dot))) return std::make_pair(*table, item.substr(dot + 1));
    return std::nullopt;
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    for (std::size_t start = 0;;) {
        std::size_t end = text.find(", ", start);
        items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return items;
        start = end + 2;
    }
}

} // namespace

NativeRules nativeRules(const TableModel& t, const std::string& rowidKey) {
    NativeRules rules;
    rules.columnLimits = true;
    for (const auto& c : t.constraints) {
        if (!inForce(c)) continue;
        if (c.isNotNull() || c.kind == ConstraintKind::Primary)
            for (const auto& column : c.columns)
                if (column != rowidKey) rules.notNull.insert(column);
        if (c.kind == ConstraintKind::Check) rules.constraints.insert(c.id);
    }
    auto nullsAgree = [&](const std::vector<std::string>& columns) {
        return columns.size() == 1 || std::all_of(columns.begin(), columns.end(), [&](const std::string& column) {
                   return rules.notNull.count(column) != 0 || column == rowidKey;
               });
    };
    for (const auto& c : t.constraints) {
        if (!inForce(c) || (c.kind != ConstraintKind::Primary && c.kind != ConstraintKind::Unique)) continue;
        if (c.kind == ConstraintKind::Primary && c.columns.size() == 1 && c.columns[0] == rowidKey) {
            rules.constraints.insert(c.id);   // the rowid refuses repeats itself
            continue;
        }
        const IndexDef* index = c.indexId ? t.index(*c.indexId) : nullptr;
        if (!index || sorted(index->columns) != sorted(c.columns) || !nullsAgree(c.columns)) continue;
        rules.constraints.insert(c.id);
        rules.uniqueIndexes.insert(index->id);
    }
    // A unique index of its own (no constraint behind it) refuses repeats under its own name.
    for (const auto& index : t.indexes) {
        if (!index.unique || !nullsAgree(index.columns)) continue;
        bool owned = std::any_of(t.constraints.begin(), t.constraints.end(),
                                 [&](const ConstraintDef& c) { return c.indexId == index.id; });
        if (!owned) rules.uniqueIndexes.insert(index.id);
    }
    return rules;
}

std::string sqliteTableDefinition(const TableModel& t, const std::string& rowidKey, const NativeRules& rules,
                                  const CheckTranslator& translate) {
    std::string definition;
    for (const auto& c : t.columns) {
        definition += (definition.empty() ? "" : ", ") + sqliteColumnDefinition(c, c.name == rowidKey);
        if (rules.notNull.count(c.name)) definition += " NOT NULL";
    }
    if (rules.columnLimits) {
        for (const auto& c : t.columns) {
            const std::string v = quoteIdentifier(c.name);
            if (c.hasLengthLimit() && c.length > 0) {
                const std::string limit = std::to_string(c.length);
                const std::string prefix = "ORA-12899: value too large for column " +
                                           columnReference(t.object.owner, t.object.name, c.name) + " (actual: ";
                definition += ", CHECK (" + v + " IS NULL OR length(" + v + ") <= " + limit + " OR KV_RAISE(" +
                              quoteLiteral(prefix) + " || length(" + v + ") || " +
                              quoteLiteral(", maximum: " + limit + ")") + "))";
            }
            // Text reaching a NUMBER column was converted (or refused) by the compiled statement.
            if (c.oraType() == OraType::Number && c.precision) {
                const int digits = std::max(*c.precision - c.scale.value_or(0), 0);
                definition += ", " + namedCheck(oraError(1438).message(), "abs(" + v + ") < 1e" + std::to_string(digits));
            }
        }
    }
    for (const auto& c : t.constraints)
        if (c.kind == ConstraintKind::Check && !c.isNotNull() && rules.enforces(c))
            definition += ", " + namedCheck(oraError(2290, qualifiedConstraint(t.object.owner, c.name)).message(),
                                            translate(c.searchCondition, t, {}));
    return definition;
}

NativeRules applyNativeRules(sqlite3* db, const TableModel& t, const std::string& rowidKey, const CheckTranslator& translate) {
    NativeRules rules = nativeRules(t, rowidKey);
    const std::string current = currentDefinition(db, t.object.sqliteName);
    std::string wanted = sqliteTableDefinition(t, rowidKey, rules, translate);
    std::vector<std::string> columns;
    for (const auto& c : t.columns) columns.push_back(c.name);
    if (!hasDefinition(current, wanted)) {
        try {
            rebuildSqliteTable(db, t, {}, columns, wanted);
        } catch (const OraError&) {
            // A row breaks a rule held valid: the trigger enforces the table's rules as before.
            rules = NativeRules{};
            wanted = sqliteTableDefinition(t, rowidKey, rules, translate);
            if (!hasDefinition(current, wanted)) rebuildSqliteTable(db, t, {}, columns, wanted);
        }
    }
    applyUniqueIndexes(db, t, rules);
    return rules;
}

std::optional<OraError> nativeConstraintError(sqlite3* db, int extendedCode, const std::string& message, bool inserting) {
    auto detail = [&](const char* prefix) -> std::optional<std::string> {
        const std::string head(prefix);
        if (message.compare(0, head.size(), head) != 0) return std::nullopt;
        return message.substr(head.size());
    };
    if (extendedCode == SQLITE_CONSTRAINT_NOTNULL) {
        auto item = detail("NOT NULL constraint failed: ");
        if (!item) return std::nullopt;
        auto found = tableAndColumn(db, *item);
        if (!found) return std::nullopt;
        const auto& [table, column] = *found;
        return oraError(inserting ? 1400 : 1407, columnReference(table.owner, table.name, column));
    }
    if (extendedCode == SQLITE_CONSTRAINT_UNIQUE) {
        auto list = detail("UNIQUE constraint failed: ");
        if (!list) return std::nullopt;
        auto items = splitList(*list);
        auto found = tableAndColumn(db, items.front());
        if (!found) return std::nullopt;
        const catalog::ObjectRow& table = found->first;
        std::vector<std::string> columns;
        for (const auto& item : items) {
            if (item.compare(0, table.sqliteName.size() + 1, table.sqliteName + ".") != 0) return std::nullopt;
            columns.push_back(item.substr(table.sqliteName.size() + 1));
        }
        TableModel t = loadTable(db, table);
        for (const auto& index : t.indexes) {
            if (index.columns != columns) continue;
            std::string name = index.name;
            for (const auto& c : t.constraints)
                if (c.enabled && c.indexId == index.id) name = c.name;
            return oraError(1, qualifiedConstraint(table.owner, name));
        }
    }
    return std::nullopt;
}

} // namespace engine::ddl
