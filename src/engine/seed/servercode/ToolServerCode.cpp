// Server code of the tool's own schema ORVI_UTIL: the rollback segment switch and the script text filter.
#include "engine/seed/servercode/ServerCode.h"

namespace engine::seed {

std::vector<std::string> toolServerCode() {
    return {
        // Definer's rights count only direct grants, so the switch needs its own.
        R"(GRANT ALTER ROLLBACK SEGMENT TO ORVI_UTIL)",
        R"(CREATE OR REPLACE PROCEDURE ORVI_UTIL.activateLARGERB(pName IN VARCHAR2, pStatus IN VARCHAR2) IS
BEGIN
  IF pStatus IS NULL OR UPPER(pStatus) NOT IN ('ONLINE', 'OFFLINE') THEN
    RAISE_APPLICATION_ERROR(-20001, 'Rollback segment status must be ONLINE or OFFLINE: ' || pStatus);
  END IF;
  -- The name goes into the statement as a quoted identifier: a quote in it would end it.
  IF pName IS NULL OR INSTR(pName, '"') > 0 THEN
    RAISE_APPLICATION_ERROR(-20002, 'Invalid rollback segment name: ' || pName);
  END IF;
  -- The server reports an unknown segment itself.
  EXECUTE IMMEDIATE 'ALTER ROLLBACK SEGMENT "' || UPPER(pName) || '" ' || UPPER(pStatus);
END activateLARGERB;)",

        R"(CREATE OR REPLACE FUNCTION ORVI_UTIL.getMemoFiltExs(pRowid IN ROWID, pFilter IN VARCHAR2) RETURN VARCHAR2 IS
  -- A piece and the end of the piece before it must fit one variable, with a filter of up to
  -- 4000 characters (the most SQL passes).
  cPiece  CONSTANT PLS_INTEGER := 28000;
  vFilter VARCHAR2(4000) := UPPER(pFilter);
  vText   VARCHAR2(32767);
  vTail   VARCHAR2(4000);
  vCursor INTEGER;
  vLength INTEGER;
  vOffset INTEGER := 0;
  vFound  VARCHAR2(1) := 'F';
  vIgnore INTEGER;
BEGIN
  IF pFilter IS NULL THEN
    RETURN 'F';
  END IF;
  -- A LONG column cannot be searched in SQL, so the text is fetched and searched here; most
  -- statements fit one variable.
  BEGIN
    SELECT SCRIPT_CONT INTO vText FROM ORVI_UTIL.ORVI_EXS WHERE ROWID = pRowid;
    IF INSTR(UPPER(vText), vFilter) > 0 THEN
      RETURN 'T';
    END IF;
    RETURN 'F';
  EXCEPTION
    WHEN NO_DATA_FOUND THEN
      RETURN 'F';
    WHEN VALUE_ERROR THEN
      NULL;   -- longer than any variable: read below in pieces
  END;
  -- Each piece is searched together with the end of the piece before it, so that a match
  -- across two pieces is found.
  vCursor := DBMS_SQL.OPEN_CURSOR;
  BEGIN
    DBMS_SQL.PARSE(vCursor, 'SELECT SCRIPT_CONT FROM ORVI_UTIL.ORVI_EXS WHERE ROWID = :r', DBMS_SQL.NATIVE);
    DBMS_SQL.BIND_VARIABLE(vCursor, 'r', pRowid);
    DBMS_SQL.DEFINE_COLUMN_LONG(vCursor, 1);
    vIgnore := DBMS_SQL.EXECUTE(vCursor);
    IF DBMS_SQL.FETCH_ROWS(vCursor) > 0 THEN
      LOOP
        DBMS_SQL.COLUMN_VALUE_LONG(vCursor, 1, cPiece, vOffset, vText, vLength);
        EXIT WHEN vLength = 0;
        vText := vTail || vText;
        IF INSTR(UPPER(vText), vFilter) > 0 THEN
          vFound := 'T';
          EXIT;
        END IF;
        IF LENGTH(vFilter) > 1 THEN
          vTail := SUBSTR(vText, -(LENGTH(vFilter) - 1));
        END IF;
        vOffset := vOffset + vLength;
      END LOOP;
    END IF;
    DBMS_SQL.CLOSE_CURSOR(vCursor);
  EXCEPTION
    WHEN OTHERS THEN
      IF DBMS_SQL.IS_OPEN(vCursor) THEN
        DBMS_SQL.CLOSE_CURSOR(vCursor);
      END IF;
      RAISE;
  END;
  RETURN vFound;
END getMemoFiltExs;)",

        R"(GRANT EXECUTE ON ORVI_UTIL.getMemoFiltExs TO PUBLIC)",
    };
}

} // namespace engine::seed
