// The application's activity log files on the server: the directory they are written to and the
// package that hands them to the log viewer and the server file viewer.
#include "engine/seed/servercode/ServerCode.h"

namespace engine::seed {

// Returns the statements in order: the directory ORVILOG with read for every user, the pckOsnUtil
// spec, then its body, then the public execute grant.
std::vector<std::string> logServerCode() {
    // A call with a new year/month/kind/filter key closes any open file and opens
    // '<KIND>_<year><MM>.LOG', with the kind upper-cased and the month padded, so month '3' gives
    // '03'. A '##' line decides whether it and the lines after it, up to the next '##' line, are
    // kept. Lines before the first head are dropped. When a piece of 31990 characters meets a line
    // of 20, 31990+20+1 reaches 32000, so that line waits in gPending and opens the next piece.
    // After the last piece, the next call returns END and closes the file.
    return {
        R"(CREATE OR REPLACE DIRECTORY ORVILOG AS 'C:\ORVILOG')",
        R"(GRANT READ ON DIRECTORY ORVILOG TO PUBLIC)",

        R"(CREATE OR REPLACE PACKAGE PLOM.pckOsnUtil IS
  ORVI_VERSION CONSTANT VARCHAR2(6) := 'V01.00';
  -- The activity log of one month and kind (the file <kind>_<YYYYMM>.LOG in ORVILOG), in pieces
  -- of whole lines under 32000 characters, one piece per call; 'END' once it has all been
  -- returned, 'NOK' when the file cannot be read. Only entries whose head line contains pFilter
  -- are returned. The duration is not used. Other arguments than the last call's start anew.
  FUNCTION ORVI_showLog(pYear IN VARCHAR2, pMonth IN VARCHAR2, pKind IN VARCHAR2, pFilter IN VARCHAR2,
                        pDuration IN NUMBER) RETURN VARCHAR2;
  -- The directory object of the log files.
  FUNCTION getPot RETURN VARCHAR2;
END pckOsnUtil;)",
        R"(CREATE OR REPLACE PACKAGE BODY PLOM.pckOsnUtil IS
  ORVI_VERSION_BODY CONSTANT VARCHAR2(6) := 'V01.00';
  cPieceSize CONSTANT PLS_INTEGER := 32000;
  gFile    UTL_FILE.FILE_TYPE;
  gKey     VARCHAR2(4000);
  gFilter  VARCHAR2(4000);
  gKeep    BOOLEAN := FALSE;
  gDone    BOOLEAN := FALSE;   -- the last piece has been returned; 'END' comes next
  gPending VARCHAR2(32767);

  PROCEDURE closeLog IS
  BEGIN
    IF UTL_FILE.IS_OPEN(gFile) THEN
      UTL_FILE.FCLOSE(gFile);
    END IF;
    gKey := NULL;
    gPending := NULL;
    gDone := FALSE;
  END closeLog;

  FUNCTION getPot RETURN VARCHAR2 IS
  BEGIN
    RETURN 'ORVILOG';
  END getPot;

  FUNCTION ORVI_showLog(pYear IN VARCHAR2, pMonth IN VARCHAR2, pKind IN VARCHAR2, pFilter IN VARCHAR2,
                        pDuration IN NUMBER) RETURN VARCHAR2 IS
    vKey   VARCHAR2(4000) := pYear || '/' || pMonth || '/' || pKind || '/' || pFilter;
    vPiece VARCHAR2(32767);
    vLine  VARCHAR2(32767);
  BEGIN
    IF gKey IS NULL OR gKey <> vKey THEN
      closeLog;
      BEGIN
        gFile := UTL_FILE.FOPEN(getPot, UPPER(pKind) || '_' || pYear || LPAD(pMonth, 2, '0') || '.LOG', 'R', 32767);
      EXCEPTION
        WHEN OTHERS THEN
          RETURN 'NOK';
      END;
      gKey := vKey;
      gFilter := pFilter;
      gKeep := FALSE;
    ELSIF gDone THEN
      closeLog;
      RETURN 'END';
    END IF;
    IF gPending IS NOT NULL THEN
      vPiece := gPending;
      gPending := NULL;
    END IF;
    LOOP
      BEGIN
        UTL_FILE.GET_LINE(gFile, vLine);
      EXCEPTION
        WHEN NO_DATA_FOUND THEN
          IF vPiece IS NULL THEN
            closeLog;
            RETURN 'END';
          END IF;
          UTL_FILE.FCLOSE(gFile);
          gDone := TRUE;
          RETURN vPiece;
      END;
      IF SUBSTR(vLine, 1, 2) = '##' THEN
        gKeep := gFilter IS NULL OR INSTR(vLine, gFilter) > 0;
      END IF;
      IF gKeep THEN
        IF NVL(LENGTH(vPiece), 0) + NVL(LENGTH(vLine), 0) + 1 >= cPieceSize AND vPiece IS NOT NULL THEN
          gPending := vLine || CHR(10);
          RETURN vPiece;
        END IF;
        vPiece := vPiece || vLine || CHR(10);
      END IF;
    END LOOP;
  END ORVI_showLog;
END pckOsnUtil;)",
        R"(GRANT EXECUTE ON PLOM.pckOsnUtil TO PUBLIC)",
    };
}

} // namespace engine::seed
