/*
 * Converts an INDEX BY table to and from the single collection value that
 * builtins::encodeCollection and decodeCollection handle, so a built-in member can take or return
 * the table whole. tableParam marks a parameter as carrying such a packed table.
 */
#include "engine/plsql/builtins/IndexedTable.h"

#include "engine/builtins/CollectionValue.h"

namespace engine::plsql {

// The first row holds the element type; each further one an index and its element.
Value packTable(const IndexedTable& table) {
    builtins::CollectionRows rows;
    rows.push_back({Value::integer(static_cast<std::int64_t>(table.elementType))});
    // The map yields indexes in ascending order, so the rows are written sorted by index.
    for (const auto& [index, value] : table.elements) rows.push_back({Value::integer(index), value});
    return builtins::encodeCollection(rows);
}

IndexedTable unpackTable(const Value& value) {
    IndexedTable table;
    if (value.isNull()) return table;
    const builtins::CollectionRows rows = builtins::decodeCollection(value);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i == 0) {
            // A missing or non-integer first row leaves the default element type in place.
            if (!rows[0].empty() && rows[0][0].isInteger()) table.elementType = static_cast<OraType>(rows[0][0].asInteger());
            continue;
        }
        // Rows with fewer than two cells or a non-integer index are skipped, and a repeated index
        // keeps its last element.
        if (rows[i].size() >= 2 && rows[i][0].isInteger()) table.elements[rows[i][0].asInteger()] = rows[i][1];
    }
    return table;
}

BuiltinParam tableParam(std::string name, ParamMode mode) {
    BuiltinParam p{std::move(name), OraType::Unknown, mode, std::nullopt};
    p.indexedTable = true;
    return p;
}

} // namespace engine::plsql
