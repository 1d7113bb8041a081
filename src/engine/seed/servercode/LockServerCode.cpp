// The application's lock server and its client package: the server runs as a job, reads requests
// from the public pipe SEMAPHOR, keeps locks in ORVISEMAPHOR and alarm interests in ORVI_ALM,
// answers on the requester's pipe and writes every request with its answer to ORVI_UTIL.ORVI_LOCK.
#include "engine/seed/servercode/ServerCode.h"

namespace engine::seed {

// Returns the lock server's statements in the order they must run: the direct grant on
// ORVI_UTIL.ORVI_LOCK first, since the server body inserts into that table, then each package spec
// before its body, then the public grant on the client package. The server reads each request as
// its text, then an optional reply pipe name, then the seven fields if further items of type 9
// follow. A request sent as text alone is split at '#': 'Z#LOCK3#USR#77#T#5#' gives code Z, pipe
// LOCK3, connection 3, user USR, session 77, type T and value 5.
std::vector<std::string> lockServerCode() {
    // Z answers OK when no row has the same type and value, inserting one, or when the first such
    // row is the caller's own; otherwise it answers ZASEDENO#conn#user#. O removes only the
    // caller's lock and answers NI ZAKLENJENO if it had none; D removes any holder's; F removes
    // all of a connection's locks and the interests of its ALARMn pipe. AI deletes before
    // inserting, so a repeated interest leaves one row. A failing handler rolls back and answers
    // NOK# with up to 200 characters of the error; every request is logged and committed before
    // the answer goes out.
    return {
        // Stored code counts only direct grants.
        R"(GRANT SELECT, INSERT, DELETE ON ORVI_UTIL.ORVI_LOCK TO PLOM)",

        R"(CREATE OR REPLACE PACKAGE PLOM.pckSemaphorServer IS
  -- Serves requests until a K# request ends it. A request is its text, "code#LOCKn#user#sid#type#value#"
  -- (ALARMn for the alarm codes), the name of the pipe that takes the answer, and the same fields
  -- one by one; a request of the text alone is taken apart here.
  PROCEDURE server;
END pckSemaphorServer;)",
        R"(CREATE OR REPLACE PACKAGE BODY PLOM.pckSemaphorServer IS
  -- The request being served.
  gKoda VARCHAR2(10);
  gPovezava VARCHAR2(30);
  gConn NUMBER;
  gUser VARCHAR2(100);
  gSeja NUMBER;
  gTip VARCHAR2(200);
  gVred VARCHAR2(200);

  -- Field n (from 1) of a request's text.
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
    IF pPolje LIKE 'ALARM%' THEN
      RETURN TO_NUMBER(SUBSTR(pPolje, 6));
    END IF;
    RETURN TO_NUMBER(SUBSTR(pPolje, 5));
  EXCEPTION
    WHEN OTHERS THEN
      RETURN NULL;
  END povezava;

  -- The fields of the request that came in: given one by one, or taken from its text.
  PROCEDURE preberi(pMess IN VARCHAR2) IS
  BEGIN
    IF DBMS_PIPE.NEXT_ITEM_TYPE() = 9 THEN
      DBMS_PIPE.UNPACK_MESSAGE(gKoda);
      DBMS_PIPE.UNPACK_MESSAGE(gPovezava);
      DBMS_PIPE.UNPACK_MESSAGE(gConn);
      DBMS_PIPE.UNPACK_MESSAGE(gUser);
      DBMS_PIPE.UNPACK_MESSAGE(gSeja);
      DBMS_PIPE.UNPACK_MESSAGE(gTip);
      DBMS_PIPE.UNPACK_MESSAGE(gVred);
      RETURN;
    END IF;
    gKoda := polje(pMess, 1);
    gPovezava := polje(pMess, 2);
    gConn := povezava(gPovezava);
    gUser := SUBSTR(polje(pMess, 3), 1, 100);
    gTip := polje(pMess, 5);
    gVred := polje(pMess, 6);
    gSeja := NULL;
    gSeja := TO_NUMBER(polje(pMess, 4));
  EXCEPTION
    WHEN VALUE_ERROR OR INVALID_NUMBER THEN
      -- A session field that is no number is left out.
      NULL;
  END preberi;

  FUNCTION zakleni RETURN VARCHAR2 IS
  BEGIN
    FOR r IN (SELECT conn_sem, user_sem FROM plom.orvisemaphor WHERE tip__sem = gTip AND vred_sem = gVred) LOOP
      IF r.conn_sem = gConn THEN
        RETURN 'OK';
      END IF;
      RETURN 'ZASEDENO#' || r.conn_sem || '#' || r.user_sem || '#';
    END LOOP;
    INSERT INTO plom.orvisemaphor (conn_sem, user_sem, seja_sem, datumsem, tip__sem, vred_sem)
    VALUES (gConn, gUser, gSeja, SYSDATE, gTip, gVred);
    RETURN 'OK';
  END zakleni;

  FUNCTION preveri RETURN VARCHAR2 IS
  BEGIN
    FOR r IN (SELECT conn_sem, user_sem FROM plom.orvisemaphor WHERE tip__sem = gTip AND vred_sem = gVred) LOOP
      RETURN 'ZASEDENO#' || r.conn_sem || '#' || r.user_sem || '#';
    END LOOP;
    RETURN 'PROSTO';
  END preveri;

  -- Tells every other connection interested in the type and value.
  PROCEDURE obvesti IS
    nStatus NUMBER;
  BEGIN
    FOR r IN (SELECT pipename FROM plom.orvi_alm WHERE tip__alm = gTip AND vred_alm = gVred AND pipename <> gPovezava) LOOP
      DBMS_PIPE.RESET_BUFFER;
      DBMS_PIPE.PACK_MESSAGE('AA#' || gTip || '#' || gVred || '#');
      nStatus := DBMS_PIPE.SEND_MESSAGE(r.pipename, 0);
    END LOOP;
  END obvesti;

  FUNCTION obdelaj RETURN VARCHAR2 IS
  BEGIN
    IF gKoda = 'Z' THEN
      RETURN zakleni;
    ELSIF gKoda = 'O' THEN
      DELETE FROM plom.orvisemaphor WHERE conn_sem = gConn AND tip__sem = gTip AND vred_sem = gVred;
      IF SQL%ROWCOUNT = 0 THEN
        RETURN 'NI ZAKLENJENO';
      END IF;
      RETURN 'OK';
    ELSIF gKoda = 'D' THEN
      DELETE FROM plom.orvisemaphor WHERE tip__sem = gTip AND vred_sem = gVred;
      RETURN 'OK';
    ELSIF gKoda = 'F' THEN
      DELETE FROM plom.orvisemaphor WHERE conn_sem = gConn;
      DELETE FROM plom.orvi_alm WHERE pipename = 'ALARM' || gConn;
      RETURN 'OK';
    ELSIF gKoda = 'S' THEN
      RETURN preveri;
    ELSIF gKoda = 'AI' THEN
      DELETE FROM plom.orvi_alm WHERE pipename = gPovezava AND tip__alm = gTip AND vred_alm = gVred;
      INSERT INTO plom.orvi_alm (pipename, tip__alm, vred_alm) VALUES (gPovezava, gTip, gVred);
      RETURN 'OK';
    ELSIF gKoda = 'AB' THEN
      DELETE FROM plom.orvi_alm WHERE pipename = gPovezava AND tip__alm = gTip AND vred_alm = gVred;
      RETURN 'OK';
    ELSIF gKoda = 'AA' THEN
      obvesti;
      RETURN 'OK';
    ELSIF gKoda IN ('P', 'AS', 'AE', 'AD') THEN
      -- Locks and alarms are always in their tables; alarms are always on.
      RETURN 'OK';
    END IF;
    RETURN 'NOK#NEZNANA ZAHTEVA ' || gKoda;
  END obdelaj;

  PROCEDURE zapisi(pDatum IN DATE, pMess IN VARCHAR2, pOdgovor IN VARCHAR2) IS
  BEGIN
    INSERT INTO orvi_util.orvi_lock (lockdate, lockrespdate, lockmess, lockresp, lockhash, lockuser, lockseja, lockconn)
    VALUES (pDatum, SYSDATE, SUBSTR(pMess, 1, 2000), SUBSTR(pOdgovor, 1, 2000), LENGTH(gTip || gVred),
            SUBSTR(gUser, 1, 30), gSeja, gConn);
  EXCEPTION
    WHEN OTHERS THEN
      -- A request the log cannot take is still answered.
      NULL;
  END zapisi;

  PROCEDURE server IS
    nStatus NUMBER;
    vMess VARCHAR2(2000);
    vOdgovorNa VARCHAR2(128);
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
        preberi(vMess);
        IF gKoda = 'K' THEN
          zapisi(dPrejeto, vMess, 'OK');
          COMMIT;
          EXIT;
        END IF;
        BEGIN
          vOdgovor := obdelaj;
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
  -- Who asks, read once per session.
  gSeja NUMBER;
  gUser VARCHAR2(30);

  -- Answers to requests of the administrator's own session come on a pipe of their own.
  FUNCTION skrbniskaCev RETURN VARCHAR2 IS
  BEGIN
    RETURN 'LOCKADM' || USERENV('SESSIONID');
  END skrbniskaCev;

  -- The request's text, the answer's pipe, and the fields one by one.
  PROCEDURE zapakiraj(pKoda IN VARCHAR2, pConn IN NUMBER, pTip IN VARCHAR2, pVred IN VARCHAR2, pCev IN VARCHAR2) IS
    vPovezava VARCHAR2(30);
    vUser VARCHAR2(100);
  BEGIN
    IF gSeja IS NULL THEN
      gSeja := USERENV('SESSIONID');
      gUser := USER;
    END IF;
    IF pKoda LIKE 'A%' THEN
      vPovezava := 'ALARM' || pConn;
    ELSE
      vPovezava := 'LOCK' || pConn;
    END IF;
    vUser := NVL(pckLogParam.getUser, gUser);
    DBMS_PIPE.RESET_BUFFER;
    DBMS_PIPE.PACK_MESSAGE(pKoda || '#' || vPovezava || '#' || vUser || '#' || gSeja || '#' || pTip || '#' || pVred || '#');
    DBMS_PIPE.PACK_MESSAGE(NVL(pCev, vPovezava));
    DBMS_PIPE.PACK_MESSAGE(pKoda);
    DBMS_PIPE.PACK_MESSAGE(vPovezava);
    DBMS_PIPE.PACK_MESSAGE(pConn);
    DBMS_PIPE.PACK_MESSAGE(vUser);
    DBMS_PIPE.PACK_MESSAGE(gSeja);
    DBMS_PIPE.PACK_MESSAGE(pTip);
    DBMS_PIPE.PACK_MESSAGE(pVred);
  END zapakiraj;

  FUNCTION zahteva(pKoda IN VARCHAR2, pConn IN NUMBER, pTip IN VARCHAR2 DEFAULT NULL, pVred IN VARCHAR2 DEFAULT NULL,
                   pCakaj IN NUMBER DEFAULT 5, pOdgovorNa IN VARCHAR2 DEFAULT NULL) RETURN VARCHAR2 IS
    vCev VARCHAR2(128);
    nStatus NUMBER;
    vOdgovor VARCHAR2(2000);
  BEGIN
    IF pKoda LIKE 'A%' THEN
      vCev := NVL(pOdgovorNa, 'ALARM' || pConn);
    ELSE
      vCev := NVL(pOdgovorNa, 'LOCK' || pConn);
    END IF;
    zapakiraj(pKoda, pConn, pTip, pVred, vCev);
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
    zapakiraj('K', 0, NULL, NULL, NULL);
    nStatus := DBMS_PIPE.SEND_MESSAGE('SEMAPHOR', 0);
  END ShutdownSemaphor;
END pckSemaphor;)",

        R"(GRANT EXECUTE ON PLOM.pckSemaphor TO PUBLIC)",
    };
}

} // namespace engine::seed
