// Loads a table's definition from COL$, CON$, CCOL$, IND$ and ICOL$.
#include "engine/ddl/TableModel.h"

#include "engine/sqlite/SqliteStatement.h"

#include <map>

namespace engine::ddl {

using sqlite::SqliteStatement;

OraType ColumnDef::oraType() const {
    static const std::map<std::string, OraType> types = {
        {"VARCHAR2", OraType::Varchar2}, {"NVARCHAR2", OraType::Varchar2}, {"CHAR", OraType::Char},
        {"NCHAR", OraType::Char},        {"NUMBER", OraType::Number},      {"FLOAT", OraType::Number},
        {"DATE", OraType::Date},         {"LONG", OraType::Long},          {"CLOB", OraType::Clob},
        {"NCLOB", OraType::Clob},        {"BLOB", OraType::Blob},          {"RAW", OraType::Raw},
        {"LONG RAW", OraType::LongRaw},  {"ROWID", OraType::Rowid},
    };
    auto it = types.find(typeName);
    return it == types.end() ? OraType::Varchar2 : it->second;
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

std::vector<std::string> constraintColumns(sqlite3* db, std::int64_t constraintId) {
    SqliteStatement s(db, "SELECT \"NAME\" FROM \"SYS.CCOL$\" WHERE \"CON#\" = ?1 ORDER BY \"POS#\", rowid");
    s.bind(1, constraintId);
    std::vector<std::string> cols;
    while (s.step()) cols.push_back(s.text(0));
    return cols;
}

ConstraintDef readConstraint(sqlite3* db, const SqliteStatement& s) {
    ConstraintDef c;
    c.id = s.integer(0);
    c.name = s.text(1);
    c.kind = static_cast<ConstraintKind>(s.text(2).at(0));
    c.referencedConstraint = s.optionalInteger(3);
    c.searchCondition = s.text(4);
    c.enabled = s.text(5) == "ENABLED";
    c.validated = s.text(6) == "VALIDATED";
    c.deleteRule = s.text(7);
    c.generatedName = s.text(8) == "GENERATED NAME";
    c.indexId = s.optionalInteger(9);
    c.columns = constraintColumns(db, c.id);
    return c;
}

const char* kConstraintColumns =
    "SELECT c.\"CON#\", c.\"NAME\", c.\"TYPE\", c.\"R_CON#\", c.\"SEARCH_CONDITION\", c.\"STATUS\", "
    "c.\"VALIDATED\", c.\"DELETE_RULE\", c.\"GENERATED\", c.\"INDEX_OBJ#\" FROM \"SYS.CON$\" c ";

} // namespace

TableModel loadTable(sqlite3* db, const ObjectRow& table) {
    TableModel t;
    t.object = table;
    {
        SqliteStatement s(db, "SELECT \"TABLESPACE\" FROM \"SYS.TAB$\" WHERE \"OBJ#\" = ?1");
        s.bind(1, table.id);
        if (s.step()) t.tablespace = s.text(0);
    }
    {
        SqliteStatement s(db, "SELECT \"NAME\", \"TYPE_NAME\", \"LENGTH\", \"PRECISION#\", \"SCALE\", \"NULLABLE\", "
                              "\"DEFAULT$\" FROM \"SYS.COL$\" WHERE \"OBJ#\" = ?1 ORDER BY \"COL#\"");
        s.bind(1, table.id);
        while (s.step()) {
            ColumnDef c;
            c.name = s.text(0);
            c.typeName = s.text(1);
            c.length = static_cast<int>(s.integer(2));
            if (!s.isNull(3)) c.precision = static_cast<int>(s.integer(3));
            if (!s.isNull(4)) c.scale = static_cast<int>(s.integer(4));
            c.nullable = s.integer(5) != 0;
            c.defaultText = s.text(6);
            t.columns.push_back(std::move(c));
        }
    }
    {
        SqliteStatement s(db, std::string(kConstraintColumns) + "WHERE c.\"OBJ#\" = ?1 ORDER BY c.\"CON#\"");
        s.bind(1, table.id);
        while (s.step()) t.constraints.push_back(readConstraint(db, s));
    }
    {
        SqliteStatement s(db, "SELECT i.\"OBJ#\", o.\"NAME\", o.\"SQLITE_NAME\", i.\"UNIQUENESS\" FROM \"SYS.IND$\" i "
                              "JOIN \"SYS.OBJ$\" o ON o.\"OBJ#\" = i.\"OBJ#\" WHERE i.\"BO#\" = ?1 ORDER BY i.\"OBJ#\"");
        s.bind(1, table.id);
        while (s.step()) {
            IndexDef i;
            i.id = s.integer(0);
            i.name = s.text(1);
            i.sqliteName = s.text(2);
            i.unique = s.text(3) == "UNIQUE";
            SqliteStatement cols(db, "SELECT \"NAME\", \"DESCEND\" FROM \"SYS.ICOL$\" WHERE \"OBJ#\" = ?1 ORDER BY \"POS#\"");
            cols.bind(1, i.id);
            while (cols.step()) {
                i.columns.push_back(cols.text(0));
                i.descending.push_back(cols.text(1) == "DESC");
            }
            t.indexes.push_back(std::move(i));
        }
    }
    return t;
}

std::optional<KeyInfo> loadKey(sqlite3* db, std::int64_t constraintId) {
    SqliteStatement s(db, "SELECT \"NAME\", \"OBJ#\" FROM \"SYS.CON$\" WHERE \"CON#\" = ?1");
    s.bind(1, constraintId);
    if (!s.step()) return std::nullopt;
    auto table = DdlCatalog(db).objectById(s.integer(1));
    if (!table) return std::nullopt;
    return KeyInfo{constraintId, s.text(0), *table, constraintColumns(db, constraintId)};
}

std::vector<ReferencingKey> loadReferencingKeys(sqlite3* db, std::int64_t parentTableId) {
    std::vector<ReferencingKey> keys;
    SqliteStatement s(db, std::string(kConstraintColumns) +
                              "JOIN \"SYS.CON$\" p ON p.\"CON#\" = c.\"R_CON#\" "
                              "WHERE c.\"TYPE\" = 'R' AND p.\"OBJ#\" = ?1 ORDER BY c.\"CON#\"");
    s.bind(1, parentTableId);
    std::vector<ConstraintDef> found;
    while (s.step()) found.push_back(readConstraint(db, s));
    DdlCatalog catalog(db);
    for (auto& con : found) {
        SqliteStatement owner(db, "SELECT \"OBJ#\" FROM \"SYS.CON$\" WHERE \"CON#\" = ?1");
        owner.bind(1, con.id);
        if (!owner.step()) continue;
        auto child = catalog.objectById(owner.integer(0));
        auto key = loadKey(db, *con.referencedConstraint);
        if (!child || !key) continue;
        keys.push_back(ReferencingKey{con, *child, key->columns});
    }
    return keys;
}

} // namespace engine::ddl
