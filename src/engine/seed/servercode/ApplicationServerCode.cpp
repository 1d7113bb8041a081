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
END pckOrviLog;)",
        R"(CREATE OR REPLACE PACKAGE BODY PLOM.pckOrviLog IS
  ORVI_VERSION_BODY CONSTANT VARCHAR2(6) := 'V02.01';
  FUNCTION userIsValid(pUserDef1 IN VARCHAR2) RETURN VARCHAR2 IS
  BEGIN
    RETURN 'T';
  END userIsValid;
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
