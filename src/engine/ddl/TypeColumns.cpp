// Columns of object and collection types: a column of a type of the schema keeps its values packed
// (ObjectValue.h, CollectionValue.h) and is named OWNER.TYPE in COL$; a name that is no type is
// Oracle's "invalid datatype".
#include "engine/ddl/ColumnTypes.h"
#include "engine/ddl/DdlStatement.h"

#include "engine/OraError.h"
#include "engine/catalog/TypeRows.h"

namespace engine::ddl {

namespace {

std::optional<ObjectRow> schemaType(DdlStatement& st, const ColumnDef& column) {
    if (column.userTypeOffset < 0) return std::nullopt;
    if (column.userType == "REF" && column.userTypeOwner.empty()) throw unimplemented("REF columns", column.userTypeOffset);
    // the object types Oracle supplies in every database
    static const char* const supplied[] = {"XMLTYPE", "ANYDATA", "ANYTYPE", "ANYDATASET", "URITYPE", "DBURITYPE",
                                           "XDBURITYPE", "HTTPURITYPE", "SDO_GEOMETRY"};
    if (column.userTypeOwner.empty() || column.userTypeOwner == "SYS" || column.userTypeOwner == "MDSYS")
        for (const char* type : supplied)
            if (column.userType == type) throw unimplemented(column.userType + " columns", column.userTypeOffset);
    QualifiedName name;
    name.owner = column.userTypeOwner;
    name.name = column.userType;
    std::optional<UserRow> owner;
    try {
        owner = st.schemaOf(name);
    } catch (const OraError&) {
        throw oraError(902, {}, column.userTypeOffset);
    }
    auto type = st.catalog.findObject(owner->id, name.name, {catalog::ObjectType::Type});
    if (!type) throw oraError(902, {}, column.userTypeOffset);
    // COL$ names the type with its owner, which the compiler reads as a type of the schema
    return type;
}

} // namespace

void refuseTypeColumn(DdlStatement& st, const ColumnDef& column) {
    if (schemaType(st, column)) throw unimplemented("object and collection columns", column.userTypeOffset);
}

std::int64_t settleTypeColumn(DdlStatement& st, ColumnDef& column) {
    auto type = schemaType(st, column);
    if (!type) return 0;
    QualifiedName name;
    name.owner = column.userTypeOwner;
    name.name = column.userType;
    column.typeName = st.schemaOf(name).name + "." + type->name;
    column.length = 0;
    return type->id;
}

bool parseTypeColumnStorage(DdlParser& p, const std::vector<ColumnDef>& columns, std::vector<NestedTableStorage>& nested) {
    auto typedColumn = [&](const std::string& name) -> const ColumnDef* {
        for (const auto& c : columns)
            if (c.name == name) return c.userTypeOffset >= 0 ? &c : nullptr;
        return nullptr;
    };
    if (p.isWord("NESTED") && p.isWord("TABLE", 1)) {
        p.next();
        p.next();
        int offset = p.peek().offset;
        std::string column = p.acceptWord("COLUMN_VALUE") ? std::string("COLUMN_VALUE") : p.name(904);
        if (column != "COLUMN_VALUE" && !typedColumn(column)) throw oraError(22863, "missing ELEMENT type", offset);
        p.expectWord("STORE");
        p.expectWord("AS");
        NestedTableStorage storage;
        storage.column = column;
        storage.table = p.name(903);
        if (p.isOperator("(")) p.skipParenthesized();
        if (p.acceptWord("RETURN")) {
            p.acceptWord("AS");
            storage.returnType = p.acceptWord("LOCATOR") ? "LOCATOR" : (p.expectWord("VALUE"), "VALUE");
        }
        nested.push_back(storage);
        return true;
    }
    if (p.isWord("VARRAY") && !p.isOperator("(", 1)) {
        p.next();
        int offset = p.peek().offset;
        if (!typedColumn(p.name(904))) throw oraError(904, {}, offset);
        if (p.acceptWords({"NOT", "SUBSTITUTABLE"}) || p.acceptWord("SUBSTITUTABLE")) {
            p.expectWord("AT");
            p.expectWord("ALL");
            p.expectWord("LEVELS");
        }
        p.expectWord("STORE");
        p.expectWord("AS");
        if (p.acceptWord("SECUREFILE") || p.acceptWord("BASICFILE")) {}
        p.expectWord("LOB");
        if (!p.isOperator("(") && !p.atEnd() && !p.isWord("NESTED") && !p.isWord("VARRAY") && !p.isWord("COLUMN")) p.next();
        if (p.isOperator("(")) p.skipParenthesized();
        return true;
    }
    if (p.isWord("COLUMN") && (p.isWord("NOT", 2) || p.isWord("SUBSTITUTABLE", 2))) {
        p.next();
        p.name(904);
        p.acceptWord("NOT");
        p.expectWord("SUBSTITUTABLE");
        p.expectWord("AT");
        p.expectWord("ALL");
        p.expectWord("LEVELS");
        return true;
    }
    return false;
}


std::string parseObjectTableType(DdlStatement& st, std::vector<ColumnDef>& columns, std::vector<std::int64_t>& usedTypes) {
    DdlParser& p = st.parser;
    p.expectWord("OF");
    QualifiedName name = p.qualifiedName(902);
    UserRow owner = st.schemaOf(name);
    auto type = st.catalog.findObject(owner.id, name.name, {catalog::ObjectType::Type});
    if (!type) throw oraError(902, {}, name.offset);
    TableModel shape = loadTable(st.db(), *type);
    // a collection type gives no object table; a type that did not compile has no attributes
    if (shape.columns.empty() || catalog::typeCodeOf(st.db(), type->id) != "OBJECT")
        throw oraError(22913, "must specify table name for nested table column or attribute", name.offset);
    usedTypes.push_back(type->id);
    for (auto& c : shape.columns) {
        c.offset = name.offset;
        if (c.typeName.find('.') != std::string::npos) {
            auto dot = c.typeName.find('.');
            if (auto user = st.catalog.findUser(c.typeName.substr(0, dot)))
                if (auto used = st.catalog.findObject(user->id, c.typeName.substr(dot + 1), {catalog::ObjectType::Type}))
                    usedTypes.push_back(used->id);
        }
        columns.push_back(std::move(c));
    }
    return owner.name + "." + type->name;
}

void parseObjectIdentifierClause(DdlParser& p) {
    for (;;) {
        if (p.acceptWords({"OBJECT", "IDENTIFIER"})) {
            p.expectWord("IS");
            if (p.acceptWords({"SYSTEM", "GENERATED"})) continue;
            p.expectWord("PRIMARY");
            p.expectWord("KEY");
        } else if (p.acceptWords({"NOT", "SUBSTITUTABLE"}) || p.acceptWord("SUBSTITUTABLE")) {
            p.expectWord("AT");
            p.expectWord("ALL");
            p.expectWord("LEVELS");
        } else {
            return;
        }
    }
}


void addTypeColumnRows(sqlite3* db, std::int64_t tableId, const std::vector<std::int64_t>& usedTypes,
                       const std::vector<NestedTableStorage>& nested) {
    // a type a table uses is neither dropped nor replaced without FORCE
    catalog::addTypeDependencies(db, tableId, usedTypes);
    for (const auto& storage : nested) catalog::addNestedTableStorage(db, tableId, storage.column, storage.table, storage.returnType);
}

} // namespace engine::ddl
