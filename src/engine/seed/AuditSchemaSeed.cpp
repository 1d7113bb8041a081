// The audit tables: ORVI_AUDIT keeps one table per audited application table, named with the
// four-character prefix AUD_ and the table's name; PLOM keeps local copies of the same shape.
#include "engine/seed/SeedScripts.h"

namespace engine::seed {

namespace {

constexpr const char* kAuditedTables[] = {"PR107PAR", "ISEC_USERS", "ORVI_ALM", "LOG_LOGIN", "PARTNERJI", "ARTIKLI"};

std::string auditTable(const std::string& owner, const std::string& audited, const std::string& tablespace) {
    return "CREATE TABLE " + owner + ".AUD_" + audited + R"( (
  AUD_ID     NUMBER NOT NULL,
  AUD_DATE   DATE NOT NULL,
  AUD_USER   VARCHAR2(30),
  AUD_ACTION VARCHAR2(1),
  AUD_KEY    VARCHAR2(200),
  AUD_OLD    VARCHAR2(4000),
  AUD_NEW    VARCHAR2(4000)
) TABLESPACE )" + tablespace;
}

} // namespace

std::vector<std::string> auditSchemaStatements() {
    std::vector<std::string> statements;
    for (const char* table : kAuditedTables) statements.push_back(auditTable("ORVI_AUDIT", table, "USERS"));
    for (const char* table : kAuditedTables) statements.push_back(auditTable("PLOM", table, "PLOM_PR"));
    statements.push_back(R"(INSERT INTO ORVI_AUDIT.AUD_PR107PAR (AUD_ID, AUD_DATE, AUD_USER, AUD_ACTION, AUD_KEY, AUD_OLD, AUD_NEW)
VALUES (1, TO_DATE('15.01.2024 09:00:00', 'DD.MM.YYYY HH24:MI:SS'), 'ADMIN', 'U', '15', 'VAL1_107=TRUE', 'VAL1_107=FALSE'))");
    return statements;
}

} // namespace engine::seed
