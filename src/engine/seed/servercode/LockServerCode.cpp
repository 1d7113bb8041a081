// The application's lock server and its client package: the server runs as a job, reads requests
// from the public pipe SEMAPHOR, keeps locks in ORVISEMAPHOR and alarm interests in ORVI_ALM,
// answers on the requester's pipe and writes every request with its answer to ORVI_UTIL.ORVI_LOCK.
#include "engine/seed/servercode/ServerCode.h"

namespace engine::seed {

std::vector<std::string> lockServerCode() {
    return {
        // Stored code counts only direct grants.
        R"(GRANT SELECT, INSERT, DELETE ON ORVI_UTIL.ORVI_LOCK TO PLOM)",

        R"(CREATE OR REPLACE PACKAGE PLOM.pckSemaphorServer IS
  -- Serves requests until a K# request ends it. Requests are one text, "code#LOCKn#user#sid#type#value#"
  -- (ALARMn for the alarm codes), and the name of the pipe that takes the answer.
  PROCEDURE server;
END pckSemaphorServer;)",
        R"(CREATE OR REPLACE PACKAGE BODY PLOM.pckSemaphorServer IS

  -- Field n (from 1) of a request.
  FUNCTION polje(pMess IN VARCHAR2, pN IN NUMBER) RETURN VARCHAR2 IS
    nOd NUMBER := 1;
    nDo NUMBER;
  BEGIN
    IF pN > 1 THEN
      nOd := INSTR(pMess, '#', 1, pN - 1);
      IF nOd = 0 THEN
        RETURN NULL;
      END IF;
      nOd := nOd + 1;
    END IF;
    nDo := INSTR(pMess, '#', nOd);
    IF nDo = 0 THEN
      RETURN SUBSTR(pMess, nOd);
    END IF;
    RETURN SUBSTR(pMess, nOd, nDo - nOd);
  END polje;

  -- The connection number in "LOCKn" or "ALARMn".
  FUNCTION povezava(pPolje IN VARCHAR2) RETURN NUMBER IS
  BEGIN
    IF SUBSTR(pPolje, 1, 5) = 'ALARM' THEN
      RETURN TO_NUMBER(SUBSTR(pPolje, 6));
    END IF;
    RETURN TO_NUMBER(SUBSTR(pPolje, 5));
  EXCEPTION
    WHEN OTHERS THEN
      RETURN NULL;
  END povezava;

  FUNCTION zakleni(pConn IN NUMBER, pUser IN VARCHAR2, pSeja IN NUMBER, pTip IN VARCHAR2, pVred IN VARCHAR2)
    RETURN VARCHAR2 IS
  BEGIN
    FOR r IN (SELECT conn_sem, user_sem FROM plom.orvisemaphor WHERE tip__sem = pTip AND vred_sem = pVred) LOOP
      IF r.conn_sem = pConn THEN
        RETURN 'OK';
      END IF;
      RETURN 'ZASEDENO#' || r.conn_sem || '#' || r.user_sem || '#';
    END LOOP;
    INSERT INTO plom.orvisemaphor (conn_sem, user_sem, seja_sem, datumsem, tip__sem, vred_sem)
    VALUES (pConn, pUser, pSeja, SYSDATE, pTip, pVred);
    RETURN 'OK';
  END zakleni;

  FUNCTION preveri(pTip IN VARCHAR2, pVred IN VARCHAR2) RETURN VARCHAR2 IS
  BEGIN
    FOR r IN (SELECT conn_sem, user_sem FROM plom.orvisemaphor WHERE tip__sem = pTip AND vred_sem = pVred) LOOP
      RETURN 'ZASEDENO#' || r.conn_sem || '#' || r.user_sem || '#';
    END LOOP;
    RETURN 'PROSTO';
  END preveri;

  -- Tells every other connection interested in the type and value.
  PROCEDURE obvesti(pPipe IN VARCHAR2, pTip IN VARCHAR2, pVred IN VARCHAR2) IS
    nStatus NUMBER;
  BEGIN
    FOR r IN (SELECT pipename FROM plom.orvi_alm WHERE tip__alm = pTip AND vred_alm = pVred AND pipename <> pPipe) LOOP
      DBMS_PIPE.RESET_BUFFER;
      DBMS_PIPE.PACK_MESSAGE('AA#' || pTip || '#' || pVred || '#');
      nStatus := DBMS_PIPE.SEND_MESSAGE(r.pipename, 0);
    END LOOP;
  END obvesti;

  FUNCTION obdelaj(pKoda IN VARCHAR2, pMess IN VARCHAR2) RETURN VARCHAR2 IS
    vPovezava VARCHAR2(30) := polje(pMess, 2);
    nConn NUMBER := povezava(polje(pMess, 2));
    vTip VARCHAR2(200) := polje(pMess, 5);
    vVred VARCHAR2(200) := polje(pMess, 6);
  BEGIN
    IF pKoda = 'Z' THEN
      RETURN zakleni(nConn, polje(pMess, 3), TO_NUMBER(polje(pMess, 4)), vTip, vVred);
    ELSIF pKoda = 'O' THEN
      DELETE FROM plom.orvisemaphor WHERE conn_sem = nConn AND tip__sem = vTip AND vred_sem = vVred;
      IF SQL%ROWCOUNT = 0 THEN
        RETURN 'NI ZAKLENJENO';
      END IF;
      RETURN 'OK';
    ELSIF pKoda = 'D' THEN
      DELETE FROM plom.orvisemaphor WHERE tip__sem = vTip AND vred_sem = vVred;
      RETURN 'OK';
    ELSIF pKoda = 'F' THEN
      DELETE FROM plom.orvisemaphor WHERE conn_sem = nConn;
      DELETE FROM plom.orvi_alm WHERE pipename = 'ALARM' || nConn;
      RETURN 'OK';
    ELSIF pKoda = 'S' THEN
      RETURN preveri(vTip, vVred);
    ELSIF pKoda = 'AI' THEN
      DELETE FROM plom.orvi_alm WHERE pipename = vPovezava AND tip__alm = vTip AND vred_alm = vVred;
      INSERT INTO plom.orvi_alm (pipename, tip__alm, vred_alm) VALUES (vPovezava, vTip, vVred);
      RETURN 'OK';
    ELSIF pKoda = 'AB' THEN
      DELETE FROM plom.orvi_alm WHERE pipename = vPovezava AND tip__alm = vTip AND vred_alm = vVred;
      RETURN 'OK';
    ELSIF pKoda = 'AA' THEN
      obvesti(vPovezava, vTip, vVred);
      RETURN 'OK';
    ELSIF pKoda IN ('P', 'AS', 'AE', 'AD') THEN
      -- Locks and alarms are always in their tables; alarms are always on.
      RETURN 'OK';
    END IF;
    RETURN 'NOK#NEZNANA ZAHTEVA ' || pKoda;
  END obdelaj;

  PROCEDURE zapisi(pDatum IN DATE, pMess IN VARCHAR2, pOdgovor IN VARCHAR2) IS
    nHash NUMBER;
    vUser VARCHAR2(30);
    nSeja NUMBER;
    nConn NUMBER;
  BEGIN
    -- Private functions cannot be called from SQL: the fields are taken apart here.
    nHash := LENGTH(polje(pMess, 5) || polje(pMess, 6));
    vUser := SUBSTR(polje(pMess, 3), 1, 30);
    nConn := povezava(polje(pMess, 2));
    nSeja := TO_NUMBER(polje(pMess, 4));
    INSERT INTO orvi_util.orvi_lock (lockdate, lockrespdate, lockmess, lockresp, lockhash, lockuser, lockseja, lockconn)
    VALUES (pDatum, SYSDATE, SUBSTR(pMess, 1, 2000), SUBSTR(pOdgovor, 1, 2000), nHash, vUser, nSeja, nConn);
  EXCEPTION
    WHEN OTHERS THEN
      -- A request the log cannot take is still answered.
      NULL;
  END zapisi;

  PROCEDURE server IS
    nStatus NUMBER;
    vMess VARCHAR2(2000);
    vOdgovorNa VARCHAR2(128);
    vKoda VARCHAR2(10);
    vOdgovor VARCHAR2(2000);
    dPrejeto DATE;
  BEGIN
    -- Requests sent while no server ran are not for this one.
    nStatus := DBMS_PIPE.CREATE_PIPE('SEMAPHOR', 65536, FALSE);
    DBMS_PIPE.PURGE('SEMAPHOR');
    LOOP
      nStatus := DBMS_PIPE.RECEIVE_MESSAGE('SEMAPHOR');
      IF nStatus = 0 THEN
        dPrejeto := SYSDATE;
        vOdgovorNa := NULL;
        DBMS_PIPE.UNPACK_MESSAGE(vMess);
        IF DBMS_PIPE.NEXT_ITEM_TYPE() = 9 THEN
          DBMS_PIPE.UNPACK_MESSAGE(vOdgovorNa);
        END IF;
        vKoda := polje(vMess, 1);
        IF vKoda = 'K' THEN
          zapisi(dPrejeto, vMess, 'OK');
          COMMIT;
          EXIT;
        END IF;
        BEGIN
          vOdgovor := obdelaj(vKoda, vMess);
        EXCEPTION
          WHEN OTHERS THEN
            ROLLBACK;
            vOdgovor := 'NOK#' || SUBSTR(SQLERRM, 1, 200);
        END;
        zapisi(dPrejeto, vMess, vOdgovor);
        COMMIT;
        IF vOdgovorNa IS NOT NULL THEN
          DBMS_PIPE.RESET_BUFFER;
          DBMS_PIPE.PACK_MESSAGE(vOdgovor);
          nStatus := DBMS_PIPE.SEND_MESSAGE(vOdgovorNa, 5);
        END IF;
      END IF;
    END LOOP;
  END server;
END pckSemaphorServer;)",

