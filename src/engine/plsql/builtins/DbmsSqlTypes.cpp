/*
 * Builds the PlType descriptions of the record and table types DBMS_SQL declares, and packs column
 * descriptions into the collection value that DESCRIBE_COLUMNS returns. dbmsSqlType maps a type
 * name either to a record made by descRec or to an associative table made by indexedTable.
 * describedColumns writes each row's values in the same order as descRec's field list, so the two
 * lists must change together.
 */
#include "engine/plsql/builtins/DbmsSqlTypes.h"

#include "engine/builtins/CollectionValue.h"

#include <memory>

namespace engine::plsql {

namespace {

// Wraps the fields in a shared RecordType and attaches it to a PlType of base type Record.
PlType record(std::vector<RecordField> fields) {
    auto type = std::make_shared<RecordType>();
    type->fields = std::move(fields);
    PlType t = PlType::of(BaseType::Record);
    t.record = std::move(type);
    return t;
}

// Sets associative to true, so every table made here is indexed by key (INDEX BY) rather than
// being a nested table.
PlType indexedTable(PlType element) {
    auto type = std::make_shared<CollectionType>();
    type->element = std::move(element);
    type->associative = true;
    PlType t = PlType::of(BaseType::Collection);
    t.collection = std::move(type);
    return t;
}

// DESC_REC names a column in 32 bytes, DESC_REC2 in 32767; DESC_REC3 adds the type's name.
PlType descRec(int generation) {
    const PlType integer = PlType::of(BaseType::Integer);
    // Generation 1 gives the name fields 32 bytes; generations 2 and 3 give them 32767.
    const PlType name = PlType::of(BaseType::Varchar2, generation == 1 ? 32 : 32767);
    std::vector<RecordField> fields = {
        {"COL_TYPE", integer},         {"COL_MAX_LEN", integer},      {"COL_NAME", name},
        {"COL_NAME_LEN", integer},     {"COL_SCHEMA_NAME", name},     {"COL_SCHEMA_NAME_LEN", integer},
        {"COL_PRECISION", integer},    {"COL_SCALE", integer},        {"COL_CHARSETID", integer},
        {"COL_CHARSETFORM", integer},  {"COL_NULL_OK", PlType::of(BaseType::Boolean)},
    };
    // Generation 3 appends its two fields after the eleven shared ones, which matches where
    // describedColumns appends their values.
    if (generation == 3) {
        fields.push_back({"COL_TYPE_NAME", PlType::of(BaseType::Varchar2, 32767)});
        fields.push_back({"COL_TYPE_NAME_LEN", integer});
    }
    return record(std::move(fields));
}

// The type codes of Oracle's call interface, which DBMS_SQL reports.
int typeCode(OraType type) {
    switch (type) {
    case OraType::Varchar2: return 1;
    case OraType::Number: return 2;
    case OraType::Long: return 8;
    case OraType::Rowid: return 11;
    case OraType::Date: return 12;
    case OraType::Raw: return 23;
    case OraType::LongRaw: return 24;
    case OraType::Char: return 96;
    case OraType::Clob: return 112;
    case OraType::Blob: return 113;
    case OraType::Cursor: return 102;
    // Any type not listed reports code 1, the same code as VARCHAR2.
    default: return 1;
    }
}

// The database character set's id (EE8MSWIN1250) for character columns, none for the others.
constexpr int kCharacterSetId = 170;

} // namespace

std::optional<PlType> dbmsSqlType(const std::string& name) {
    if (name == "DESC_REC") return descRec(1);
    if (name == "DESC_REC2") return descRec(2);
    if (name == "DESC_REC3") return descRec(3);
    if (name == "DESC_TAB") return indexedTable(descRec(1));
    if (name == "DESC_TAB2") return indexedTable(descRec(2));
    if (name == "DESC_TAB3") return indexedTable(descRec(3));
    // The three VARCHAR2 tables differ only in element length: 2000, 32767 or 256.
    if (name == "VARCHAR2_TABLE") return indexedTable(PlType::of(BaseType::Varchar2, 2000));
    if (name == "VARCHAR2A") return indexedTable(PlType::of(BaseType::Varchar2, 32767));
    if (name == "VARCHAR2S") return indexedTable(PlType::of(BaseType::Varchar2, 256));
    if (name == "NUMBER_TABLE") return indexedTable(PlType::of(BaseType::Number));
    if (name == "DATE_TABLE") return indexedTable(PlType::of(BaseType::Date));
    // The elements of CLOB_TABLE are held as Long.
    if (name == "CLOB_TABLE") return indexedTable(PlType::of(BaseType::Long));
    // Any other name, including one that differs only in case, gives nullopt.
    return std::nullopt;
}

Value describedColumns(const std::vector<ColumnDescription>& columns, int generation) {
    builtins::CollectionRows rows;
    for (const auto& c : columns) {
        // ROWID columns are excluded by name, so they report character set 0 and form 0 like
        // non-character columns.
        const bool character = isCharacterType(c.type) && c.type != OraType::Rowid;
        // Example: a nullable VARCHAR2 column ENAME of size 10 gives (1, 10, 'ENAME', 5, NULL, 0,
        // precision, scale, 170, 1, 1). The name length counts bytes of the stored string. The
        // schema name is always NULL with length 0.
        std::vector<Value> row = {
            Value::integer(typeCode(c.type)),
            Value::integer(c.size),
            Value::text(c.name),
            Value::integer(static_cast<std::int64_t>(c.name.size())),
            Value::null(),
            Value::integer(0),
            Value::integer(c.precision),
            Value::integer(c.scale),
            Value::integer(character ? kCharacterSetId : 0),
            Value::integer(character ? 1 : 0),
            Value::integer(c.nullable ? 1 : 0),
        };
        // For generation 3, the type name is NULL and its length is 0.
        if (generation == 3) {
            row.push_back(Value::null());
            row.push_back(Value::integer(0));
        }
        rows.push_back(std::move(row));
    }
    return builtins::encodeCollection(rows);
}

} // namespace engine::plsql
