// Loads a table's definition from COL$, CON$, CCOL$, IND$ and ICOL$.
#include "engine/ddl/TableModel.h"

#include "engine/catalog/ConstraintRows.h"

#include <map>

namespace engine::ddl {

using catalog::DdlCatalog;
using catalog::ObjectRow;

OraType ColumnDef::oraType() const {
    static const std::map<std::string, OraType> types = {
        {"VARCHAR2", OraType::Varchar2}, {"NVARCHAR2", OraType::Varchar2}, {"CHAR", OraType::Char},
        {"NCHAR", OraType::Char},        {"NUMBER", OraType::Number},      {"FLOAT", OraType::Number},
        {"DATE", OraType::Date},         {"LONG", OraType::Long},          {"CLOB", OraType::Clob},
        {"NCLOB", OraType::Clob},        {"BLOB", OraType::Blob},          {"BFILE", OraType::Blob},        {"RAW", OraType::Raw},
        {"LONG RAW", OraType::LongRaw},  {"ROWID", OraType::Rowid},
    };
    auto it = types.find(typeName);
    if (it != types.end()) return it->second;
    if (typeName.rfind("INTERVAL DAY", 0) == 0) return OraType::Number;   // its days
    // an object or collection type of the schema, OWNER.NAME: its values are kept packed
    return typeName.find('.') != std::string::npos ? OraType::Blob : OraType::Varchar2;
}

const char* ColumnDef::storageDeclaration() const {
    switch (oraType()) {
    case OraType::Number: return "NUMERIC";
    case OraType::Date: return "REAL";
    case OraType::Blob:
    case OraType::Raw:
    case OraType::LongRaw: return "BLOB";
    default: return "TEXT";
    }
}

bool ColumnDef::hasLengthLimit() const {
    return typeName == "VARCHAR2" || typeName == "NVARCHAR2" || typeName == "CHAR" || typeName == "NCHAR";
}

bool ConstraintDef::isNotNull() const {
    return kind == ConstraintKind::Check && columns.size() == 1 &&
           searchCondition == "\"" + columns[0] + "\" IS NOT NULL";
}

const ColumnDef* TableModel::column(const std::string& name) const {
    for (const auto& c : columns)
        if (c.name == name) return &c;
    return nullptr;
}

const ConstraintDef* TableModel::constraint(const std::string& name) const {
    for (const auto& c : constraints)
        if (c.name == name) return &c;
    return nullptr;
}

const IndexDef* TableModel::index(std::int64_t id) const {
    for (const auto& i : indexes)
        if (i.id == id) return &i;
    return nullptr;
}

const ConstraintDef* TableModel::primaryKey() const {
    for (const auto& c : constraints)
        if (c.kind == ConstraintKind::Primary) return &c;
    return nullptr;
}

std::string TableModel::rowidKeyCandidate() const {
    for (const auto& c : constraints) {
        if (c.kind != ConstraintKind::Primary || !c.enabled || c.columns.size() != 1) continue;
        const ColumnDef* key = column(c.columns[0]);
        return key && fitsRowid(*key) ? key->name : std::string();
    }
    return {};
}

bool fitsRowid(const ColumnDef& column) {
    return column.typeName == "NUMBER" && column.scale == 0 && (!column.precision || *column.precision <= 18);
}

namespace {

ConstraintDef constraintDef(const catalog::ConstraintRow& row) {
    ConstraintDef c;
    c.id = row.id;
    c.name = row.name;
    c.kind = static_cast<ConstraintKind>(row.type);
    c.columns = row.columns;
    c.searchCondition = row.searchCondition;
    c.enabled = row.enabled;
    c.validated = row.validated;
    c.generatedName = row.generatedName;
    c.indexId = row.indexId;
    c.referencedConstraint = row.referencedConstraint;
    c.deleteRule = row.deleteRule;
    return c;
}

} // namespace

TableModel loadTable(sqlite3* db, const ObjectRow& table) {
    TableModel t;
    t.object = table;
    t.tablespace = catalog::tableTablespace(db, table.id);
    for (const auto& row : catalog::columnsOf(db, table.id)) {
        ColumnDef c;
        c.name = row.name;
        c.typeName = row.typeName;
        c.length = static_cast<int>(row.length);
        c.precision = row.precision;
        c.scale = row.scale;
        c.nullable = row.nullable;
        c.defaultText = row.defaultText;
        c.identity = row.identity;
        c.isVirtual = row.isVirtual;
        t.columns.push_back(std::move(c));
    }
    for (const auto& row : catalog::constraintsOf(db, table.id)) t.constraints.push_back(constraintDef(row));
    t.indexes = catalog::indexesWithColumns(db, table.id);
    return t;
}

std::optional<KeyInfo> loadKey(sqlite3* db, std::int64_t constraintId) {
    auto key = catalog::constraintById(db, constraintId);
    if (!key) return std::nullopt;
    auto table = DdlCatalog(db).objectById(key->tableId);
    if (!table) return std::nullopt;
    return KeyInfo{constraintId, key->name, *table, key->columns};
}

std::vector<ReferencingKey> loadReferencingKeys(sqlite3* db, std::int64_t parentTableId) {
    std::vector<ReferencingKey> keys;
    DdlCatalog objects(db);
    for (const auto& row : catalog::foreignKeysReferencing(db, parentTableId)) {
        auto child = objects.objectById(row.tableId);
        auto key = loadKey(db, *row.referencedConstraint);
        if (!child || !key) continue;
        keys.push_back(ReferencingKey{constraintDef(row), *child, key->columns});
    }
    return keys;
}

} // namespace engine::ddl
