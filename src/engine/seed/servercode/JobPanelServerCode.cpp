// The jobs the tool's job panels start: the cube fill of the application's data warehouse, the
// monitor that warns of full tablespaces, and the daily count of the watched tables' rows.
#include "engine/seed/servercode/ServerCode.h"

namespace engine::seed {

std::vector<std::string> jobPanelServerCode() {
    return {
        // The fill records its process and every step in the warehouse's history through TARVEL
        // and tells its progress on the pipe the cube panel reads. A stop asked for in the process
        // record is obeyed between steps.
        R"(CREATE OR REPLACE PROCEDURE PLOM.FILL_ETL_MDW(pPodjetje IN VARCHAR2, pVse IN VARCHAR2) IS
  -- The history is reached by dynamic statements, so that the procedure compiles while the
  -- warehouse is unreachable and fails only when it runs.
  cSteps   CONSTANT PLS_INTEGER := 3;
  nProces  NUMBER;
  nZgod    NUMBER;
  cUstavi  VARCHAR2(1);
  cKorak   VARCHAR2(100);
  cStatus  VARCHAR2(1) := 'O';
  cDelno   VARCHAR2(1) := NULL;
  dZacetek DATE;
  rt       INTEGER;
BEGIN
  EXECUTE IMMEDIATE 'SELECT NVL(MAX(proces_id), 0) + 1 FROM zgodovina_log@tarvel' INTO nProces;
  EXECUTE IMMEDIATE 'INSERT INTO zgodovina_log@tarvel (proces_id, status, trenutnoStanjeProcesa, ustaviProces, datumOD) '
                 || 'VALUES (:1, ''I'', :2, ''N'', SYSDATE)' USING nProces, 'ZAGON ' || pPodjetje;
  COMMIT;
  FOR i IN 1 .. cSteps LOOP
    EXECUTE IMMEDIATE 'SELECT ustaviProces FROM zgodovina_log@tarvel WHERE proces_id = :1' INTO cUstavi USING nProces;
    IF cUstavi = 'D' THEN
      cStatus := 'U';
      IF i > 1 THEN
        cDelno := 'U';
      END IF;
      EXIT;
    END IF;
    cKorak := CASE i WHEN 1 THEN 'POLNJENJE DIMENZIJ' WHEN 2 THEN 'POLNJENJE DEJSTEV PRODAJE' ELSE 'POLNJENJE ZALOG' END;
    EXECUTE IMMEDIATE 'UPDATE zgodovina_log@tarvel SET trenutnoStanjeProcesa = :1 WHERE proces_id = :2' USING cKorak, nProces;
    COMMIT;
    dZacetek := SYSDATE;
    DBMS_LOCK.SLEEP(4);
    EXECUTE IMMEDIATE 'SELECT NVL(MAX(zgodovina_id), 0) + 1 FROM zgodovina@tarvel' INTO nZgod;
    EXECUTE IMMEDIATE 'INSERT INTO zgodovina@tarvel (zgodovina_id, proces_id, proces, datum, cas, aktivnost, status) '
                   || 'VALUES (:1, :2, ''FILL_ETL_MDW'', SYSDATE, :3, :4, ''OK'')'
      USING nZgod, nProces, ROUND((SYSDATE - dZacetek) * 1440), cKorak || ' ' || pPodjetje;
    -- Nobody may be reading: a full pipe must not hold the fill up.
    DBMS_PIPE.RESET_BUFFER;
    DBMS_PIPE.PACK_MESSAGE(pPodjetje || ': korak ' || i || '/' || cSteps || ' ' || cKorak);
    rt := DBMS_PIPE.SEND_MESSAGE('ORVI_KOCKA_MESS', 0);
    COMMIT;
  END LOOP;
  EXECUTE IMMEDIATE 'UPDATE zgodovina_log@tarvel SET status = :1, delnoIzvedeno = :2, trenutnoStanjeProcesa = NULL, '
                 || 'datumDO = SYSDATE WHERE proces_id = :3' USING cStatus, cDelno, nProces;
  COMMIT;
END FILL_ETL_MDW;)",

        // Warns of every listed tablespace whose free space is below its limit: the small
        // tablespaces' limit, or the large ones' for a tablespace ten times that large limit or more.
        R"(CREATE OR REPLACE PROCEDURE ORVI_UTIL.ORVI_MONITOR IS
  cList   VARCHAR2(500);
  nMala   NUMBER;
  nVelika NUMBER;
  cTs     VARCHAR2(30);
  nPos    PLS_INTEGER;
  nSize   NUMBER;
  nFree   NUMBER;
  nLimit  NUMBER;
BEGIN
  SELECT ts_tablespaces, NVL(ts_malameja, 0), NVL(ts_velikameja, 0) INTO cList, nMala, nVelika
    FROM ORVI_UTIL.IMON_PARAM WHERE ROWNUM = 1;
  cList := REPLACE(REPLACE(cList, ' ', ''), ',', ';') || ';';
  LOOP
    nPos := INSTR(cList, ';');
    EXIT WHEN NVL(nPos, 0) = 0;
    cTs := UPPER(SUBSTR(cList, 1, nPos - 1));
    cList := SUBSTR(cList, nPos + 1);
    IF cTs IS NOT NULL THEN
      SELECT NVL(SUM(bytes), 0) / 1048576 INTO nSize FROM dba_data_files WHERE tablespace_name = cTs;
      SELECT NVL(SUM(bytes), 0) / 1048576 INTO nFree FROM dba_free_space WHERE tablespace_name = cTs;
      nLimit := CASE WHEN nVelika > 0 AND nSize >= 10 * nVelika THEN nVelika ELSE nMala END;
      IF nSize > 0 AND nFree < nLimit THEN
        INSERT INTO ORVI_UTIL.IMON_WARNING (messType, writeDate, readDate, priority, deleted, messTxt)
        VALUES ('TS_FREESPACE', SYSDATE, NULL, 1, 'N',
                'Tablespace ' || cTs || ': prostih ' || ROUND(nFree) || ' Mb, meja ' || nLimit || ' Mb');
      END IF;
    END IF;
  END LOOP;
  COMMIT;
EXCEPTION
  WHEN NO_DATA_FOUND THEN
    NULL;   -- no parameters: nothing is watched
END ORVI_MONITOR;)",

