// Index objects: the dictionary rows, the SQLite index behind them, and the statements on them.
#include "engine/ddl/Indexes.h"

#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

namespace engine::ddl {

using sqlite::SqliteStatement;
using sqlite::execSql;
using sqlite::quoteIdentifier;

using catalog::ObjectType;

namespace {

bool sqliteNameTaken(sqlite3* db, const std::string& name) {
    SqliteStatement s(db, "SELECT 1 FROM sqlite_master WHERE name = ?1");
    s.bind(1, name);
    return s.step();
}

} // namespace

const IndexDef* indexOnColumns(const TableModel& table, const std::vector<std::string>& columns) {
    for (const auto& index : table.indexes)
        if (index.columns == columns) return &index;
    return nullptr;
}

bool hasDuplicateKeys(sqlite3* db, const std::string& sqliteName, const std::vector<std::string>& columns) {
    std::string list, notAllNull;
    for (const auto& c : columns) {
        list += (list.empty() ? "" : ", ") + quoteIdentifier(c);
        notAllNull += (notAllNull.empty() ? "" : " OR ") + quoteIdentifier(c) + " IS NOT NULL";
    }
    SqliteStatement s(db, "SELECT 1 FROM " + quoteIdentifier(sqliteName) + " WHERE " + notAllNull + " GROUP BY " +
                              list + " HAVING count(*) > 1 LIMIT 1");
    return s.step();
}

std::int64_t createIndexObject(DdlStatement& st, const TableModel& table, std::int64_t ownerId, const IndexSpec& spec,
                               int offset) {
    if (st.catalog.findObject(ownerId, spec.name, {ObjectType::Index})) throw oraError(955, {}, offset);
    if (spec.unique && hasDuplicateKeys(st.db(), table.object.sqliteName, spec.columns))
        throw oraError(1452, "cannot CREATE UNIQUE INDEX; duplicate keys found", offset);
    auto owner = st.catalog.userById(ownerId);
    std::string sqliteName = (owner ? owner->name : table.object.owner) + "." + spec.name;
    // Tables and indexes share SQLite's namespace but not Oracle's.
    if (sqliteNameTaken(st.db(), sqliteName)) sqliteName += "#index";

    std::int64_t id = st.catalog.createObject(ownerId, spec.name, ObjectType::Index, st.now(), sqliteName);
    st.catalog.addIndex(id, table.object.id, spec.unique, spec.tablespace.empty() ? table.tablespace : spec.tablespace);
    std::string columns;
    for (std::size_t i = 0; i < spec.columns.size(); ++i) {
        bool desc = i < spec.descending.size() && spec.descending[i];
        st.catalog.addIndexColumn(id, table.object.id, spec.columns[i], static_cast<int>(i + 1), desc);
        columns += (i ? ", " : "") + quoteIdentifier(spec.columns[i]) + (desc ? " DESC" : "");
    }
    // Made plain: the table's enforcement makes it unique where SQLite's NULL rule is Oracle's,
    // and checks the other keys in its trigger.
    execSql(st.db(), "CREATE INDEX " + quoteIdentifier(sqliteName) + " ON " + quoteIdentifier(table.object.sqliteName) +
                         " (" + columns + ")");
    return id;
}

void dropIndexObject(DdlStatement& st, std::int64_t indexId) {
    auto index = st.catalog.objectById(indexId);
    if (!index) return;
    execSql(st.db(), "DROP INDEX IF EXISTS main." + quoteIdentifier(index->sqliteName));
    st.catalog.deleteObject(indexId);
}

void createIndex(DdlStatement& st, bool unique) {
    DdlParser& p = st.parser;
    QualifiedName indexName = p.qualifiedName(903);
    UserRow indexOwner = st.schemaOf(indexName);
    st.requireSchemaPrivilege(indexOwner, "CREATE ANY INDEX", indexName.offset);
    p.expectWord("ON");
    QualifiedName tableName = p.qualifiedName(903);
    ObjectRow tableRow = st.requireTable(tableName);
    TableModel table = loadTable(st.db(), tableRow);

    IndexSpec spec;
    spec.name = indexName.name;
    spec.unique = unique;
    p.expectOperator("(");
    do {
        int offset = p.peek().offset;
        if (p.peek(1).isOperator("(") || !p.peek(1).isOperator(",") && !p.peek(1).isOperator(")") &&
                                              !p.isWord("ASC", 1) && !p.isWord("DESC", 1)) {
            // an expression rather than a column: UPPER(name), a.b of a bitmap join index
            throw unimplemented(p.peek(1).isOperator(".") ? "bitmap join indexes" : "function-based indexes", offset);
        }
        std::string column = p.name(904);
        if (!table.column(column)) throw oraError(904, "\"" + column + "\"", offset);
        // a virtual column's stored place is always NULL: an index would need its expression
        if (table.column(column)->isVirtual) throw unimplemented("indexes on virtual columns", offset);
        spec.columns.push_back(column);
        bool desc = p.acceptWord("DESC");
        if (!desc) p.acceptWord("ASC");
        spec.descending.push_back(desc);
    } while (p.acceptOperator(","));
    p.expectOperator(")");
    while (!p.atEnd()) {
        if (p.acceptWord("TABLESPACE")) spec.tablespace = p.name(959);
        else if (p.isWord("STORAGE")) { p.next(); p.skipParenthesized(); }
        else if (p.acceptWord("PCTFREE") || p.acceptWord("INITRANS") || p.acceptWord("MAXTRANS")) p.integer();
        else if (p.acceptWord("LOGGING") || p.acceptWord("NOLOGGING") || p.acceptWord("COMPUTE") ||
                 p.acceptWord("STATISTICS") || p.acceptWord("ONLINE") || p.acceptWord("REVERSE") ||
                 p.acceptWord("NOPARALLEL") || p.acceptWord("NOCOMPRESS") || p.acceptWord("VISIBLE") ||
                 p.acceptWord("INVISIBLE") || p.acceptWord("NOSORT") || p.acceptWord("SORT")) {}
        else if (p.acceptWord("PARALLEL")) { if (p.peek().is(sql::TokenKind::Number)) p.next(); }
        else if (p.acceptWord("COMPRESS")) {
            // key compression packs the index's blocks, it finds the same rows
            if (p.peek().is(sql::TokenKind::Number)) p.next();
            else if (p.acceptWord("ADVANCED")) { if (!p.acceptWord("LOW")) p.acceptWord("HIGH"); }
        }
        else if (p.acceptWord("LOCAL")) {
            // the table's partitions are one table here, so a local index is one index
            if (p.isOperator("(")) p.skipParenthesized();
        }
        else if (p.isWord("GLOBAL") && p.isWord("PARTITION", 1)) throw unimplemented("partitioned indexes", p.peek().offset);
        else if (p.isWord("INDEXTYPE")) throw unimplemented("domain indexes", p.peek().offset);
        else p.expectEnd();
    }
    if (indexOnColumns(table, spec.columns)) throw oraError(1408, "such column list already indexed", indexName.offset);

    std::int64_t id = createIndexObject(st, table, indexOwner.id, spec, indexName.offset);
    st.catalog.touchObject(table.object.id, st.now());
    if (unique) rebuildEnforcement(st.db(), table.object.id, st.checkTranslator());
    st.objectChanged(id);
    st.objectChanged(table.object.id);
}

void alterIndex(DdlStatement& st) {
    DdlParser& p = st.parser;
    QualifiedName name = p.qualifiedName(953);
    UserRow owner = st.schemaOf(name);
    auto index = st.catalog.findObject(owner.id, name.name, {ObjectType::Index});
    if (!index) throw oraError(1418, "specified index does not exist", name.offset);
    st.requireSchemaPrivilege(owner, "ALTER ANY INDEX", name.offset);
    if (p.acceptWords({"RENAME", "TO"})) {
        int offset = p.peek().offset;
        std::string to = p.name(953);
        p.expectEnd();
        if (st.catalog.findObject(owner.id, to, {ObjectType::Index})) throw oraError(955, {}, offset);
        st.catalog.renameObject(index->id, to, index->sqliteName, st.now());
        st.objectChanged(index->id);
        return;
    }
    // REBUILD, storage and logging clauses change nothing SQLite keeps.
    if (!p.acceptWord("REBUILD") && !p.acceptWord("COALESCE") && !p.acceptWord("NOPARALLEL") &&
        !p.acceptWord("LOGGING") && !p.acceptWord("NOLOGGING") && !p.isWord("STORAGE") && !p.acceptWord("PARALLEL"))
        p.fail(2243, "invalid ALTER INDEX or ALTER MATERIALIZED VIEW option");
    while (!p.atEnd()) {
        if (p.isOperator("(")) p.skipParenthesized();
        else if (p.isOperator(";")) p.expectEnd();
        else p.next();
    }
    st.catalog.touchObject(index->id, st.now());
}

void dropIndex(DdlStatement& st) {
    DdlParser& p = st.parser;
    QualifiedName name = p.qualifiedName(953);
    UserRow owner = st.schemaOf(name);
    p.acceptWord("FORCE");
    p.acceptWord("ONLINE");
    p.expectEnd();
    auto index = st.catalog.findObject(owner.id, name.name, {ObjectType::Index});
    if (!index) throw oraError(1418, "specified index does not exist", name.offset);
    st.requireSchemaPrivilege(owner, "DROP ANY INDEX", name.offset);
    if (st.catalog.indexEnforcesConstraint(index->id))
        throw oraError(2429, "cannot drop index used for enforcement of unique/primary key", name.offset);
    std::int64_t tableId = st.catalog.indexedTable(index->id).value_or(0);
    dropIndexObject(st, index->id);
    if (tableId) {
        rebuildEnforcement(st.db(), tableId, st.checkTranslator());
        st.catalog.touchObject(tableId, st.now());
        st.objectChanged(tableId);
    }
    st.objectChanged(index->id);
}

} // namespace engine::ddl
