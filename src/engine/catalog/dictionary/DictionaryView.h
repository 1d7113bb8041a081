// How a dictionary view is written down: its Oracle columns as a declaration list and its
// query over the base tables. The installer turns these into SQLite views and catalog rows.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::catalog {

// One view owned by SYS. `columns` reads like the column list of CREATE TABLE
// ("OWNER VARCHAR2(128) NOT NULL, CREATED DATE, ..."); `query` is SQLite SQL whose select list
// gives exactly these columns, in this order.
struct DictionaryView {
    const char* name;
    const char* columns;
    const char* query;
    bool publicSelect;   // granted to PUBLIC (ALL_, USER_ and the session views); DBA_ and V$ are not
};

// The DBA_, ALL_ and USER_ views of one kind written once. The query's select list gives a
// user number first (the owner that USER_ filters on with ORA_UID()), then `columns`.
// USER_ leaves out the columns named in `userOmits` (comma-separated).
struct ViewFamily {
    const char* suffix;          // "TABLES" gives DBA_TABLES, ALL_TABLES, USER_TABLES
    const char* columns;
    const char* query;
    const char* userOmits;
    bool withAll = true;
    bool withUser = true;
};

// The views of one source file.
struct DictionarySet {
    std::span<const ViewFamily> families;
    std::span<const DictionaryView> views;
};

// A column as the catalog records it (COL$).
struct ColumnDeclaration {
    std::string name;
    std::string typeName;    // VARCHAR2, NUMBER, DATE, LONG, CHAR, CLOB
    int length = 0;          // DATA_LENGTH
    int precision = 0;       // 0 when none
    int scale = 0;
    bool nullable = true;
};

// Parses a declaration list. Throws ORA-00600 on a malformed declaration (a fault in our own text).
std::vector<ColumnDeclaration> parseColumnDeclarations(std::string_view declarations);

} // namespace engine::catalog
