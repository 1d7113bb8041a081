// DROP TABLE, TRUNCATE TABLE, RENAME and COMMENT ON.
#include "engine/catalog/BlockDamage.h"
#include "engine/ddl/Constraints.h"
#include "engine/ddl/Statements.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

namespace engine::ddl {

using sqlite::execSql;
using sqlite::quoteIdentifier;

// Removes a table with its constraints, indexes, comments, grants and triggers. Foreign keys of
// other tables referring to it must be gone already; `neighbours` are the tables whose
// enforcement named it.
void dropTableObject(DdlStatement& st, const ObjectRow& table, const std::vector<std::int64_t>& neighbours) {
    sqlite3* db = st.db();
    dropEnforcementAround(db, table.id);
    TableModel model = loadTable(db, table);
    for (const auto& c : model.constraints) st.catalog.deleteConstraint(c.id);
    for (const auto& index : model.indexes) st.catalog.deleteObject(index.id);
    for (auto id : st.catalog.triggersOn(table.id)) {
        st.catalog.deleteTrigger(id);
        st.objectChanged(id);
    }
    execSql(db, "DROP TABLE IF EXISTS main." + quoteIdentifier(table.sqliteName));
    st.catalog.deleteObject(table.id);
    for (auto id : neighbours)
        if (id != table.id) rebuildEnforcement(db, id, st.checkTranslator());
    st.objectChanged(table.id);
}

void dropTable(DdlStatement& st) {
    DdlParser& p = st.parser;
    QualifiedName name = p.qualifiedName(903);
    bool cascade = p.acceptWords({"CASCADE", "CONSTRAINTS"});
    p.acceptWord("PURGE");
    p.expectEnd();
    ObjectRow table = st.requireTable(name);
    st.requireSchemaPrivilege(st.schemaOf(name), "DROP ANY TABLE", name.offset);
    std::vector<std::int64_t> neighbours = st.catalog.foreignKeyNeighbours(table.id);
    dropEnforcementAround(st.db(), table.id);
    for (const auto& fk : loadReferencingKeys(st.db(), table.id)) {
        if (fk.childTable.id == table.id) continue;
        if (!cascade) throw oraError(2449, {}, name.offset);
        dropConstraint(st, loadTable(st.db(), fk.childTable), fk.constraint);
    }
    dropTableObject(st, table, neighbours);
}

void truncateTable(DdlStatement& st) {
    DdlParser& p = st.parser;
    p.expectWord("TABLE");
    QualifiedName name = p.qualifiedName(903);
    // no materialized view logs are kept, so there is none to preserve or purge
    if (p.acceptWord("PRESERVE") || p.acceptWord("PURGE")) {
        p.expectWord("MATERIALIZED");
        p.expectWord("VIEW");
        p.expectWord("LOG");
    }
    if (p.acceptWord("DROP")) {
        p.acceptWord("ALL");
        p.expectWord("STORAGE");
    } else if (p.acceptWord("REUSE")) {
        p.expectWord("STORAGE");
    }
    if (p.isWord("CASCADE")) throw unimplemented("TRUNCATE TABLE ... CASCADE", p.peek().offset);
    p.expectEnd();
    ObjectRow table = st.requireTable(name);
    st.requireSchemaPrivilege(st.schemaOf(name), "DROP ANY TABLE", name.offset);
    for (const auto& fk : loadReferencingKeys(st.db(), table.id))
        if (fk.constraint.enabled && fk.childTable.id != table.id)
            throw oraError(2266, "unique/primary keys in table referenced by enabled foreign keys", name.offset);
    // Without the enforcement triggers SQLite empties the table in one step.
    dropEnforcement(st.db(), table.sqliteName);
    execSql(st.db(), "DELETE FROM " + quoteIdentifier(table.sqliteName));
    catalog::forgetDamage(st.db(), table.id);
    rebuildEnforcement(st.db(), table.id, st.checkTranslator());
    st.catalog.touchObject(table.id, st.now());
    st.objectChanged(table.id);
}

void renameObject(DdlStatement& st) {
    DdlParser& p = st.parser;
    QualifiedName from = p.qualifiedName(903);
    if (!from.owner.empty()) throw oraError(1765, "specifying owner's name of the table is not allowed", from.offset);
    p.expectWord("TO");
    QualifiedName to = p.qualifiedName(903);
    if (!to.owner.empty()) throw oraError(1765, "specifying owner's name of the table is not allowed", to.offset);
    p.expectEnd();
    UserRow owner = st.schemaOf(from);
    auto object = st.catalog.findInTableNamespace(owner.id, from.name);
    if (!object) throw oraError(942, {}, from.offset);
    switch (object->type) {
    case catalog::ObjectType::Table: renameTableTo(st, *object, to.name, to.offset); break;
    case catalog::ObjectType::View: renameViewTo(st, *object, to.name, to.offset); break;
    case catalog::ObjectType::Sequence:
    case catalog::ObjectType::Synonym:
        if (st.catalog.findInTableNamespace(owner.id, to.name)) throw oraError(955, {}, to.offset);
        st.catalog.renameObject(object->id, to.name, object->sqliteName, st.now());
        break;
    default: throw unimplemented("RENAME of this object type", from.offset);
    }
    st.objectChanged(object->id);
}

void commentOn(DdlStatement& st) {
    DdlParser& p = st.parser;
    p.expectWord("ON");
    if (p.isWord("MATERIALIZED")) throw unimplemented("materialized views", p.peek().offset);
    if (p.isWord("MINING") || p.isWord("OPERATOR") || p.isWord("INDEXTYPE") || p.isWord("EDITION") ||
        p.isWord("AUDIT") || (p.isWord("ANALYTIC") && p.isWord("VIEW", 1)) || p.isWord("HIERARCHY"))
        throw unimplemented("COMMENT ON " + p.peek().text, p.peek().offset);
    bool onColumn = false;
    if (p.acceptWord("COLUMN")) onColumn = true;
    else if (!p.acceptWord("TABLE")) p.fail(905);
    // COLUMN [owner.]table.column: three names at most, the last being the column.
    int offset = p.peek().offset;
    std::vector<std::string> parts{p.name(903)};
    while (p.acceptOperator(".")) parts.push_back(p.name(904));
    p.expectWord("IS");
    std::string text = p.stringLiteral();
    p.expectEnd();
    std::string column;
    if (onColumn) {
        if (parts.size() < 2) throw oraError(904, "\"" + parts.back() + "\"", offset);
        column = parts.back();
        parts.pop_back();
    }
    if (parts.size() > 2) p.failAt(933, offset);
    QualifiedName name;
    name.offset = offset;
    name.name = parts.back();
    if (parts.size() == 2) name.owner = parts.front();
    UserRow owner = st.schemaOf(name);
    auto object = st.catalog.findObject(owner.id, name.name, {catalog::ObjectType::Table, catalog::ObjectType::View});
    if (!object) throw oraError(942, {}, offset);
    st.requireSchemaPrivilege(owner, "COMMENT ANY TABLE", offset);
    std::optional<std::int64_t> columnNumber;
    if (onColumn) {
        columnNumber = st.catalog.columnNumber(object->id, column);
        if (!columnNumber) throw oraError(904, "\"" + column + "\"", offset);
    }
    st.catalog.setComment(object->id, columnNumber, text);
}

} // namespace engine::ddl
