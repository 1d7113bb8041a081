// LATERAL inline views and the right side of CROSS/OUTER APPLY: a query (or TABLE()) that reads
// the columns of the FROM items to its left. SQLite's derived tables cannot see their siblings,
// but a table-valued function's argument can: the rows are packed per left row by a correlated
// subquery and read back through ORA_COLLECTION_ROWS.
#include "engine/sql/Resolver.h"

#include "engine/builtins/CollectionValue.h"
#include "engine/sql/TypeRules.h"

namespace engine::sql {

bound::Source Resolver::lateralSource(const ast::FromItem& item, const Scope* outer, std::vector<bound::Source>& left) {
    Scope scope{&left, outer};
    if (item.kind == ast::FromItem::Kind::Collection) {
        bound::Source source = collectionSource(item, &scope);
        source.lateral = true;
        return source;
    }
    bound::QueryPtr rows = resolveQuery(*item.query, &scope);
    if (rows->columns.size() > static_cast<std::size_t>(builtins::kCollectionColumns))
        context_.fail(3001, item.offset,
                      "LATERAL inline views of more than " + std::to_string(builtins::kCollectionColumns) + " columns");
    bound::Source source;
    source.lateral = true;
    source.oracleAlias = item.alias;
    source.aliased = !item.alias.empty();
    source.alias = context_.uniqueAlias(item.alias.empty() ? "lateral$" : item.alias);
    source.columns = viewColumns(*rows);
    source.collection = packedRows(std::move(rows), item.offset);
    return source;
}

bound::ExprPtr Resolver::sourceColumn(const std::string& alias, const bound::Source& source, const ColumnInfo& column,
                                      int offset) {
    if (column.isVirtual) return virtualColumn(alias, source, column, offset);
    auto e = types::makeColumn(alias, column, offset);
    if (source.lateral) e->column = "V" + std::to_string(&column - source.columns.data());
    return e;
}

} // namespace engine::sql
