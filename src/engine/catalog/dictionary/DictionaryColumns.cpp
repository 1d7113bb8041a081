// Dictionary views of the columns of tables and views, and of their comments.
#include "engine/catalog/dictionary/DictionarySets.h"

namespace engine::catalog {

namespace {

constexpr ViewFamily kFamilies[] = {
    {.suffix = "TAB_COLUMNS",
     .columns = R"(OWNER VARCHAR2(128) NOT NULL, TABLE_NAME VARCHAR2(128) NOT NULL, COLUMN_NAME VARCHAR2(128) NOT NULL,
        DATA_TYPE VARCHAR2(128), DATA_TYPE_MOD VARCHAR2(3), DATA_TYPE_OWNER VARCHAR2(128), DATA_LENGTH NUMBER NOT NULL,
        DATA_PRECISION NUMBER, DATA_SCALE NUMBER, NULLABLE VARCHAR2(1), COLUMN_ID NUMBER, DEFAULT_LENGTH NUMBER,
        DATA_DEFAULT LONG, NUM_DISTINCT NUMBER, DENSITY NUMBER, NUM_NULLS NUMBER, NUM_BUCKETS NUMBER,
        LAST_ANALYZED DATE, SAMPLE_SIZE NUMBER, CHARACTER_SET_NAME VARCHAR2(44), CHAR_COL_DECL_LENGTH NUMBER,
        GLOBAL_STATS VARCHAR2(3), USER_STATS VARCHAR2(3), AVG_COL_LEN NUMBER, CHAR_LENGTH NUMBER, CHAR_USED VARCHAR2(1))",
     .query = R"(
SELECT o."OWNER#", o."OWNER", o."NAME", c."NAME", c."TYPE_NAME", NULL, NULL,
       COALESCE(c."LENGTH", CASE c."TYPE_NAME" WHEN 'NUMBER' THEN 22 WHEN 'DATE' THEN 7 ELSE 0 END),
       c."PRECISION#", c."SCALE", CASE c."NULLABLE" WHEN 0 THEN 'N' ELSE 'Y' END, c."COL#",
       length(c."DEFAULT$"), c."DEFAULT$", NULL, NULL, NULL, NULL, NULL, NULL,
       CASE WHEN c."TYPE_NAME" IN ('VARCHAR2', 'VARCHAR', 'CHAR', 'LONG', 'CLOB') THEN 'CHAR_CS' END,
       CASE WHEN c."TYPE_NAME" IN ('VARCHAR2', 'VARCHAR', 'CHAR') THEN c."LENGTH" END,
       'NO', 'NO', NULL,
       CASE WHEN c."TYPE_NAME" IN ('VARCHAR2', 'VARCHAR', 'CHAR') THEN c."LENGTH" ELSE 0 END,
       CASE WHEN c."TYPE_NAME" IN ('VARCHAR2', 'VARCHAR', 'CHAR') THEN 'B' END
FROM "SYS.INT$OBJ" o JOIN "SYS.COL$" c ON c."OBJ#" = o."OBJ#"
WHERE o."TYPE#" IN (2, 4))",
     .userOmits = "OWNER"},
    // One row per column, with a null comment where none was given: the tool joins this with TAB_COLUMNS.
    {.suffix = "COL_COMMENTS",
     .columns = R"(OWNER VARCHAR2(128) NOT NULL, TABLE_NAME VARCHAR2(128) NOT NULL, COLUMN_NAME VARCHAR2(128) NOT NULL,
        COMMENTS VARCHAR2(4000), ORIGIN_CON_ID NUMBER)",
     .query = R"(
SELECT o."OWNER#", o."OWNER", o."NAME", c."NAME",
       (SELECT m."COMMENT$" FROM "SYS.COM$" m WHERE m."OBJ#" = c."OBJ#" AND m."COL#" = c."COL#"
        ORDER BY m.rowid DESC LIMIT 1),
       0
FROM "SYS.INT$OBJ" o JOIN "SYS.COL$" c ON c."OBJ#" = o."OBJ#"
WHERE o."TYPE#" IN (2, 4))",
     .userOmits = "OWNER"},
};

} // namespace

DictionarySet columnViews() { return {kFamilies, {}}; }

} // namespace engine::catalog
