// INDEX BY tables handed to built-in members whole, indexes kept (DBMS_SQL's array interface).
#include "engine/plsql/Interpreter.h"

#include "engine/plsql/builtins/IndexedTable.h"

namespace engine::plsql {

Value Interpreter::packIndexedTable(const Expr& table, Frame& frame) {
    // The checker let only a collection variable through.
    IndexedTable packed;
    packed.elementType = table.ref.type.collection->element.oraType();
    const Datum d = datumOf(table, frame);
    if (d.collection)
        for (const auto& [index, item] : d.collection->byNumber) packed.elements.emplace(index, item.value);
    return packTable(packed);
}

void Interpreter::unpackIndexedTable(const Expr& table, const Value& packed, Frame& frame) {
    const CollectionType& type = *table.ref.type.collection;
    const IndexedTable given = unpackTable(packed);
    Datum d;
    Collection& c = writable(d);
    c.account = env_.memoryAccount();
    for (const auto& [index, value] : given.elements) {
        Datum item;
        item.value = convertForAssignment(value, PlType::fromOra(given.elementType), type.element, conversion_);
        c.charge(footprint(item));
        c.byNumber.emplace(index, std::move(item));
    }
    assignDatum(table, d, table.ref.type, frame);
}

} // namespace engine::plsql
