// Accounts of a new database: users with their passwords, roles, the system privileges and
// roles granted to them, the application owner's database link and the cube's public one.
#pragma once

namespace engine::catalog {

// USER# 0 is SYS and 1 is PUBLIC, as in Oracle. TYPE# 1 is a user, 0 a role (PUBLIC included).
inline constexpr const char* kSeedAccountsSql = R"SQL(
INSERT INTO "SYS.USER$" ("USER#", "NAME", "TYPE#", "PASSWORD", "DEFAULT_TABLESPACE", "TEMPORARY_TABLESPACE", "CTIME") VALUES
  (0,  'SYS',        1, 'CHANGE_ON_INSTALL', 'SYSTEM',  'TEMP', julianday('now')),
  (1,  'PUBLIC',     0, NULL,                NULL,      NULL,   julianday('now')),
  (2,  'DBA',        0, NULL,                NULL,      NULL,   julianday('now')),
  (3,  'CONNECT',    0, NULL,                NULL,      NULL,   julianday('now')),
  (4,  'RESOURCE',   0, NULL,                NULL,      NULL,   julianday('now')),
  (5,  'SYSTEM',     1, 'MANAGER',           'SYSTEM',  'TEMP', julianday('now')),
  (6,  'ZDR',        0, NULL,                NULL,      NULL,   julianday('now')),
  (7,  'IGRUPA',     0, NULL,                NULL,      NULL,   julianday('now')),
  (8,  'PLOM',       1, 'PLOM',              'PLOM_PR', 'TEMP', julianday('now')),
  (9,  'DIRERU',     1, 'DIRERU',            'PLOM_PR', 'TEMP', julianday('now')),
  (10, 'ORVI_UTIL',  1, 'ORVI_UTIL',         'USERS',   'TEMP', julianday('now')),
  (11, 'ORVI_AUDIT', 1, 'ORVI_AUDIT',        'USERS',   'TEMP', julianday('now')),
  (12, 'ADMIN',      1, 'ADMIN',             'PLOM_PR', 'TEMP', julianday('now')),
  (13, 'JANEZ',      1, 'JANEZ',             'PLOM_PR', 'TEMP', julianday('now')),
  (14, 'KOCKA',      1, 'KOCKA',             'USERS',   'TEMP', julianday('now'));

-- DBA holds every system privilege the server checks.
INSERT INTO "SYS.SYSAUTH$" ("GRANTEE#", "PRIVILEGE", "IS_ROLE", "ADMIN_OPTION")
SELECT 2, p.column1, 0, 'YES' FROM (VALUES
  ('CREATE SESSION'), ('ALTER SESSION'), ('RESTRICTED SESSION'), ('ALTER SYSTEM'), ('ALTER DATABASE'),
  ('CREATE TABLESPACE'), ('ALTER TABLESPACE'), ('DROP TABLESPACE'), ('UNLIMITED TABLESPACE'),
  ('CREATE USER'), ('ALTER USER'), ('DROP USER'), ('BECOME USER'),
  ('CREATE ROLLBACK SEGMENT'), ('ALTER ROLLBACK SEGMENT'), ('DROP ROLLBACK SEGMENT'),
  ('CREATE TABLE'), ('CREATE ANY TABLE'), ('ALTER ANY TABLE'), ('DROP ANY TABLE'), ('LOCK ANY TABLE'),
  ('COMMENT ANY TABLE'), ('SELECT ANY TABLE'), ('INSERT ANY TABLE'), ('UPDATE ANY TABLE'), ('DELETE ANY TABLE'),
  ('CREATE ANY INDEX'), ('ALTER ANY INDEX'), ('DROP ANY INDEX'),
  ('CREATE SYNONYM'), ('CREATE ANY SYNONYM'), ('DROP ANY SYNONYM'), ('CREATE PUBLIC SYNONYM'), ('DROP PUBLIC SYNONYM'),
  ('CREATE VIEW'), ('CREATE ANY VIEW'), ('DROP ANY VIEW'),
  ('CREATE SEQUENCE'), ('CREATE ANY SEQUENCE'), ('ALTER ANY SEQUENCE'), ('DROP ANY SEQUENCE'), ('SELECT ANY SEQUENCE'),
  ('CREATE DATABASE LINK'), ('CREATE PUBLIC DATABASE LINK'), ('DROP PUBLIC DATABASE LINK'),
  ('CREATE ROLE'), ('ALTER ANY ROLE'), ('DROP ANY ROLE'), ('GRANT ANY ROLE'),
  ('CREATE PROCEDURE'), ('CREATE ANY PROCEDURE'), ('ALTER ANY PROCEDURE'), ('DROP ANY PROCEDURE'),
  ('EXECUTE ANY PROCEDURE'),
  ('CREATE TRIGGER'), ('CREATE ANY TRIGGER'), ('ALTER ANY TRIGGER'), ('DROP ANY TRIGGER'),
  ('CREATE TYPE'), ('CREATE MATERIALIZED VIEW'), ('CREATE JOB'), ('CREATE ANY JOB'), ('MANAGE SCHEDULER'),
  ('ANALYZE ANY'), ('AUDIT ANY'), ('AUDIT SYSTEM'),
  ('GRANT ANY PRIVILEGE'), ('GRANT ANY OBJECT PRIVILEGE'), ('SELECT ANY DICTIONARY')) p;

INSERT INTO "SYS.SYSAUTH$" ("GRANTEE#", "PRIVILEGE", "IS_ROLE") VALUES
  (3, 'CREATE SESSION', 0),
  (4, 'CREATE TABLE', 0), (4, 'CREATE SEQUENCE', 0), (4, 'CREATE TRIGGER', 0), (4, 'CREATE PROCEDURE', 0),
  (4, 'CREATE TYPE', 0), (4, 'CREATE CLUSTER', 0),
  (6, 'RESTRICTED SESSION', 0), (6, 'CREATE SESSION', 0),
  (7, 'CREATE SESSION', 0);

-- Roles: DBA for SYS, SYSTEM and the application owner; CONNECT and RESOURCE for every user.
INSERT INTO "SYS.SYSAUTH$" ("GRANTEE#", "PRIVILEGE", "IS_ROLE", "ADMIN_OPTION") VALUES
  (0, 'DBA', 1, 'YES'), (5, 'DBA', 1, 'YES'), (8, 'DBA', 1, 'NO'),
  (8, 'ZDR', 1, 'YES'), (12, 'ZDR', 1, 'NO'), (12, 'IGRUPA', 1, 'NO'), (13, 'IGRUPA', 1, 'NO');
INSERT INTO "SYS.SYSAUTH$" ("GRANTEE#", "PRIVILEGE", "IS_ROLE")
SELECT u."USER#", r.column1, 1 FROM "SYS.USER$" u, (VALUES ('CONNECT'), ('RESOURCE')) r WHERE u."TYPE#" = 1;

-- Direct grants: RESOURCE's users get UNLIMITED TABLESPACE as Oracle gives it; the application
-- owner and its administrator may start server jobs and end restricted sessions; the
-- administrator holds what an installation user is given.
INSERT INTO "SYS.SYSAUTH$" ("GRANTEE#", "PRIVILEGE", "IS_ROLE")
SELECT u."USER#", 'UNLIMITED TABLESPACE', 0 FROM "SYS.USER$" u WHERE u."TYPE#" = 1;
INSERT INTO "SYS.SYSAUTH$" ("GRANTEE#", "PRIVILEGE", "IS_ROLE") VALUES
  (8, 'RESTRICTED SESSION', 0), (8, 'EXECUTE ANY PROCEDURE', 0), (8, 'SELECT ANY DICTIONARY', 0),
  (12, 'RESTRICTED SESSION', 0), (12, 'EXECUTE ANY PROCEDURE', 0), (12, 'SELECT ANY DICTIONARY', 0),
  (12, 'SELECT ANY TABLE', 0), (12, 'UPDATE ANY TABLE', 0), (12, 'DELETE ANY TABLE', 0), (12, 'INSERT ANY TABLE', 0),
  (12, 'CREATE SEQUENCE', 0), (12, 'DROP ANY SEQUENCE', 0),
  (10, 'SELECT ANY DICTIONARY', 0), (10, 'SELECT ANY TABLE', 0), (10, 'EXECUTE ANY PROCEDURE', 0),
  (11, 'SELECT ANY TABLE', 0);

-- The application owner's link to the audit database. A link belongs to the user who creates
-- it, and the schema seed runs as SYS, so the link is recorded here as CREATE DATABASE LINK
-- run by PLOM would record it.
INSERT INTO "SYS.LINK$" ("OWNER#", "NAME", "USERID", "PASSWORD", "HOST", "CTIME") VALUES
  (8, 'ORVIAUDT', 'ORVI_AUDIT', 'ORVI_AUDIT', 'DEMO', julianday('now'));

-- The cube's history database, which the demo keeps in the schema KOCKA of its own file.
INSERT INTO "SYS.LINK$" ("OWNER#", "NAME", "USERID", "PASSWORD", "HOST", "CTIME") VALUES
  (1, 'TARVEL', 'KOCKA', 'KOCKA', 'DEMO', julianday('now'));
)SQL";

} // namespace engine::catalog
