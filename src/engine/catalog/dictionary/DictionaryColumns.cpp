// Dictionary views of the columns of tables and views, and of their comments.
#include "engine/catalog/dictionary/DictionarySets.h"

namespace engine::catalog {

namespace {

// TAB_COLS is TAB_COLUMNS with the columns' internal details after them.
#define KV_TAB_COLUMNS_COLUMNS \
    "OWNER VARCHAR2(128) NOT NULL, TABLE_NAME VARCHAR2(128) NOT NULL, COLUMN_NAME VARCHAR2(128) NOT NULL,\n" \
    "        DATA_TYPE VARCHAR2(128), DATA_TYPE_MOD VARCHAR2(3), DATA_TYPE_OWNER VARCHAR2(128), DATA_LENGTH NUMBER NOT NULL,\n" \
    "        DATA_PRECISION NUMBER, DATA_SCALE NUMBER, NULLABLE VARCHAR2(1), COLUMN_ID NUMBER, DEFAULT_LENGTH NUMBER,\n" \
    "        DATA_DEFAULT LONG, NUM_DISTINCT NUMBER, DENSITY NUMBER, NUM_NULLS NUMBER, NUM_BUCKETS NUMBER,\n" \
    "        LAST_ANALYZED DATE, SAMPLE_SIZE NUMBER, CHARACTER_SET_NAME VARCHAR2(44), CHAR_COL_DECL_LENGTH NUMBER,\n" \
    "        GLOBAL_STATS VARCHAR2(3), USER_STATS VARCHAR2(3), AVG_COL_LEN NUMBER, CHAR_LENGTH NUMBER, CHAR_USED VARCHAR2(1)"
#define KV_TAB_COLUMNS_SELECT \
    "\n" \
    "SELECT o.\"OWNER#\", o.\"OWNER\", o.\"NAME\", c.\"NAME\",\n" \
    "       CASE WHEN instr(c.\"TYPE_NAME\", '.') > 0 THEN substr(c.\"TYPE_NAME\", instr(c.\"TYPE_NAME\", '.') + 1)\n" \
    "            ELSE c.\"TYPE_NAME\" END, NULL,\n" \
    "       CASE WHEN instr(c.\"TYPE_NAME\", '.') > 0 THEN substr(c.\"TYPE_NAME\", 1, instr(c.\"TYPE_NAME\", '.') - 1) END,\n" \
    "       COALESCE(c.\"LENGTH\", CASE c.\"TYPE_NAME\" WHEN 'NUMBER' THEN 22 WHEN 'DATE' THEN 7 ELSE 0 END),\n" \
    "       c.\"PRECISION#\", c.\"SCALE\", CASE c.\"NULLABLE\" WHEN 0 THEN 'N' ELSE 'Y' END, c.\"COL#\",\n" \
    "       length(c.\"DEFAULT$\"), c.\"DEFAULT$\", NULL, NULL, NULL, NULL, NULL, NULL,\n" \
    "       CASE WHEN c.\"TYPE_NAME\" IN ('VARCHAR2', 'VARCHAR', 'CHAR', 'LONG', 'CLOB') THEN 'CHAR_CS' END,\n" \
    "       CASE WHEN c.\"TYPE_NAME\" IN ('VARCHAR2', 'VARCHAR', 'CHAR') THEN c.\"LENGTH\" END,\n" \
    "       'NO', 'NO', NULL,\n" \
    "       CASE WHEN c.\"TYPE_NAME\" IN ('VARCHAR2', 'VARCHAR', 'CHAR') THEN c.\"LENGTH\" ELSE 0 END,\n" \
    "       CASE WHEN c.\"TYPE_NAME\" IN ('VARCHAR2', 'VARCHAR', 'CHAR') THEN 'B' END"
#define KV_TAB_COLUMNS_FROM \
    "\n" \
    "FROM \"SYS.INT$OBJ\" o JOIN \"SYS.COL$\" c ON c.\"OBJ#\" = o.\"OBJ#\"\n" \
    "WHERE o.\"TYPE#\" IN (2, 4)"

constexpr ViewFamily kFamilies[] = {
    {.suffix = "TAB_COLUMNS",
     .columns = KV_TAB_COLUMNS_COLUMNS,
     .query = KV_TAB_COLUMNS_SELECT KV_TAB_COLUMNS_FROM,
     .userOmits = "OWNER"},
    // a virtual column keeps no value in the row: it has no segment column
    {.suffix = "TAB_COLS",
     .columns = KV_TAB_COLUMNS_COLUMNS R"(, HIDDEN_COLUMN VARCHAR2(3), VIRTUAL_COLUMN VARCHAR2(3),
        SEGMENT_COLUMN_ID NUMBER, INTERNAL_COLUMN_ID NUMBER NOT NULL, QUALIFIED_COL_NAME VARCHAR2(4000))",
     .query = KV_TAB_COLUMNS_SELECT R"(, 'NO', CASE WHEN c."VIRTUAL$" = 1 THEN 'YES' ELSE 'NO' END,
       CASE WHEN c."VIRTUAL$" = 1 THEN NULL
            ELSE (SELECT COUNT(*) FROM "SYS.COL$" s WHERE s."OBJ#" = c."OBJ#" AND s."COL#" <= c."COL#"
                  AND s."VIRTUAL$" IS NOT 1) END,
       c."COL#", c."NAME")" KV_TAB_COLUMNS_FROM,
     .userOmits = "OWNER"},
    {.suffix = "TAB_IDENTITY_COLS",
     .columns = R"(OWNER VARCHAR2(128) NOT NULL, TABLE_NAME VARCHAR2(128) NOT NULL, COLUMN_NAME VARCHAR2(128) NOT NULL,
        GENERATION_TYPE VARCHAR2(10), SEQUENCE_NAME VARCHAR2(128) NOT NULL, IDENTITY_OPTIONS VARCHAR2(298))",
     .query = R"(
SELECT o."OWNER#", o."OWNER", o."NAME", c."NAME",
       CASE c."IDENTITY$" WHEN 'ALWAYS' THEN 'ALWAYS' ELSE 'BY DEFAULT' END, s."NAME",
       'INCREMENT BY: ' || q."INCREMENT$" || ', MAX_VALUE: ' ||
       CASE WHEN q."MAXVALUE" >= 9.99e27 THEN '9999999999999999999999999999' ELSE printf('%.0f', q."MAXVALUE") END ||
       ', MIN_VALUE: ' ||
       CASE WHEN q."MINVALUE" <= -9.99e26 THEN '-999999999999999999999999999' ELSE printf('%.0f', q."MINVALUE") END ||
       ', CYCLE_FLAG: ' || CASE q."CYCLE#" WHEN 0 THEN 'N' ELSE 'Y' END ||
       ', CACHE_SIZE: ' || q."CACHE" || ', ORDER_FLAG: N'
FROM "SYS.INT$OBJ" o JOIN "SYS.COL$" c ON c."OBJ#" = o."OBJ#"
JOIN "SYS.INT$OBJ" s ON s."OWNER#" = o."OWNER#" AND s."NAME" = 'ISEQ$$_' || o."OBJ#" AND s."TYPE#" = 6
LEFT JOIN "SYS.SEQ$" q ON q."OBJ#" = s."OBJ#"
WHERE o."TYPE#" = 2 AND c."IDENTITY$" IS NOT NULL)",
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

#undef KV_TAB_COLUMNS_COLUMNS
#undef KV_TAB_COLUMNS_SELECT
#undef KV_TAB_COLUMNS_FROM

DictionarySet columnViews() { return {kFamilies, {}}; }

} // namespace engine::catalog