        // One run: the row count of every table of the listed owners and of every listed table,
        // each under its name without the owner.
        R"(CREATE OR REPLACE PROCEDURE ORVI_UTIL.ORVI_DT_COUNT IS
  cOwners VARCHAR2(200);
  nIdx    NUMBER;
  nRows   NUMBER;
BEGIN
  BEGIN
    SELECT ',' || REPLACE(UPPER(dt_owners), ' ', '') || ',' INTO cOwners FROM ORVI_UTIL.IMON_PARAM WHERE ROWNUM = 1;
  EXCEPTION
    WHEN NO_DATA_FOUND THEN
      cOwners := ',,';
  END;
  SELECT ORVI_UTIL.SEQ_ORVI_DT.NEXTVAL INTO nIdx FROM dual;
  INSERT INTO ORVI_UTIL.ORVI_DT_MAIN (idxOfDT, dateOfDT) VALUES (nIdx, SYSDATE);
  FOR t IN (SELECT owner, table_name FROM dba_tables WHERE INSTR(cOwners, ',' || owner || ',') > 0
            UNION
            SELECT owner, table_name FROM ORVI_UTIL.ORVI_DT_TABLES
            ORDER BY 2, 1) LOOP
    EXECUTE IMMEDIATE 'SELECT COUNT(*) FROM "' || t.owner || '"."' || t.table_name || '"' INTO nRows;
    INSERT INTO ORVI_UTIL.ORVI_DT_COL (idxOfDT, tableOfDT, recOfDT) VALUES (nIdx, t.table_name, nRows);
  END LOOP;
  COMMIT;
END ORVI_DT_COUNT;)",
        R"(GRANT EXECUTE ON ORVI_UTIL.ORVI_DT_COUNT TO PUBLIC)",
        R"(CREATE PUBLIC SYNONYM ORVI_DT_COUNT FOR ORVI_UTIL.ORVI_DT_COUNT)",
    };
}

} // namespace engine::seed
