// SQLite views that the dictionary views share. They are not catalog objects, so Oracle SQL
// never sees them: INT$OBJ gives every object its owner's name, its type name and its status;
// INT$USER marks Oracle's own accounts; INT$SESSION_PRIVS and INT$SESSION_ROLES follow the
// current user's roles.
#pragma once

namespace engine::catalog {

inline constexpr const char* kDictionaryHelperSql = R"SQL(
CREATE VIEW "SYS.INT$OBJ" ("OBJ#", "OWNER#", "OWNER", "NAME", "TYPE#", "OBJECT_TYPE",
                           "CTIME", "MTIME", "STIME", "STATUS", "SQLITE_NAME") AS
SELECT o."OBJ#", o."OWNER#", u."NAME", o."NAME", o."TYPE#",
       CASE o."TYPE#" WHEN 1 THEN 'INDEX' WHEN 2 THEN 'TABLE' WHEN 4 THEN 'VIEW' WHEN 5 THEN 'SYNONYM'
                      WHEN 6 THEN 'SEQUENCE' WHEN 7 THEN 'PROCEDURE' WHEN 8 THEN 'FUNCTION'
                      WHEN 9 THEN 'PACKAGE' WHEN 11 THEN 'PACKAGE BODY' WHEN 12 THEN 'TRIGGER'
                      WHEN 13 THEN 'TYPE' WHEN 14 THEN 'TYPE BODY'
                      WHEN 23 THEN 'DIRECTORY'
                      ELSE 'UNDEFINED' END,
       o."CTIME", o."MTIME", o."STIME",
       CASE o."STATUS" WHEN 1 THEN 'VALID' WHEN 0 THEN 'N/A' ELSE 'INVALID' END,
       o."SQLITE_NAME"
FROM "SYS.OBJ$" o JOIN "SYS.USER$" u ON u."USER#" = o."OWNER#";

CREATE VIEW "SYS.INT$USER" ("USER#", "NAME", "TYPE#", "DEFAULT_TABLESPACE", "TEMPORARY_TABLESPACE", "CTIME",
                            "ORACLE_MAINTAINED") AS
SELECT u."USER#", u."NAME", u."TYPE#", u."DEFAULT_TABLESPACE", u."TEMPORARY_TABLESPACE", u."CTIME",
       CASE WHEN u."USER#" IN (0, 1) OR u."NAME" IN ('SYSTEM', 'DBA', 'CONNECT', 'RESOURCE') THEN 'Y' ELSE 'N' END
FROM "SYS.USER$" u;

CREATE VIEW "SYS.INT$SESSION_PRIVS" ("PRIVILEGE") AS
WITH RECURSIVE held ("GRANTEE#") AS (
  SELECT ORA_UID() UNION SELECT 1
  UNION
  SELECT r."USER#" FROM held h
  JOIN "SYS.SYSAUTH$" a ON a."GRANTEE#" = h."GRANTEE#" AND a."IS_ROLE" = 1
  JOIN "SYS.USER$" r ON r."NAME" = a."PRIVILEGE")
SELECT DISTINCT a."PRIVILEGE" FROM held h
JOIN "SYS.SYSAUTH$" a ON a."GRANTEE#" = h."GRANTEE#" AND a."IS_ROLE" = 0;

CREATE VIEW "SYS.INT$SESSION_ROLES" ("ROLE") AS
WITH RECURSIVE held ("GRANTEE#") AS (
  SELECT ORA_UID() UNION SELECT 1
  UNION
  SELECT r."USER#" FROM held h
  JOIN "SYS.SYSAUTH$" a ON a."GRANTEE#" = h."GRANTEE#" AND a."IS_ROLE" = 1
  JOIN "SYS.USER$" r ON r."NAME" = a."PRIVILEGE")
SELECT u."NAME" FROM held h JOIN "SYS.USER$" u ON u."USER#" = h."GRANTEE#"
WHERE u."TYPE#" = 0 AND u."USER#" <> 1;
)SQL";

} // namespace engine::catalog
