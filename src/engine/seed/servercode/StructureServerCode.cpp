// The tool's structure package ORVI_UTIL.PCKSTRUKTURE: a schema's structure as text lines, prepared whole and read one line per call.
#include "engine/seed/servercode/ServerCode.h"

namespace engine::seed {

// Returns the spec, the body and the public grant. GETALLSTRUCTURE empties the lines, sets reading
// back to the first, and builds every line in one UNION ALL query ordered by kind, name, part and
// then sequence. A table's parts are 0 header, 1 columns by column_id, 2 '#CON', 3 constraints by
// name, 4 '#IND' and 5 indexes by name. A code unit's text follows its header by line number, with
// CR and LF trimmed. Column examples: VARCHAR2 of 40 characters not nullable gives 'VARCHAR2(40)
// NOT NULL'; NUMBER precision 10 scale 2 gives '(10,2)', scale 0 gives '(10)', and no precision
// with scale 0 gives '(*,0)'.
std::vector<std::string> structureServerCode() {
    // GETFROMTABLE returns line gNext and advances. Past the last line, and before any dump in the
    // session, it returns the text 'NULL', which is why a real 'NULL' line gets its blank.
    // '###END##' goes in at COUNT+1, so it is always the last line read, and a pattern matching
    // nothing yields only that line. A sequence line reads like 'MINVALUE 1 MAXVALUE 999 INCREMENT
    // BY 1 NOCYCLE NOORDER CACHE 20', and a cache size of 0 gives NOCACHE instead.
    return {
        R"(CREATE OR REPLACE PACKAGE ORVI_UTIL.PCKSTRUKTURE IS
  -- Prepares the dump of pUser's objects whose names match the LIKE pattern pName and whose type
  -- is pType (trailing blanks ignored; empty: TABLE, TRIGGER, PROCEDURE, FUNCTION, PACKAGE,
  -- PACKAGE BODY, SEQUENCE and INDEX). Sections come by type, then name: a header line
  -- '###' type '#' name '#', then the body; the dump ends with '###END##'.
  PROCEDURE GETALLSTRUCTURE(pUser IN VARCHAR2, pName IN VARCHAR2, pType IN VARCHAR2);
  -- The next line of the prepared dump; the text NULL after the last one, and again after that.
  FUNCTION GETFROMTABLE RETURN VARCHAR2;
END PCKSTRUKTURE;)",
        R"(CREATE OR REPLACE PACKAGE BODY ORVI_UTIL.PCKSTRUKTURE IS
  -- The prepared lines live in the session's package state: a dump changes no table and leaves
  -- no transaction open.
  TYPE tLines IS TABLE OF VARCHAR2(4000) INDEX BY PLS_INTEGER;
  gLines tLines;
  gNext PLS_INTEGER := 1;

  PROCEDURE GETALLSTRUCTURE(pUser IN VARCHAR2, pName IN VARCHAR2, pType IN VARCHAR2) IS
    vType VARCHAR2(30) := RTRIM(pType);
  BEGIN
    gLines.DELETE;
    gNext := 1;
    -- One statement gives every line in dump order: a section's header (part 0) before its
    -- body; a table's columns, '#CON' and its constraints, '#IND' and its indexes.
    SELECT line BULK COLLECT INTO gLines FROM (
      SELECT o.object_type kind, o.object_name name, 0 part, NULL sortkey, 0 seq,
             '###' || o.object_type || '#' || o.object_name || '#' line
        FROM all_objects o
       WHERE o.owner = pUser AND o.object_name LIKE pName
         AND o.object_type IN ('TABLE', 'TRIGGER', 'PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY', 'SEQUENCE', 'INDEX')
         AND (vType IS NULL OR o.object_type = vType)
      UNION ALL
      SELECT 'TABLE', c.table_name, 1, NULL, c.column_id,
             c.column_name || ' ' || c.data_type ||
             CASE WHEN c.data_type IN ('VARCHAR2', 'NVARCHAR2', 'CHAR', 'NCHAR') THEN '(' || c.char_length || ')'
                  WHEN c.data_type = 'RAW' THEN '(' || c.data_length || ')'
                  WHEN c.data_type = 'NUMBER' AND c.data_precision IS NOT NULL
                    THEN '(' || c.data_precision || DECODE(c.data_scale, 0, NULL, ',' || c.data_scale) || ')'
                  WHEN c.data_type = 'NUMBER' AND c.data_scale = 0 THEN '(*,0)'
             END || DECODE(c.nullable, 'N', ' NOT NULL')
        FROM all_tab_columns c, all_tables t
       WHERE (vType IS NULL OR vType = 'TABLE') AND t.owner = pUser AND t.table_name LIKE pName
         AND c.owner = t.owner AND c.table_name = t.table_name
      UNION ALL
      SELECT 'TABLE', t.table_name, 2, NULL, 0, '#CON'
        FROM all_tables t
       WHERE (vType IS NULL OR vType = 'TABLE') AND t.owner = pUser AND t.table_name LIKE pName
      UNION ALL
      SELECT 'TABLE', k.table_name, 3, k.constraint_name, 0,
             k.constraint_name || ' ' ||
             DECODE(k.constraint_type, 'P', 'PRIMARY KEY', 'U', 'UNIQUE', 'R', 'FOREIGN KEY', 'C', 'CHECK',
                    k.constraint_type) ||
             NVL2(kc.cols, ' (' || kc.cols || ')', NULL) ||
             NVL2(k.r_constraint_name, ' REFERENCES ' || k.r_constraint_name, NULL) ||
             DECODE(k.status, 'DISABLED', ' DISABLED')
        FROM all_constraints k, all_tables t,
             (SELECT owner, constraint_name,
                     LISTAGG(column_name, ',') WITHIN GROUP (ORDER BY position, column_name) cols
                FROM all_cons_columns WHERE owner = pUser GROUP BY owner, constraint_name) kc
       WHERE (vType IS NULL OR vType = 'TABLE') AND t.owner = pUser AND t.table_name LIKE pName
         AND k.owner = t.owner AND k.table_name = t.table_name
         AND kc.owner(+) = k.owner AND kc.constraint_name(+) = k.constraint_name
      UNION ALL
      SELECT 'TABLE', t.table_name, 4, NULL, 0, '#IND'
        FROM all_tables t
       WHERE (vType IS NULL OR vType = 'TABLE') AND t.owner = pUser AND t.table_name LIKE pName
      UNION ALL
      SELECT 'TABLE', i.table_name, 5, i.index_name, 0,
             i.index_name || ' ' || ic.cols || DECODE(i.uniqueness, 'UNIQUE', ' UNIQUE')
        FROM all_indexes i, all_tables t,
             (SELECT index_owner, index_name,
                     LISTAGG(column_name, ',') WITHIN GROUP (ORDER BY column_position) cols
                FROM all_ind_columns WHERE index_owner = pUser GROUP BY index_owner, index_name) ic
       WHERE (vType IS NULL OR vType = 'TABLE') AND t.owner = pUser AND t.table_name LIKE pName
         AND i.table_owner = t.owner AND i.table_name = t.table_name
         AND ic.index_owner(+) = i.owner AND ic.index_name(+) = i.index_name
      UNION ALL
      SELECT s.type, s.name, 1, NULL, s.line, RTRIM(s.text, CHR(13) || CHR(10))
        FROM all_source s
       WHERE s.owner = pUser AND s.name LIKE pName
         AND s.type IN ('TRIGGER', 'PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY')
         AND (vType IS NULL OR s.type = vType)
      UNION ALL
      SELECT 'SEQUENCE', q.sequence_name, 1, NULL, 0,
             'MINVALUE ' || q.min_value || ' MAXVALUE ' || q.max_value || ' INCREMENT BY ' || q.increment_by ||
             DECODE(q.cycle_flag, 'Y', ' CYCLE', ' NOCYCLE') || DECODE(q.order_flag, 'Y', ' ORDER', ' NOORDER') ||
             DECODE(q.cache_size, 0, ' NOCACHE', ' CACHE ' || q.cache_size)
        FROM all_sequences q
       WHERE (vType IS NULL OR vType = 'SEQUENCE') AND q.sequence_owner = pUser AND q.sequence_name LIKE pName
      UNION ALL
      SELECT 'INDEX', i.index_name, 1, NULL, 0,
             'ON ' || i.table_name || ' (' || ic.cols || ') ' || i.uniqueness
        FROM all_indexes i,
             (SELECT index_owner, index_name,
                     LISTAGG(column_name, ',') WITHIN GROUP (ORDER BY column_position) cols
                FROM all_ind_columns WHERE index_owner = pUser GROUP BY index_owner, index_name) ic
       WHERE (vType IS NULL OR vType = 'INDEX') AND i.owner = pUser AND i.index_name LIKE pName
         AND ic.index_owner(+) = i.owner AND ic.index_name(+) = i.index_name
    ) ORDER BY kind, name, part, sortkey, seq;
    -- The caller reads until the text NULL: a line that reads so gets a trailing blank.
    FOR i IN 1 .. gLines.COUNT LOOP
      IF gLines(i) = 'NULL' THEN
        gLines(i) := 'NULL ';
      END IF;
    END LOOP;
    gLines(gLines.COUNT + 1) := '###END##';
  END GETALLSTRUCTURE;

  FUNCTION GETFROMTABLE RETURN VARCHAR2 IS
  BEGIN
    IF gNext > gLines.COUNT THEN
      RETURN 'NULL';
    END IF;
    gNext := gNext + 1;
    RETURN gLines(gNext - 1);
  END GETFROMTABLE;
END PCKSTRUKTURE;)",
        R"(GRANT EXECUTE ON ORVI_UTIL.PCKSTRUKTURE TO PUBLIC)",
    };
}

} // namespace engine::seed
