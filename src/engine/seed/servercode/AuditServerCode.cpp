// The application's audit: triggers on the audited tables hand each changed row to PCKAUDITKLIENT,
// which sends it on the public pipe AUDIT without waiting; the audit server, run as a job, writes
// what it receives into ORVI_AUDIT while the parameter Auditing is TRUE.
#include "engine/seed/servercode/ServerCode.h"

namespace engine::seed {

namespace {

struct AuditedTable {
    const char* name;
    const char* key;      // a column that is never NULL, so that :OLD or :NEW tells the action
    const char* summary;  // what the audit row keeps of a version of the row
    bool enabled;
};

// Logins and alarm interests change too often to be audited by default.
constexpr AuditedTable kAudited[] = {
    {"PR107PAR", "SIFRA107", "'VAL1_107=' || :R.VAL1_107", true},
    {"ISEC_USERS", "USER__ID", "'USERNAME=' || :R.USERNAME || ',USERADMI=' || :R.USERADMI", true},
    {"ORVI_ALM", "PIPENAME", "'TIP__ALM=' || :R.TIP__ALM || ',VRED_ALM=' || :R.VRED_ALM", false},
    {"LOG_LOGIN", "LOG_COUNTER", "'LOG_TERMINATE=' || :R.LOG_TERMINATE", false},
    {"PARTNERJI", "SIFRA_PARTNERJA", "'NAZIV=' || :R.NAZIV", true},
    {"ARTIKLI", "SIFRA_ARTIKLA", "'NAZIV=' || :R.NAZIV || ',CENA=' || :R.CENA", true},
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

std::string auditTrigger(const AuditedTable& table) {
    const std::string name = table.name;
    const std::string key = table.key;
    return "CREATE OR REPLACE TRIGGER PLOM.AUDIT_" + name + "\n  AFTER INSERT OR UPDATE OR DELETE ON PLOM." + name +
           "\n  FOR EACH ROW\nDECLARE\n  vAkcija VARCHAR2(1) := 'U';\nBEGIN\n  IF :OLD." + key +
           " IS NULL THEN\n    vAkcija := 'I';\n  ELSIF :NEW." + key + " IS NULL THEN\n    vAkcija := 'D';\n  END IF;\n"
           "  PLOM.PCKAUDITKLIENT.auditRow('" + name + "', vAkcija, NVL(TO_CHAR(:NEW." + key + "), TO_CHAR(:OLD." + key +
           ")),\n    " + replaced(table.summary, ":R.", ":OLD.") + ",\n    " + replaced(table.summary, ":R.", ":NEW.") +
           ");\nEND;";
}

} // namespace

std::vector<std::string> auditServerCode() {
    std::vector<std::string> statements = {
        R"(GRANT SELECT, INSERT ON ORVI_AUDIT.AUD_PR107PAR TO PLOM)",
        R"(GRANT SELECT, INSERT ON ORVI_AUDIT.AUD_ISEC_USERS TO PLOM)",
        R"(GRANT SELECT, INSERT ON ORVI_AUDIT.AUD_ORVI_ALM TO PLOM)",
        R"(GRANT SELECT, INSERT ON ORVI_AUDIT.AUD_LOG_LOGIN TO PLOM)",
        R"(GRANT SELECT, INSERT ON ORVI_AUDIT.AUD_PARTNERJI TO PLOM)",
        R"(GRANT SELECT, INSERT ON ORVI_AUDIT.AUD_ARTIKLI TO PLOM)",

        R"(CREATE OR REPLACE PACKAGE PLOM.PCKAUDITKLIENT IS
  -- The application user this session's changes are audited for, until the session ends.
  PROCEDURE setAuditUser(pUser IN VARCHAR2);
  -- One changed row, as an audit trigger reports it; never fails the change itself.
  PROCEDURE auditRow(pTabela IN VARCHAR2, pAkcija IN VARCHAR2, pKljuc IN VARCHAR2, pStaro IN VARCHAR2,
                     pNovo IN VARCHAR2);
  -- Asks the audit server to end (K#) and does not wait.
  PROCEDURE SHUTDOWNAUDIT;
END PCKAUDITKLIENT;)",
        R"(CREATE OR REPLACE PACKAGE BODY PLOM.PCKAUDITKLIENT IS
  gAuditUser VARCHAR2(30);

  PROCEDURE setAuditUser(pUser IN VARCHAR2) IS
  BEGIN
    gAuditUser := pUser;
  END setAuditUser;

  PROCEDURE auditRow(pTabela IN VARCHAR2, pAkcija IN VARCHAR2, pKljuc IN VARCHAR2, pStaro IN VARCHAR2,
                     pNovo IN VARCHAR2) IS
    nStatus NUMBER;
  BEGIN
    -- The server decides by the parameter Auditing; the trigger must not read the table it fires on.
    DBMS_PIPE.RESET_BUFFER;
    DBMS_PIPE.PACK_MESSAGE('C#');
    DBMS_PIPE.PACK_MESSAGE(pTabela);
    DBMS_PIPE.PACK_MESSAGE(pAkcija);
    DBMS_PIPE.PACK_MESSAGE(SUBSTR(pKljuc, 1, 200));
    DBMS_PIPE.PACK_MESSAGE(SUBSTR(pStaro, 1, 1000));
    DBMS_PIPE.PACK_MESSAGE(SUBSTR(pNovo, 1, 1000));
    DBMS_PIPE.PACK_MESSAGE(NVL(gAuditUser, USER));
    DBMS_PIPE.PACK_MESSAGE(SYSDATE);
    nStatus := DBMS_PIPE.SEND_MESSAGE('AUDIT', 0);
  EXCEPTION
    WHEN OTHERS THEN
      NULL;
  END auditRow;

  PROCEDURE SHUTDOWNAUDIT IS
    nStatus NUMBER;
  BEGIN
    DBMS_PIPE.RESET_BUFFER;
    DBMS_PIPE.PACK_MESSAGE('K#');
    nStatus := DBMS_PIPE.SEND_MESSAGE('AUDIT', 0);
  END SHUTDOWNAUDIT;
END PCKAUDITKLIENT;)",

        R"(CREATE OR REPLACE PACKAGE PLOM.pckAuditServer IS
  -- Writes the changes received on the pipe AUDIT until a K# request ends it.
  PROCEDURE server;
END pckAuditServer;)",
        R"(CREATE OR REPLACE PACKAGE BODY PLOM.pckAuditServer IS

