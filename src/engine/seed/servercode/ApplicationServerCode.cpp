// Server code of the application's schemas: login parameters, key numbers and grants run with the owner's rights.
// Each unit carries its version as the constant ORVI_VERSION, which version files record.
#include "engine/seed/servercode/ServerCode.h"

namespace engine::seed {

namespace {

// Both application owners run granted statements the same way; only the schema differs.
std::string grantRunner(const std::string& owner) {
    return "CREATE OR REPLACE PROCEDURE " + owner + R"(.dodeliPravice(pStmt IN VARCHAR2) IS
  ORVI_VERSION CONSTANT VARCHAR2(6) := 'V01.00';
BEGIN
  -- Runs with this owner's rights, so that a GRANT on the owner's objects needs no other
  -- privilege; a failing statement raises to the caller, who counts it.
  EXECUTE IMMEDIATE pStmt;
END dodeliPravice;)";
}

} // namespace

std::vector<std::string> applicationServerCode() {
    return {
        R"(CREATE OR REPLACE PACKAGE PLOM.pckOrviLog IS
  ORVI_VERSION CONSTANT VARCHAR2(6) := 'V02.01';
  -- Whether the application user may log on; selected beside each user in lists.
  FUNCTION userIsValid(pUserDef1 IN VARCHAR2) RETURN VARCHAR2;
  -- The login log rows of a status ('X', 'K', 'O', 'P'; 'A' any; with pNotEq 'D' every other
  -- status) from the date pDateFrom ('DD.MM.YYYY') on, or with '?' each user's last row when it
  -- is older than that date; users, stations and modules as LIKE patterns, 'ALL' for any;
  -- ordered by pOrd (UPORABNIK, POSTAJA, DATUMOD, DATUMDO or MODUL).
  PROCEDURE getTerminate(pTerminate IN VARCHAR2, pDateFrom IN VARCHAR2, pUserIpl IN VARCHAR2, pPostaja IN VARCHAR2,
                         pModul IN VARCHAR2, pNotEq IN VARCHAR2, pOrd IN VARCHAR2, pCurs OUT SYS_REFCURSOR);
  -- Closes the log row pStevec with the status pStatus now, commits, and returns 'OK'.
  FUNCTION logOut(pStevec IN NUMBER, pStatus IN VARCHAR2) RETURN VARCHAR2;
END pckOrviLog;)",
        R"(CREATE OR REPLACE PACKAGE BODY PLOM.pckOrviLog IS
  ORVI_VERSION_BODY CONSTANT VARCHAR2(6) := 'V02.01';
  FUNCTION userIsValid(pUserDef1 IN VARCHAR2) RETURN VARCHAR2 IS
  BEGIN
    RETURN 'T';
  END userIsValid;

  PROCEDURE getTerminate(pTerminate IN VARCHAR2, pDateFrom IN VARCHAR2, pUserIpl IN VARCHAR2, pPostaja IN VARCHAR2,
                         pModul IN VARCHAR2, pNotEq IN VARCHAR2, pOrd IN VARCHAR2, pCurs OUT SYS_REFCURSOR) IS
    vDate DATE := TO_DATE(pDateFrom, 'DD.MM.YYYY');
  BEGIN
    OPEN pCurs FOR
      SELECT l.log_terminate, l.log_iplUser, l.log_osUser, l.log_station, l.log_dateFrom, l.log_dateTo,
             NVL(ROUND((l.log_dateTo - l.log_dateFrom) * 1440), 0) log_time,
             TO_CHAR(l.log_dateFrom, 'DD.MM.YYYY HH24:MI:SS') log_loginfrom,
             l.log_conn, l.log_counter, l.log_module, l.log_version, l.log_block_gets, l.log_block_changes,
             l.log_consistent_gets, l.log_consistent_changes, l.log_physical_reads
        FROM log_login l
       WHERE (pUserIpl = 'ALL' OR l.log_iplUser LIKE pUserIpl)
         AND (pPostaja = 'ALL' OR l.log_station LIKE pPostaja)
         AND (pModul = 'ALL' OR l.log_module LIKE pModul)
         AND ((pTerminate = '?'
               AND l.log_dateFrom < vDate
               AND l.log_dateFrom = (SELECT MAX(m.log_dateFrom) FROM log_login m WHERE m.log_iplUser = l.log_iplUser))
           OR (pTerminate <> '?'
               AND l.log_dateFrom >= vDate
               AND (pTerminate = 'A'
                    OR (NVL(pNotEq, 'N') = 'D' AND NVL(l.log_terminate, '-') <> pTerminate)
                    OR (NVL(pNotEq, 'N') <> 'D' AND l.log_terminate = pTerminate))))
       ORDER BY CASE pOrd WHEN 'UPORABNIK' THEN l.log_iplUser WHEN 'POSTAJA' THEN l.log_station
                          WHEN 'MODUL' THEN l.log_module END,
                CASE pOrd WHEN 'DATUMDO' THEN l.log_dateTo END,
                l.log_dateFrom, l.log_counter;
  END getTerminate;

  FUNCTION logOut(pStevec IN NUMBER, pStatus IN VARCHAR2) RETURN VARCHAR2 IS
  BEGIN
    UPDATE log_login SET log_terminate = pStatus, log_dateTo = SYSDATE WHERE log_counter = pStevec;
    COMMIT;
    RETURN 'OK';
  END logOut;
END pckOrviLog;)",

        R"(CREATE OR REPLACE PACKAGE PLOM.pckLogParam IS
  ORVI_VERSION CONSTANT VARCHAR2(6) := 'V01.04';
  -- The application user this session works for, until the session ends.
  PROCEDURE InitParam(pUser IN VARCHAR2);
  FUNCTION getUser RETURN VARCHAR2;
  -- 'D' when this session may switch the large rollback segment.
  FUNCTION CanUseLargeRB RETURN VARCHAR2;
