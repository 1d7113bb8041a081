// The dictionary's base tables: what the engine stores about schema objects, users and grants.
// They live in the database file beside the data, under Oracle's SYS names, and the
// ALL_/DBA_/USER_ views are defined over them.
#pragma once

namespace engine::catalog {

// Object type numbers as Oracle's OBJ$.TYPE# has them.
enum class ObjectType : int {
    Index = 1,
    Table = 2,
    View = 4,
    Synonym = 5,
    Sequence = 6,
    Procedure = 7,
    Function = 8,
    Package = 9,
    PackageBody = 11,
    Trigger = 12,
    Type = 13,
    TypeBody = 14,
    Directory = 23,   // owned by SYS; its path is in DIR$
};

// Well-known user numbers.
constexpr int kSysUserId = 0;
constexpr int kPublicUserId = 1;

// Creates the base tables in an empty database. Every statement is plain SQLite.
inline constexpr const char* kCatalogSchemaSql = R"SQL(
CREATE TABLE "SYS.USER$" (
  "USER#" INTEGER PRIMARY KEY,
  "NAME" TEXT NOT NULL UNIQUE,
  "TYPE#" INTEGER NOT NULL,              -- 0 role, 1 user
  "PASSWORD" TEXT,
  "DEFAULT_TABLESPACE" TEXT,
  "TEMPORARY_TABLESPACE" TEXT,
  "CTIME" REAL
);
CREATE TABLE "SYS.OBJ$" (
  "OBJ#" INTEGER PRIMARY KEY,
  "OWNER#" INTEGER NOT NULL,
  "NAME" TEXT NOT NULL,
  "TYPE#" INTEGER NOT NULL,
  "CTIME" REAL,                          -- created (Julian day)
  "MTIME" REAL,                          -- last DDL
  "STIME" REAL,                          -- time stamp of the unit's header
  "STATUS" INTEGER NOT NULL DEFAULT 1,   -- 1 VALID, 5 INVALID
  "SQLITE_NAME" TEXT                     -- the SQLite table or view holding the rows
);
CREATE UNIQUE INDEX "SYS.I_OBJ2" ON "SYS.OBJ$" ("OWNER#", "NAME", "TYPE#");
CREATE TABLE "SYS.TAB$" (
  "OBJ#" INTEGER PRIMARY KEY,
  "TABLESPACE" TEXT,
  "CORRUPT_FROM" INTEGER,                -- test hook: set while the table has damaged blocks (SYS.CORRUPT$)
  "ROWCNT" INTEGER,                      -- statistics: NUM_ROWS and LAST_ANALYZED
  "ANALYZETIME" REAL,
  "SKIP_CORRUPT" INTEGER NOT NULL DEFAULT 0, -- scans pass over blocks marked corrupt (DBMS_REPAIR)
  "OF_TYPE" TEXT                         -- an object table: its type, OWNER.NAME
);
CREATE TABLE "SYS.NTAB$" (               -- nested table columns: where Oracle would store their rows
  "OBJ#" INTEGER NOT NULL,               -- the table
  "COLUMN_NAME" TEXT NOT NULL,
  "STORE_NAME" TEXT NOT NULL,            -- NESTED TABLE ... STORE AS name
  "RETURN_TYPE" TEXT NOT NULL DEFAULT 'VALUE',
  PRIMARY KEY ("OBJ#", "COLUMN_NAME")
);
CREATE TABLE "SYS.CORRUPT$" (            -- damaged blocks of tables (a test hook damages them)
  "OBJ#" INTEGER NOT NULL,
  "BLOCK#" INTEGER NOT NULL,
  "FIRST_ROW" INTEGER NOT NULL,          -- the SQLite rowids of its first and last row
  "LAST_ROW" INTEGER NOT NULL,
  "MARKED" INTEGER NOT NULL DEFAULT 0,   -- marked corrupt by DBMS_REPAIR.FIX_CORRUPT_BLOCKS
  PRIMARY KEY ("OBJ#", "BLOCK#")
);
CREATE TABLE "SYS.COL$" (
  "OBJ#" INTEGER NOT NULL,
  "COL#" INTEGER NOT NULL,               -- 1-based column order
  "NAME" TEXT NOT NULL,
  "TYPE_NAME" TEXT NOT NULL,             -- VARCHAR2, NUMBER, DATE, CHAR, LONG, CLOB, BLOB, RAW, ROWID ...
  "LENGTH" INTEGER,                      -- bytes, as DATA_LENGTH
  "PRECISION#" INTEGER,
  "SCALE" INTEGER,
  "NULLABLE" INTEGER NOT NULL DEFAULT 1, -- 0 when NOT NULL
  "DEFAULT$" TEXT,                       -- default expression as written
  "IDENTITY$" TEXT,                      -- identity columns: ALWAYS, BY DEFAULT or BY DEFAULT ON NULL
  "VIRTUAL$" INTEGER,                    -- 1 for a virtual column: DEFAULT$ is its expression
  PRIMARY KEY ("OBJ#", "COL#")
);
CREATE TABLE "SYS.CON$" (
  "CON#" INTEGER PRIMARY KEY,
  "OWNER#" INTEGER NOT NULL,
  "NAME" TEXT NOT NULL,
  "TYPE" TEXT NOT NULL,                  -- P, U, R, C
  "OBJ#" INTEGER NOT NULL,               -- the table
  "R_CON#" INTEGER,                      -- for R: the referenced P or U constraint
  "SEARCH_CONDITION" TEXT,               -- for C, as written
  "STATUS" TEXT NOT NULL DEFAULT 'ENABLED',
  "VALIDATED" TEXT NOT NULL DEFAULT 'VALIDATED',
  "DELETE_RULE" TEXT,                    -- for R: NO ACTION, CASCADE, SET NULL
  "GENERATED" TEXT NOT NULL DEFAULT 'USER NAME',
  "INDEX_OBJ#" INTEGER                   -- for P and U: the index enforcing it
);
CREATE UNIQUE INDEX "SYS.I_CON1" ON "SYS.CON$" ("OWNER#", "NAME");
CREATE TABLE "SYS.CCOL$" (
  "CON#" INTEGER NOT NULL,
  "OBJ#" INTEGER NOT NULL,
  "NAME" TEXT NOT NULL,                  -- column name
  "POS#" INTEGER,
  PRIMARY KEY ("CON#", "NAME")
);
CREATE TABLE "SYS.IND$" (
  "OBJ#" INTEGER PRIMARY KEY,            -- the index
  "BO#" INTEGER NOT NULL,                -- the table
  "UNIQUENESS" TEXT NOT NULL,            -- UNIQUE, NONUNIQUE
  "TABLESPACE" TEXT
);
CREATE TABLE "SYS.ICOL$" (
  "OBJ#" INTEGER NOT NULL,
  "BO#" INTEGER NOT NULL,
  "NAME" TEXT NOT NULL,
  "POS#" INTEGER NOT NULL,
  "DESCEND" TEXT NOT NULL DEFAULT 'ASC',
  PRIMARY KEY ("OBJ#", "POS#")
);
CREATE TABLE "SYS.SEQ$" (
  "OBJ#" INTEGER PRIMARY KEY,
  "INCREMENT$" INTEGER NOT NULL DEFAULT 1,
  "MINVALUE" NUMERIC,
  "MAXVALUE" NUMERIC,
  "CYCLE#" INTEGER NOT NULL DEFAULT 0,
  "CACHE" INTEGER NOT NULL DEFAULT 20,
  "LAST_NUMBER" NUMERIC NOT NULL          -- the next value NEXTVAL hands out
);
CREATE TABLE "SYS.SYN$" (
  "OBJ#" INTEGER PRIMARY KEY,            -- the synonym (owner PUBLIC for public synonyms)
  "OWNER" TEXT,                          -- target owner
  "NAME" TEXT NOT NULL,                  -- target name
  "NODE" TEXT                            -- target database link
);
CREATE TABLE "SYS.VIEW$" (
  "OBJ#" INTEGER PRIMARY KEY,
  "TEXT" TEXT NOT NULL,                  -- the query as written
  "READ_ONLY" INTEGER                    -- 1: WITH READ ONLY or ALTER VIEW ... READ ONLY
);
CREATE TABLE "SYS.SOURCE$" (
  "OBJ#" INTEGER NOT NULL,
  "LINE" INTEGER NOT NULL,
  "SOURCE" TEXT,                         -- the line with its line end
  PRIMARY KEY ("OBJ#", "LINE")
);
CREATE TABLE "SYS.ERROR$" (
  "OBJ#" INTEGER NOT NULL,
  "SEQUENCE#" INTEGER NOT NULL,
  "LINE" INTEGER NOT NULL,
  "POSITION#" INTEGER NOT NULL,
  "TEXTLENGTH" INTEGER,
  "TEXT" TEXT NOT NULL,
  "PROPERTY" INTEGER NOT NULL DEFAULT 0, -- 0 error, 1 warning
  "MESSAGE_NUMBER" INTEGER,
  PRIMARY KEY ("OBJ#", "SEQUENCE#")
);
CREATE TABLE "SYS.SETTINGS$" (          -- the compiler settings of a unit's last compilation
  "OBJ#" INTEGER NOT NULL,
  "PARAM" TEXT NOT NULL,                 -- plsql_ccflags, plsql_optimize_level, ... (lower case)
  "VALUE" TEXT,
  PRIMARY KEY ("OBJ#", "PARAM")
);
CREATE TABLE "SYS.DEPENDENCY$" (
  "D_OBJ#" INTEGER NOT NULL,             -- the dependant
  "P_OBJ#" INTEGER NOT NULL,             -- what it uses
  PRIMARY KEY ("D_OBJ#", "P_OBJ#")
);
CREATE TABLE "SYS.TRIGGER$" (
  "OBJ#" INTEGER PRIMARY KEY,
  "BASEOBJECT" INTEGER,                  -- the table
  "TRIGGER_TYPE" TEXT,                   -- BEFORE EACH ROW, AFTER STATEMENT, ...
  "TRIGGERING_EVENT" TEXT,               -- INSERT OR UPDATE ...
  "REFERENCING_NAMES" TEXT,
  "WHEN_CLAUSE" TEXT,
  "DESCRIPTION" TEXT,
  "BODY" TEXT,
  "ENABLED" INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE "SYS.TRIGGERDEP$" (        -- a trigger's FOLLOWS clause: it fires after these
  "OBJ#" INTEGER NOT NULL,
  "P_TRGOWNER" TEXT NOT NULL,
  "P_TRGNAME" TEXT NOT NULL,
  "FLAG" TEXT NOT NULL DEFAULT 'FOLLOWS',
  PRIMARY KEY ("OBJ#", "P_TRGOWNER", "P_TRGNAME")
);
CREATE TABLE "SYS.ARGUMENT$" (
  "OBJ#" INTEGER NOT NULL,               -- the procedure, function or package
  "PROCEDURE$" TEXT,                     -- member name for packages
  "OVERLOAD#" INTEGER NOT NULL DEFAULT 0,
  "POSITION#" INTEGER NOT NULL,          -- 0 for a function's result
  "SEQUENCE#" INTEGER NOT NULL,
  "ARGUMENT" TEXT,                       -- null for a function's result
  "TYPE_NAME" TEXT,
  "IN_OUT" INTEGER NOT NULL DEFAULT 0,   -- 0 IN, 1 OUT, 2 IN/OUT
  "DEFAULT$" TEXT
);
CREATE TABLE "SYS.TYPE$" (               -- types of the schema; their attributes (or a collection's row) in COL$
  "OBJ#" INTEGER PRIMARY KEY,
  "TYPECODE" TEXT NOT NULL,              -- OBJECT or COLLECTION
  "COLL_TYPE" TEXT,                      -- TABLE or VARYING ARRAY
  "UPPER_BOUND" INTEGER,
  "ELEM_TYPE_OWNER" TEXT,
  "ELEM_TYPE_NAME" TEXT,
  "LENGTH" INTEGER,
  "SUPERTYPE_OWNER" TEXT,                -- an object type made UNDER another
  "SUPERTYPE_NAME" TEXT,
  "FINAL" INTEGER NOT NULL DEFAULT 1,
  "INSTANTIABLE" INTEGER NOT NULL DEFAULT 1,
  "LOCAL_ATTRIBUTES" INTEGER
);
CREATE TABLE "SYS.METHOD$" (             -- an object type's methods, in the order it declares them
  "OBJ#" INTEGER NOT NULL,
  "METHOD#" INTEGER NOT NULL,
  "NAME" TEXT NOT NULL,
  "METHOD_TYPE" TEXT NOT NULL,           -- MAP, ORDER or PUBLIC
  "PARAMETERS" INTEGER NOT NULL,         -- SELF counted
  "RESULTS" INTEGER NOT NULL,
  "FINAL" INTEGER NOT NULL,
  "INSTANTIABLE" INTEGER NOT NULL,
  "OVERRIDING" INTEGER NOT NULL,
  PRIMARY KEY ("OBJ#", "METHOD#")
);
CREATE TABLE "SYS.COM$" (
  "OBJ#" INTEGER NOT NULL,
  "COL#" INTEGER,                        -- null for the table's own comment
  "COMMENT$" TEXT
);
CREATE TABLE "SYS.LINK$" (
  "OWNER#" INTEGER NOT NULL,             -- 1 (PUBLIC) for public links
  "NAME" TEXT NOT NULL,
  "USERID" TEXT,
  "PASSWORD" TEXT,
  "HOST" TEXT,                           -- connect string or alias of the remote database
  "CTIME" REAL,
  PRIMARY KEY ("OWNER#", "NAME")
);
CREATE TABLE "SYS.DIR$" (
  "OBJ#" INTEGER PRIMARY KEY,
  "PATH" TEXT NOT NULL                   -- as written in CREATE DIRECTORY (a server path)
);
CREATE TABLE "SYS.SYSAUTH$" (
  "GRANTEE#" INTEGER NOT NULL,
  "PRIVILEGE" TEXT NOT NULL,             -- a system privilege, or a role name
  "IS_ROLE" INTEGER NOT NULL DEFAULT 0,
  "ADMIN_OPTION" TEXT NOT NULL DEFAULT 'NO',
  PRIMARY KEY ("GRANTEE#", "PRIVILEGE")
);
CREATE TABLE "SYS.OBJAUTH$" (
  "OBJ#" INTEGER NOT NULL,
  "GRANTOR#" INTEGER NOT NULL,
  "GRANTEE#" INTEGER NOT NULL,
  "PRIVILEGE" TEXT NOT NULL,             -- SELECT, INSERT, UPDATE, DELETE, EXECUTE, ...
  "GRANTABLE" TEXT NOT NULL DEFAULT 'NO',
  PRIMARY KEY ("OBJ#", "GRANTEE#", "PRIVILEGE")
);
CREATE TABLE "SYS.TS$" (
  "TS#" INTEGER PRIMARY KEY,
  "NAME" TEXT NOT NULL UNIQUE,
  "BLOCK_SIZE" INTEGER NOT NULL DEFAULT 8192,
  "STATUS" TEXT NOT NULL DEFAULT 'ONLINE',
  "CONTENTS" TEXT NOT NULL DEFAULT 'PERMANENT'
);
CREATE TABLE "SYS.FILE$" (
  "FILE#" INTEGER PRIMARY KEY,
  "TS#" INTEGER NOT NULL,
  "NAME" TEXT NOT NULL,
  "BYTES" INTEGER NOT NULL
);
CREATE TABLE "SYS.FREE$" (
  "FILE#" INTEGER NOT NULL,
  "TS#" INTEGER NOT NULL,
  "BLOCK#" INTEGER NOT NULL,
  "BYTES" INTEGER NOT NULL
);
CREATE TABLE "SYS.PROPS$" (
  "NAME" TEXT PRIMARY KEY,               -- BANNER, COMPATIBLE, NEXT_OBJ#, DB_NAME, ...
  "VALUE$" TEXT
);
CREATE TABLE "SYS.PARAMETER$" (
  "NAME" TEXT PRIMARY KEY,               -- lower case, as V$PARAMETER shows it
  "VALUE" TEXT,
  "TYPE" INTEGER NOT NULL DEFAULT 2      -- 1 boolean, 2 string, 3 integer
);
CREATE TABLE "SYS.ROLLSEG$" (
  "USN" INTEGER PRIMARY KEY,
  "NAME" TEXT NOT NULL UNIQUE,
  "STATUS" TEXT NOT NULL DEFAULT 'ONLINE',
  "EXTENTS" INTEGER NOT NULL DEFAULT 2,
  "RSSIZE" INTEGER NOT NULL DEFAULT 1056768  -- bytes
);
CREATE TABLE "SYS.UNDO$" (
  "SESSION_ID" INTEGER NOT NULL,
  "SEQ" INTEGER NOT NULL,
  "OBJ#" INTEGER NOT NULL,
  "OP" TEXT NOT NULL,                    -- I, U, D
  "ROW_ID" INTEGER NOT NULL,
  "OLD_VALUES" BLOB,                     -- the row before the change (U, D)
  "SQLITE_NAME" TEXT,                    -- the changed SQLite table when it is outside OBJ$
  "LAST_ROW_ID" INTEGER,                 -- I: the last of consecutive rows inserted (ROW_ID the first)
  PRIMARY KEY ("SESSION_ID", "SEQ")
);
-- Live state, refreshed by the server before a statement that reads the V$ views over it.
CREATE TABLE "SYS.X$SESSION" (
  "SID" INTEGER PRIMARY KEY,
  "SERIAL#" INTEGER,
  "USER#" INTEGER,
  "USERNAME" TEXT,
  "SCHEMANAME" TEXT,
  "OSUSER" TEXT,
  "MACHINE" TEXT,
  "TERMINAL" TEXT,
  "PROGRAM" TEXT,
  "STATUS" TEXT,                         -- ACTIVE while a call runs, else INACTIVE
  "LOGON_TIME" REAL,
  "LAST_CALL_ET" INTEGER,                -- seconds since the current or last call began
  "BLOCK_GETS" INTEGER,
  "CONSISTENT_GETS" INTEGER,
  "PHYSICAL_READS" INTEGER,
  "BLOCK_CHANGES" INTEGER,
  "CONSISTENT_CHANGES" INTEGER,
  "CLIENT_IDENTIFIER" TEXT               -- what DBMS_SESSION.SET_IDENTIFIER set
);
CREATE TABLE "SYS.X$DB_PIPES" (
  "OWNERID" INTEGER,
  "NAME" TEXT NOT NULL,
  "TYPE" TEXT,                           -- PUBLIC, PRIVATE
  "PIPE_SIZE" INTEGER
);
-- Jobs: DBMS_JOB's queue, DBMS_SCHEDULER's jobs and the jobs running now.
CREATE TABLE "SYS.JOB$" (
  "JOB" INTEGER PRIMARY KEY,
  "LOWNER" TEXT,                         -- the user who submitted it (LOG_USER)
  "POWNER" TEXT,                         -- whose privileges it runs with (PRIV_USER)
  "COWNER" TEXT,                         -- its default schema (SCHEMA_USER)
  "LAST_DATE" REAL,                      -- last successful start
  "THIS_DATE" REAL,                      -- start of the current run, null when not running
  "NEXT_DATE" REAL NOT NULL,
  "TOTAL" REAL NOT NULL DEFAULT 0,       -- seconds spent in all runs (TOTAL_TIME)
  "INTERVAL#" TEXT NOT NULL DEFAULT 'null', -- the date expression giving the next run
  "FAILURES" INTEGER,
  "BROKEN" TEXT NOT NULL DEFAULT 'N',    -- Y, N
  "WHAT" TEXT NOT NULL,                  -- the PL/SQL it runs
  "NLSENV" TEXT,
  "INSTANCE" INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE "SYS.SCHEDULER_JOB$" (
  "OWNER" TEXT NOT NULL,
  "JOB_NAME" TEXT NOT NULL,
  "JOB_TYPE" TEXT,                       -- PLSQL_BLOCK, STORED_PROCEDURE, ...
  "JOB_ACTION" TEXT,
  "NUMBER_OF_ARGUMENTS" INTEGER NOT NULL DEFAULT 0,
  "START_DATE" REAL,
  "REPEAT_INTERVAL" TEXT,
  "END_DATE" REAL,
  "JOB_CLASS" TEXT NOT NULL DEFAULT 'DEFAULT_JOB_CLASS',
  "ENABLED" TEXT NOT NULL DEFAULT 'FALSE', -- TRUE, FALSE
  "AUTO_DROP" TEXT NOT NULL DEFAULT 'TRUE',
  "STATE" TEXT NOT NULL DEFAULT 'DISABLED', -- DISABLED, SCHEDULED, RUNNING, SUCCEEDED, FAILED, BROKEN, STOPPED, COMPLETED
  "RUN_COUNT" INTEGER NOT NULL DEFAULT 0,
  "FAILURE_COUNT" INTEGER NOT NULL DEFAULT 0,
  "LAST_START_DATE" REAL,
  "LAST_RUN_DURATION" REAL,              -- seconds
  "NEXT_RUN_DATE" REAL,
  "COMMENTS" TEXT,
  "CTIME" REAL,
  "RESTARTABLE" TEXT NOT NULL DEFAULT 'FALSE',
  "MAX_FAILURES" INTEGER,
  "LOGGING_LEVEL" INTEGER NOT NULL DEFAULT 64, -- DBMS_SCHEDULER.LOGGING_OFF, _RUNS, _FAILED_RUNS, _FULL
  "STOP_ON_WINDOW_CLOSE" TEXT NOT NULL DEFAULT 'FALSE',
  "RESTART_ON_RECOVERY" TEXT NOT NULL DEFAULT 'FALSE',
  "RESTART_ON_FAILURE" TEXT NOT NULL DEFAULT 'FALSE',
  PRIMARY KEY ("OWNER", "JOB_NAME")
);
CREATE TABLE "SYS.JOBS_RUNNING$" (
  "JOB" INTEGER PRIMARY KEY,             -- a JOB$ job being run now
  "SID" INTEGER,                         -- the session running it
  "FAILURES" INTEGER,
  "LAST_DATE" REAL,
  "THIS_DATE" REAL,
  "INSTANCE" INTEGER NOT NULL DEFAULT 0
);
)SQL";

} // namespace engine::catalog