  FUNCTION auditing RETURN BOOLEAN IS
    vVrednost VARCHAR2(50);
  BEGIN
    SELECT val1_107 INTO vVrednost FROM plom.pr107par WHERE attr_007 = 'Auditing' AND stat_107 = '1';
    RETURN vVrednost = 'TRUE';
  EXCEPTION
    WHEN OTHERS THEN
      RETURN FALSE;
  END auditing;

  -- The rest of a C# message: one changed row.
  PROCEDURE zapisi IS
    vTabela VARCHAR2(30);
    vAkcija VARCHAR2(1);
    vKljuc VARCHAR2(200);
    vStaro VARCHAR2(1000);
    vNovo VARCHAR2(1000);
    vUser VARCHAR2(30);
    dDatum DATE;
  BEGIN
    DBMS_PIPE.UNPACK_MESSAGE(vTabela);
    DBMS_PIPE.UNPACK_MESSAGE(vAkcija);
    DBMS_PIPE.UNPACK_MESSAGE(vKljuc);
    DBMS_PIPE.UNPACK_MESSAGE(vStaro);
    DBMS_PIPE.UNPACK_MESSAGE(vNovo);
    DBMS_PIPE.UNPACK_MESSAGE(vUser);
    DBMS_PIPE.UNPACK_MESSAGE(dDatum);
    -- The table's name goes into the statement: only a plain name is taken.
    IF NOT auditing OR TRANSLATE(UPPER(vTabela), '*ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_', '*') IS NOT NULL THEN
      RETURN;
    END IF;
    EXECUTE IMMEDIATE 'INSERT INTO ORVI_AUDIT.AUD_' || UPPER(vTabela) ||
                      ' (AUD_ID, AUD_DATE, AUD_USER, AUD_ACTION, AUD_KEY, AUD_OLD, AUD_NEW)' ||
                      ' SELECT NVL(MAX(AUD_ID), 0) + 1, :d, :u, :a, :k, :o, :n FROM ORVI_AUDIT.AUD_' || UPPER(vTabela)
      USING dDatum, vUser, vAkcija, vKljuc, vStaro, vNovo;
    COMMIT;
  EXCEPTION
    WHEN OTHERS THEN
      -- A change the audit tables cannot take is dropped; the server goes on.
      ROLLBACK;
  END zapisi;

  PROCEDURE server IS
    nStatus NUMBER;
    vKoda VARCHAR2(30);
    -- The server's own start mark, unique to its session.
    vZacetek VARCHAR2(30) := 'S#' || USERENV('SESSIONID');
    bZacetekPrebran BOOLEAN := FALSE;
  BEGIN
    nStatus := DBMS_PIPE.CREATE_PIPE('AUDIT', 65536, FALSE);
    -- Changes queued while no server ran are written; a stop request among them was for an
    -- earlier server and is passed over. The start mark, queued behind them, tells that backlog
    -- from what comes after it: a stop sent once this server runs ends it, even while the
    -- backlog is still being written. A full pipe takes the mark once a message is out of it.
    LOOP
      DBMS_PIPE.RESET_BUFFER;
      DBMS_PIPE.PACK_MESSAGE(vZacetek);
      nStatus := DBMS_PIPE.SEND_MESSAGE('AUDIT', 0);
      EXIT WHEN nStatus = 0;
      nStatus := DBMS_PIPE.RECEIVE_MESSAGE('AUDIT', 0);
      IF nStatus = 0 THEN
        DBMS_PIPE.UNPACK_MESSAGE(vKoda);
        IF vKoda = 'C#' THEN
          zapisi;
        END IF;
      END IF;
    END LOOP;
    LOOP
      nStatus := DBMS_PIPE.RECEIVE_MESSAGE('AUDIT');
      IF nStatus = 0 THEN
        DBMS_PIPE.UNPACK_MESSAGE(vKoda);
        IF vKoda = vZacetek THEN
          bZacetekPrebran := TRUE;
        ELSIF vKoda = 'K#' AND bZacetekPrebran THEN
          EXIT;
        ELSIF vKoda = 'C#' THEN
          zapisi;
        END IF;
      END IF;
    END LOOP;
  END server;
END pckAuditServer;)",

        R"(GRANT EXECUTE ON PLOM.PCKAUDITKLIENT TO PUBLIC)",
    };
    for (const auto& table : kAudited) statements.push_back(auditTrigger(table));
    for (const auto& table : kAudited)
        if (!table.enabled) statements.push_back(std::string("ALTER TRIGGER PLOM.AUDIT_") + table.name + " DISABLE");
    return statements;
}

} // namespace engine::seed