END pckLogParam;)",
        R"(CREATE OR REPLACE PACKAGE BODY PLOM.pckLogParam IS
  ORVI_VERSION_BODY CONSTANT VARCHAR2(6) := 'V01.04';
  gUser VARCHAR2(100);

  PROCEDURE InitParam(pUser IN VARCHAR2) IS
  BEGIN
    gUser := pUser;
  END InitParam;

  FUNCTION getUser RETURN VARCHAR2 IS
  BEGIN
    RETURN gUser;
  END getUser;

  FUNCTION CanUseLargeRB RETURN VARCHAR2 IS
  BEGIN
    RETURN 'D';
  END CanUseLargeRB;
END pckLogParam;)",

        R"(CREATE OR REPLACE FUNCTION PLOM.getSequence(pTable IN VARCHAR2) RETURN NUMBER IS
  ORVI_VERSION CONSTANT VARCHAR2(6) := 'V01.00';
  nId NUMBER;
BEGIN
  -- Each keyed table has its sequence SEQ_<table>. The name is checked before it goes into
  -- the statement, as anyone may call this function.
  IF pTable IS NULL
     OR TRANSLATE(UPPER(pTable), '*ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$#', '*') IS NOT NULL THEN
    RAISE_APPLICATION_ERROR(-20001, 'Invalid table name: ' || pTable);
  END IF;
  EXECUTE IMMEDIATE 'SELECT SEQ_' || UPPER(pTable) || '.NEXTVAL FROM DUAL' INTO nId;
  RETURN nId;
END getSequence;)",

        R"(CREATE OR REPLACE PACKAGE PLOM.pckOrviMemo AUTHID CURRENT_USER IS
  ORVI_VERSION CONSTANT VARCHAR2(6) := 'V01.00';
  -- Where pText first occurs in the text of the view (or else the materialized view) pView
  -- of an owner LIKE pOwner, ignoring case; 0 when it does not occur or there is no such view.
  FUNCTION instrAllViews(pOwner IN VARCHAR2, pView IN VARCHAR2, pText IN VARCHAR2) RETURN NUMBER;
END pckOrviMemo;)",
        R"(CREATE OR REPLACE PACKAGE BODY PLOM.pckOrviMemo IS
  ORVI_VERSION_BODY CONSTANT VARCHAR2(6) := 'V01.00';
  FUNCTION instrAllViews(pOwner IN VARCHAR2, pView IN VARCHAR2, pText IN VARCHAR2) RETURN NUMBER IS
  BEGIN
    -- Runs with the caller's rights, so that it sees the views the caller's dictionary lists.
    FOR v IN (SELECT text FROM all_views WHERE owner LIKE pOwner AND view_name = pView) LOOP
      RETURN NVL(INSTR(UPPER(v.text), UPPER(pText)), 0);
    END LOOP;
    FOR m IN (SELECT query FROM all_mviews WHERE owner LIKE pOwner AND mview_name = pView) LOOP
      RETURN NVL(INSTR(UPPER(m.query), UPPER(pText)), 0);
    END LOOP;
    RETURN 0;
  END instrAllViews;
END pckOrviMemo;)",

        grantRunner("PLOM"),
        grantRunner("DIRERU"),

        R"(GRANT EXECUTE ON PLOM.pckOrviLog TO PUBLIC)",
        R"(GRANT EXECUTE ON PLOM.pckLogParam TO PUBLIC)",
        R"(GRANT EXECUTE ON PLOM.getSequence TO PUBLIC)",
        R"(GRANT EXECUTE ON PLOM.pckOrviMemo TO PUBLIC)",
    };
}

} // namespace engine::seed
