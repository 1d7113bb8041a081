// CREATE INDEX and DROP INDEX, and the index objects that keys create for themselves.
#pragma once

#include "engine/ddl/DdlStatement.h"
#include "engine/ddl/TableModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ddl {

struct IndexSpec {
    std::string name;
    bool unique = false;
    std::vector<std::string> columns;
    std::vector<bool> descending;
    std::string tablespace;
};

// Creates the index object (OBJ$, IND$, ICOL$) and its SQLite index. ORA-00955 when the name is
// used, ORA-01452 for a unique index over duplicate keys. The caller rebuilds enforcement.
std::int64_t createIndexObject(DdlStatement& statement, const TableModel& table, std::int64_t ownerId,
                               const IndexSpec& spec, int offset);
void dropIndexObject(DdlStatement& statement, std::int64_t indexId);

// The index over exactly these columns, in this order, if the table has one.
const IndexDef* indexOnColumns(const TableModel& table, const std::vector<std::string>& columns);

// True when some key of the table has duplicate values (rows with all key columns NULL never collide).
bool hasDuplicateKeys(sqlite3* db, const std::string& sqliteName, const std::vector<std::string>& columns);

void createIndex(DdlStatement& statement, bool unique);   // after CREATE [UNIQUE] INDEX
void dropIndex(DdlStatement& statement);                   // after DROP INDEX

} // namespace engine::ddl
