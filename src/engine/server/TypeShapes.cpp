#include "engine/server/TypeShapes.h"

#include "engine/catalog/DdlCatalog.h"
#include "engine/plsql/CompiledUnit.h"
#include "engine/catalog/TypeRows.h"

#include <tuple>

namespace engine::plsql {

namespace {

catalog::ColumnRow columnOf(const std::string& name, const PlType& type) {
    catalog::ColumnRow c;
    c.name = name;
    switch (type.base) {
    case BaseType::Varchar2: c.typeName = "VARCHAR2"; c.length = type.length ? type.length : 4000; break;
    case BaseType::Char: c.typeName = "CHAR"; c.length = type.length ? type.length : 1; break;
    case BaseType::Integer:
    case BaseType::Number: c.typeName = "NUMBER"; c.length = 22; break;
    case BaseType::Date: c.typeName = "DATE"; c.length = 7; break;
    case BaseType::Rowid: c.typeName = "ROWID"; c.length = 10; break;
    case BaseType::Long: c.typeName = "CLOB"; c.length = 4000; break;
    case BaseType::Record:
        c.typeName = type.record && !type.record->objectType.empty() ? type.record->objectType : type.name();
        break;
    case BaseType::Collection:
        c.typeName = type.collection && !type.collection->schemaType.empty() ? type.collection->schemaType : type.name();
        break;
    default: c.typeName = type.name(); break;
    }
    return c;
}

std::pair<std::string, std::string> splitName(const std::string& qualified) {
    auto dot = qualified.find('.');
    return {qualified.substr(0, dot), qualified.substr(dot + 1)};
}

} // namespace

void storeTypeShape(sqlite3* db, std::int64_t objectId, const CompiledUnit* unit) {
    catalog::DdlCatalog catalog(db);
    catalog.deleteColumns(objectId);
    catalog::deleteTypeRow(db, objectId);
    catalog::storeMethodRows(db, objectId, {});
    if (!unit) return;
    auto it = unit->publicNames.find(unit->name);
    if (it == unit->publicNames.end()) return;
    const PlType& type = it->second.type;
    int position = 0;
    auto addFields = [&](const RecordType& record) {
        for (const auto& f : record.fields) catalog.addColumn(objectId, ++position, columnOf(f.name, f.type));
    };
    catalog::TypeRow row;
    if (type.record) {
        addFields(*type.record);
        row.typeCode = "OBJECT";
        if (!type.record->supertype.empty()) std::tie(row.supertypeOwner, row.supertypeName) = splitName(type.record->supertype);
        row.final = type.record->final;
        std::vector<catalog::MethodRow> methods;
        for (const auto& d : unit->unit.packageDecls) {
            if (d.kind == Decl::Kind::Type && d.type) {
                row.localAttributes = static_cast<std::int64_t>(d.type->fields.size());
                row.instantiable = !d.type->notInstantiable;
            }
            if (d.kind != Decl::Kind::Subprogram || !d.sub) continue;
            const Subprogram& s = *d.sub;
            catalog::MethodRow m;
            m.name = s.name;
            m.methodType = s.mapMethod ? "MAP" : s.orderMethod ? "ORDER" : "PUBLIC";
            m.parameters = static_cast<int>(s.params.size());
            m.results = s.isFunction ? 1 : 0;
            m.final = s.finalMethod;
            m.instantiable = !s.notInstantiable;
            m.overriding = s.overriding;
            methods.push_back(m);
        }
        catalog::storeMethodRows(db, objectId, methods);
    } else if (type.collection) {
        const CollectionType& c = *type.collection;
        row.typeCode = "COLLECTION";
        row.collType = c.varray ? "VARYING ARRAY" : "TABLE";
        if (c.varray) row.upperBound = c.limit;
        if (c.element.record && !c.element.record->objectType.empty()) {
            addFields(*c.element.record);
            std::tie(row.elementOwner, row.elementName) = splitName(c.element.record->objectType);
        } else {
            auto column = columnOf("COLUMN_VALUE", c.element);
            catalog.addColumn(objectId, ++position, column);
            row.elementName = column.typeName;
            if (column.typeName == "VARCHAR2" || column.typeName == "CHAR") row.length = column.length;
        }
    } else {
        return;
    }
    catalog::storeTypeRow(db, objectId, row);
}

} // namespace engine::plsql
