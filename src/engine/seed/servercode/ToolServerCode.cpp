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
  vCont VARCHAR2(32767);
BEGIN
  -- A LONG column cannot be searched in SQL, so the text is fetched and searched here.
  SELECT SCRIPT_CONT INTO vCont FROM ORVI_UTIL.ORVI_EXS WHERE ROWID = pRowid;
  IF INSTR(UPPER(vCont), UPPER(pFilter)) > 0 THEN
    RETURN 'T';
  END IF;
  RETURN 'F';
EXCEPTION
  WHEN NO_DATA_FOUND THEN
    RETURN 'F';
END getMemoFiltExs;)",

        R"(GRANT EXECUTE ON ORVI_UTIL.getMemoFiltExs TO PUBLIC)",
    };
}

} // namespace engine::seed