        R"(CREATE OR REPLACE PACKAGE PLOM.pckSemaphor IS
  -- Sends one request to the lock server and returns its answer, or why none came within pCakaj
  -- seconds. The answer comes on pOdgovorNa, by default the connection's own pipe (LOCKn, ALARMn).
  FUNCTION zahteva(pKoda IN VARCHAR2, pConn IN NUMBER, pTip IN VARCHAR2 DEFAULT NULL, pVred IN VARCHAR2 DEFAULT NULL,
                   pCakaj IN NUMBER DEFAULT 5, pOdgovorNa IN VARCHAR2 DEFAULT NULL) RETURN VARCHAR2;
  -- The server writes its locks into ORVISEMAPHOR (P#).
  PROCEDURE showAllSemaphor;
  -- The server writes its alarm notifications (AS#).
  PROCEDURE notifyShow;
  -- Erases the locks and alarm interests of a connection (F#); pRet is 'OK' or why not.
  PROCEDURE CLOSEALLCONN(pConn IN VARCHAR2, pRet OUT VARCHAR2);
  -- Asks the server to end (K#) and does not wait.
  PROCEDURE ShutdownSemaphor;
END pckSemaphor;)",
        R"(CREATE OR REPLACE PACKAGE BODY PLOM.pckSemaphor IS

  -- Answers to requests of the administrator's own session come on a pipe of their own.
  FUNCTION skrbniskaCev RETURN VARCHAR2 IS
  BEGIN
    RETURN 'LOCKADM' || USERENV('SESSIONID');
  END skrbniskaCev;

  FUNCTION zahteva(pKoda IN VARCHAR2, pConn IN NUMBER, pTip IN VARCHAR2 DEFAULT NULL, pVred IN VARCHAR2 DEFAULT NULL,
                   pCakaj IN NUMBER DEFAULT 5, pOdgovorNa IN VARCHAR2 DEFAULT NULL) RETURN VARCHAR2 IS
    vPovezava VARCHAR2(30);
    vCev VARCHAR2(128);
    nStatus NUMBER;
    vOdgovor VARCHAR2(2000);
  BEGIN
    IF SUBSTR(pKoda, 1, 1) = 'A' THEN
      vPovezava := 'ALARM' || pConn;
    ELSE
      vPovezava := 'LOCK' || pConn;
    END IF;
    vCev := NVL(pOdgovorNa, vPovezava);
    DBMS_PIPE.RESET_BUFFER;
    DBMS_PIPE.PACK_MESSAGE(pKoda || '#' || vPovezava || '#' || NVL(pckLogParam.getUser, USER) || '#' ||
                           USERENV('SESSIONID') || '#' || pTip || '#' || pVred || '#');
    DBMS_PIPE.PACK_MESSAGE(vCev);
    nStatus := DBMS_PIPE.SEND_MESSAGE('SEMAPHOR', pCakaj);
    IF nStatus <> 0 THEN
      RETURN 'Cev SEMAPHOR je polna';
    END IF;
    nStatus := DBMS_PIPE.RECEIVE_MESSAGE(vCev, pCakaj);
    IF nStatus <> 0 THEN
      RETURN 'Streznik semaforjev ne odgovarja';
    END IF;
    DBMS_PIPE.UNPACK_MESSAGE(vOdgovor);
    RETURN vOdgovor;
  END zahteva;

  PROCEDURE showAllSemaphor IS
    vOdgovor VARCHAR2(2000);
  BEGIN
    vOdgovor := zahteva('P', 0, NULL, NULL, 2, skrbniskaCev);
  END showAllSemaphor;

  PROCEDURE notifyShow IS
    vOdgovor VARCHAR2(2000);
  BEGIN
    vOdgovor := zahteva('AS', 0, NULL, NULL, 2, skrbniskaCev);
  END notifyShow;

  PROCEDURE CLOSEALLCONN(pConn IN VARCHAR2, pRet OUT VARCHAR2) IS
  BEGIN
    pRet := zahteva('F', TO_NUMBER(pConn), NULL, NULL, 3, skrbniskaCev);
  END CLOSEALLCONN;

  PROCEDURE ShutdownSemaphor IS
    nStatus NUMBER;
  BEGIN
    DBMS_PIPE.RESET_BUFFER;
    DBMS_PIPE.PACK_MESSAGE('K#LOCK0#' || USER || '#' || USERENV('SESSIONID') || '###');
    nStatus := DBMS_PIPE.SEND_MESSAGE('SEMAPHOR', 0);
  END ShutdownSemaphor;
END pckSemaphor;)",

        R"(GRANT EXECUTE ON PLOM.pckSemaphor TO PUBLIC)",
    };
}

} // namespace engine::seed
