// CREATE TABLE AS SELECT: describes the query, creates the table and copies the rows in SQLite.
#include "engine/ddl/CreateTableAsSelect.h"

#include "engine/ddl/Constraints.h"
#include "engine/ddl/CreateTable.h"
#include "engine/ddl/EmbeddedSql.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteQuote.h"

namespace engine::ddl {

using sqlite::execSql;
using sqlite::quoteIdentifier;

void createTableAsSelect(DdlStatement& st, const QualifiedName& name, const UserRow& owner) {
    DdlParser& p = st.parser;
    std::vector<std::string> names;
    int namesOffset = p.peek().offset;
    if (p.isOperator("(")) names = p.nameList(904);
    std::string tablespace = parsePhysicalProperties(p);
    p.expectWord("AS");
    int queryOffset = p.peek().offset;
    std::string_view queryText = p.textFrom(p.position());
    if (queryText.empty()) p.fail(928, "missing SELECT keyword");

    sql::CompiledStatement query = compileQuery(st.context, queryText, queryOffset);
    std::vector<ColumnDef> columns = describedColumns(query, names, namesOffset, queryOffset, true);

    std::string sqliteName = owner.name + "." + name.name;
    std::string definition, list;
    for (const auto& c : columns) {
        definition += (definition.empty() ? "" : ", ") + quoteIdentifier(c.name) + " " + c.storageDeclaration();
        list += (list.empty() ? "" : ", ") + quoteIdentifier(c.name);
    }
    execSql(st.db(), "CREATE TABLE " + quoteIdentifier(sqliteName) + " (" + definition + ")");
    std::int64_t id = recordTable(st, owner, name.name, sqliteName, tablespace);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        ColumnDef c = columns[i];
        c.nullable = true;   // NOT NULL comes back with its constraint below
        insertColumnRow(st.db(), id, static_cast<int>(i + 1), c);
    }
    TableModel table = loadTable(st.db(), *st.catalog.objectById(id));
    for (const auto& c : columns) {
        if (c.nullable) continue;
        ParsedConstraint notNull;
        notNull.def.kind = ConstraintKind::Check;
        notNull.def.columns = {c.name};
        notNull.def.searchCondition = "\"" + c.name + "\" IS NOT NULL";
        addConstraint(st, table, notNull, false);
    }

    if (!query.parameters.empty())
        throw oraError(1027, "bind variables not allowed for data definition operations", queryOffset);
    // The select list is taken by position: the query's own names may differ from the table's.
    execSql(st.db(), "INSERT INTO " + quoteIdentifier(sqliteName) + " (" + list + ") SELECT * FROM (" +
                         query.sqliteSql + ")");
    rebuildEnforcement(st.db(), id, st.checkTranslator());
    st.objectChanged(id);
}

} // namespace engine::ddl
