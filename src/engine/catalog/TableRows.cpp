#include "engine/catalog/TableRows.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

using sqlite::SqliteStatement;

std::string tableTablespace(sqlite3* db, std::int64_t tableId) {
    SqliteStatement s(db, "SELECT \"TABLESPACE\" FROM \"SYS.TAB$\" WHERE \"OBJ#\" = ?1");
    s.bind(1, tableId);
    return s.step() ? s.text(0) : std::string();
}

std::vector<ColumnRow> columnsOf(sqlite3* db, std::int64_t objectId) {
    SqliteStatement s(db, "SELECT \"NAME\", \"TYPE_NAME\", \"LENGTH\", \"PRECISION#\", \"SCALE\", \"NULLABLE\", "
                          "\"DEFAULT$\", \"IDENTITY$\", \"VIRTUAL$\" FROM \"SYS.COL$\" WHERE \"OBJ#\" = ?1 ORDER BY \"COL#\"");
    s.bind(1, objectId);
    std::vector<ColumnRow> columns;
    while (s.step()) {
        ColumnRow c;
        c.name = s.text(0);
        c.typeName = s.text(1);
        c.length = s.integer(2);
        if (!s.isNull(3)) c.precision = static_cast<int>(s.integer(3));
        if (!s.isNull(4)) c.scale = static_cast<int>(s.integer(4));
        c.nullable = s.integer(5) != 0;
        c.defaultText = s.text(6);
        c.identity = s.text(7);
        c.isVirtual = !s.isNull(8) && s.integer(8) != 0;
        columns.push_back(std::move(c));
    }
    return columns;
}

std::vector<IndexRow> indexesWithColumns(sqlite3* db, std::int64_t tableId) {
    SqliteStatement s(db, "SELECT i.\"OBJ#\", o.\"NAME\", o.\"SQLITE_NAME\", i.\"UNIQUENESS\" FROM \"SYS.IND$\" i "
                          "JOIN \"SYS.OBJ$\" o ON o.\"OBJ#\" = i.\"OBJ#\" WHERE i.\"BO#\" = ?1 ORDER BY i.\"OBJ#\"");
    s.bind(1, tableId);
    std::vector<IndexRow> indexes;
    while (s.step()) {
        IndexRow i;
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
        indexes.push_back(std::move(i));
    }
    return indexes;
}

} // namespace engine::catalog
