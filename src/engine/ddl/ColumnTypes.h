// Parses an Oracle column data type into the form COL$ keeps.
#pragma once

#include "engine/ddl/DdlParser.h"
#include "engine/ddl/TableModel.h"

namespace engine::ddl {

// Reads the data type at the parser and fills typeName, length, precision and scale of `column`.
// ORA-00906 for a missing length, ORA-00910 for a length too long; a name that is no built-in
// type is left to refuseTypeColumn.
void parseColumnType(DdlParser& parser, ColumnDef& column);

class DdlStatement;
// A column of a type named by the user: ORA-03001 for an object or collection type of the
// schema, ORA-00902 for a name that is no type (TypeColumns.cpp).
void refuseTypeColumn(DdlStatement& st, const ColumnDef& column);
// The same for CREATE TABLE, which keeps such a column: its typeName becomes OWNER.TYPE; the
// type's object number (0 for a column of a built-in type).
std::int64_t settleTypeColumn(DdlStatement& st, ColumnDef& column);

// OF [schema.]type of CREATE TABLE: the object table's columns (its type's attributes); adds the
// types it uses to `usedTypes` and returns the type, OWNER.NAME.
std::string parseObjectTableType(DdlStatement& st, std::vector<ColumnDef>& columns, std::vector<std::int64_t>& usedTypes);
// OBJECT IDENTIFIER IS SYSTEM GENERATED | PRIMARY KEY (the row's object identifier is not kept
// here) and [NOT] SUBSTITUTABLE AT ALL LEVELS of an object table.
void parseObjectIdentifierClause(DdlParser& p);

struct NestedTableStorage;
// What the dictionary keeps of a table's new columns of types: that it uses the types, and
// where its nested table columns' rows would be stored.
void addTypeColumnRows(sqlite3* db, std::int64_t tableId, const std::vector<std::int64_t>& usedTypes,
                       const std::vector<NestedTableStorage>& nested);

// NESTED TABLE c STORE AS name: the storage table Oracle keeps a nested table column's rows in.
struct NestedTableStorage {
    std::string column;
    std::string table;
    std::string returnType = "VALUE";
};
// One clause on the storage of a type column after the column list (NESTED TABLE ... STORE AS,
// VARRAY ... STORE AS LOB, COLUMN ... [NOT] SUBSTITUTABLE); false when none is next.
bool parseTypeColumnStorage(DdlParser& p, const std::vector<ColumnDef>& columns, std::vector<NestedTableStorage>& nested);

} // namespace engine::ddl
