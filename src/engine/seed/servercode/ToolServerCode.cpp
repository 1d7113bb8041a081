// Server code of the tool's own schema ORVI_UTIL: the rollback segment switch, the script text filter and the
// refresh block's pipe procedures.
#include "engine/seed/servercode/ServerCode.h"

namespace engine::seed {

// Returns the tool's statements, with each grant placed before the code that needs it or after the
// unit it grants. activateLARGERB accepts ONLINE or OFFLINE in any case, raising -20001 otherwise,
// and raises -20002 for a null name or one holding a double quote. It upper-cases both, so
// ('rbs_big','online') runs ALTER ROLLBACK SEGMENT "RBS_BIG" ONLINE. getMemoFiltExs compares in
// upper case and returns 'F' for a null filter or a missing row. A text too long for one variable
// is read in 28000-character pieces, each prefixed by the last LENGTH(filter)-1 characters
// searched: with filter 'ABC', a piece ending 'xA' and one starting 'BCy' join to 'xABCy'.
std::vector<std::string> toolServerCode() {
    // sendtoPipe packs one text item and raises -20003 for any nonzero send status. readPipe sets
    // pText to NULL first, then tries to create the pipe with a size of 20000 and ignores any
    // failure. A receive status of 1 returns with pText still NULL, and any other nonzero status
    // raises -20004. The public grants and synonyms let every user call both procedures without
    // naming ORVI_UTIL.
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

        // The refresh block's pipe is private to the connected user, so both run with the caller's rights.
        R"(CREATE OR REPLACE PROCEDURE ORVI_UTIL.sendtoPipe(pPipe IN VARCHAR2, pText IN VARCHAR2) AUTHID CURRENT_USER IS
  rt INTEGER;
BEGIN
  DBMS_PIPE.RESET_BUFFER;
  DBMS_PIPE.PACK_MESSAGE(pText);
  -- A full pipe makes the sender wait until the reader has taken messages.
  rt := DBMS_PIPE.SEND_MESSAGE(pPipe);
  IF rt <> 0 THEN
    RAISE_APPLICATION_ERROR(-20003, 'Message not sent on pipe ' || pPipe || ', status ' || rt);
  END IF;
END sendtoPipe;)",
        R"(CREATE OR REPLACE PROCEDURE ORVI_UTIL.readPipe(pPipe IN VARCHAR2, pWait IN NUMBER, pText OUT VARCHAR2)
  AUTHID CURRENT_USER IS
  rt INTEGER;
BEGIN
  pText := NULL;
  -- The reader may come before the sender has created its private pipe: a pipe the wait left
  -- behind would then be public, and the sender's private CREATE_PIPE would be refused.
  BEGIN
    rt := DBMS_PIPE.CREATE_PIPE(pPipe, 20000);
  EXCEPTION
    WHEN OTHERS THEN
      NULL;  -- a public pipe of that name, or another user's: the receive below tells which
  END;
  rt := DBMS_PIPE.RECEIVE_MESSAGE(pPipe, pWait);
  IF rt = 1 THEN
    RETURN;
  ELSIF rt <> 0 THEN
    RAISE_APPLICATION_ERROR(-20004, 'Message not received on pipe ' || pPipe || ', status ' || rt);
  END IF;
  -- The opening message of a run carries no item.
  IF DBMS_PIPE.NEXT_ITEM_TYPE <> 0 THEN
    DBMS_PIPE.UNPACK_MESSAGE(pText);
  END IF;
END readPipe;)",
        R"(GRANT EXECUTE ON ORVI_UTIL.sendtoPipe TO PUBLIC)",
        R"(GRANT EXECUTE ON ORVI_UTIL.readPipe TO PUBLIC)",
        R"(CREATE PUBLIC SYNONYM sendtoPipe FOR ORVI_UTIL.sendtoPipe)",
        R"(CREATE PUBLIC SYNONYM readPipe FOR ORVI_UTIL.readPipe)",
    };
}

} // namespace engine::seed
