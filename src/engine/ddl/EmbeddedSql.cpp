// Bridges DDL to the SQL compiler for conditions and queries embedded in DDL statements.
#include "engine/ddl/EmbeddedSql.h"

#include "engine/OraError.h"

#include <cctype>
#include <set>

namespace engine::ddl {

// This copies the model's object identity and columns into the compiler's description; the type is
// always reported as Table.
sql::ObjectInfo objectInfo(const TableModel& table) {
    sql::ObjectInfo info;
    info.objectId = table.object.id;
    info.owner = table.object.owner;
    info.name = table.object.name;
    info.type = catalog::ObjectType::Table;
    info.sqliteName = table.object.sqliteName;
    for (const auto& c : table.columns) {
        sql::ColumnInfo col;
        col.name = c.name;
        col.type = c.oraType();
        col.typeName = c.typeName;
        col.length = c.length;
        // An unset precision or scale becomes 0 in the compiler's column description.
        col.precision = c.precision.value_or(0);
        col.scale = c.scale.value_or(0);
        col.nullable = c.nullable;
        col.defaultText = c.defaultText;
        info.columns.push_back(std::move(col));
    }
    return info;
}

std::string translateCheckCondition(DdlContext& context, const std::string& condition, const TableModel& table,
                                    const std::string& rowAlias) {
    // A compiler is built on each call from the session's name lookup and compile options, so
    // names in the condition resolve as they would for the session.
    sql::Compiler compiler(context.lookup(), context.compileOptions());
    return compiler.compileCondition(condition, objectInfo(table), rowAlias);
}

sql::CompiledStatement compileQuery(DdlContext& context, std::string_view text, int offset) {
    sql::Compiler compiler(context.lookup(), context.compileOptions());
    // An empty bind set is passed because DDL has no values to bind.
    BindSet noBinds;
    try {
        return compiler.compile(text, noBinds);
    } catch (OraError& e) {
        // The compiler counts from the start of the query; the client from the start of the statement.
        if (e.offset() >= 0) e.setOffset(e.offset() + offset);
        // The same exception object is rethrown, so its code and message are kept with only the
        // offset shifted.
        throw;
    }
}

bool isPlainColumnName(const std::string& name) {
    // The first character must be a letter or a byte of 0x80 or above, and later ones may also be
    // digits, _, $ or #: "TOTAL$1" passes, "1X" fails at once, and "COUNT(*)" fails at the
    // parenthesis.
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || static_cast<unsigned char>(name[0]) >= 0x80))
        return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80)) return false;
    return true;
}

std::vector<ColumnDef> describedColumns(const sql::CompiledStatement& query, const std::vector<std::string>& names,
                                        int namesOffset, int queryOffset, bool keepNullability) {
    // The count is only checked when names are given: for example, two names for a three-column
    // query give ORA-01730 at the names.
    if (!names.empty() && names.size() != query.columns.size())
        throw oraError(1730, "invalid number of column names specified", namesOffset);
    std::vector<ColumnDef> columns;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < query.columns.size(); ++i) {
        ColumnDef c = describedColumn(query.columns[i]);
        // Given names replace the described ones and skip the alias test entirely.
        if (!names.empty()) c.name = names[i];
        else if (!isPlainColumnName(c.name)) throw oraError(998, "must name this expression with a column alias", queryOffset);
        // Duplicates are matched by exact string, and the error points at the name list when one
        // was written, otherwise at the query.
        if (!seen.insert(c.name).second) throw oraError(957, {}, names.empty() ? queryOffset : namesOffset);
        // The query's nullability carries over only when the caller asks for it.
        if (keepNullability) c.nullable = query.columns[i].nullable;
        columns.push_back(std::move(c));
    }
    return columns;
}

ColumnDef describedColumn(const ColumnDescription& d) {
    ColumnDef c;
    c.name = d.name;
    switch (d.type) {
    // A size of 0 falls back to a default length: CHAR(1), RAW(2000), VARCHAR2(4000).
    case OraType::Char: c.typeName = "CHAR"; c.length = d.size > 0 ? d.size : 1; break;
    case OraType::Number:
        c.typeName = "NUMBER";
        // NUMBER always gets length 22; precision and scale are copied only when the precision is
        // positive, so an unconstrained NUMBER leaves both unset.
        c.length = 22;
        if (d.precision > 0) {
            c.precision = d.precision;
            c.scale = d.scale;
        }
        break;
    case OraType::Date: c.typeName = "DATE"; c.length = 7; break;
    case OraType::Long: c.typeName = "LONG"; c.length = 0; break;
    case OraType::Clob: c.typeName = "CLOB"; c.length = 4000; break;
    case OraType::Blob: c.typeName = "BLOB"; c.length = 4000; break;
    case OraType::Raw: c.typeName = "RAW"; c.length = d.size > 0 ? d.size : 2000; break;
    case OraType::LongRaw: c.typeName = "LONG RAW"; c.length = 0; break;
    case OraType::Rowid: c.typeName = "ROWID"; c.length = 10; break;
    // Every other type, VARCHAR2 included, becomes VARCHAR2.
    default: c.typeName = "VARCHAR2"; c.length = d.size > 0 ? d.size : 4000; break;
    }
    return c;
}

} // namespace engine::ddl
