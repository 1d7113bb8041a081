// Reference views: reserved words, NLS parameters, processes, the shared SQL area, temporary
// LOBs, and the settings and sizes of stored PL/SQL units.
#include "engine/catalog/dictionary/DictionarySets.h"

namespace engine::catalog {

namespace {

// Oracle's SQL reserved words (RESERVED 'Y') and the keywords of SQL and PL/SQL that are not.
constexpr const char kReservedWordsQuery[] = R"(
SELECT column1, length(column1), column2, 'N', 'N', 'N', 'N', 0 FROM (VALUES
('ACCESS','Y'),('ADD','Y'),('ADMIN','N'),('AFTER','N'),('ALL','Y'),('ALLOCATE','N'),('ALTER','Y'),
('ANALYZE','N'),('AND','Y'),('ANY','Y'),('ARCHIVE','N'),('ARCHIVELOG','N'),('ARRAY','N'),('AS','Y'),
('ASC','Y'),('AT','N'),('AUDIT','Y'),('AUTHID','N'),('AUTHORIZATION','N'),('AVG','N'),('BACKUP','N'),
('BECOME','N'),('BEFORE','N'),('BEGIN','N'),('BETWEEN','Y'),('BFILE','N'),('BINARY_DOUBLE','N'),
('BINARY_FLOAT','N'),('BINARY_INTEGER','N'),('BLOB','N'),('BODY','N'),('BOOLEAN','N'),('BULK','N'),('BY','Y'),
('BYTE','N'),('CACHE','N'),('CALL','N'),('CASCADE','N'),('CASE','N'),('CAST','N'),('CHANGE','N'),('CHAR','Y'),
('CHARACTER','N'),('CHECK','Y'),('CHECKPOINT','N'),('CLOB','N'),('CLOSE','N'),('CLUSTER','Y'),
('COALESCE','N'),('COLLECT','N'),('COLUMN','Y'),('COLUMNS','N'),('COLUMN_VALUE','Y'),('COMMENT','Y'),
('COMMIT','N'),('COMMITTED','N'),('COMPILE','N'),('COMPRESS','Y'),('CONNECT','Y'),('CONSTANT','N'),
('CONSTRAINT','N'),('CONSTRAINTS','N'),('CONTENTS','N'),('CONTINUE','N'),('CONTROLFILE','N'),('COUNT','N'),
('CREATE','Y'),('CROSS','N'),('CUBE','N'),('CURRENT','Y'),('CURSOR','N'),('CYCLE','N'),('DATABASE','N'),
('DATAFILE','N'),('DATE','Y'),('DAY','N'),('DBA','N'),('DEC','N'),('DECIMAL','Y'),('DECLARE','N'),
('DECODE','N'),('DEFAULT','Y'),('DEFERRABLE','N'),('DEFERRED','N'),('DEFINER','N'),('DELETE','Y'),
('DESC','Y'),('DETERMINISTIC','N'),('DIMENSION','N'),('DIRECTORY','N'),('DISABLE','N'),('DISMOUNT','N'),
('DISTINCT','Y'),('DOUBLE','N'),('DROP','Y'),('EACH','N'),('ELSE','Y'),('ELSIF','N'),('ENABLE','N'),
('END','N'),('ESCAPE','N'),('EVENTS','N'),('EXCEPT','N'),('EXCEPTION','N'),('EXCEPTIONS','N'),
('EXCLUSIVE','Y'),('EXEC','N'),('EXECUTE','N'),('EXISTS','Y'),('EXIT','N'),('EXPLAIN','N'),('EXTENT','N'),
('EXTERNALLY','N'),('EXTRACT','N'),('FALSE','N'),('FETCH','N'),('FILE','Y'),('FIRST','N'),('FLOAT','Y'),
('FOLLOWING','N'),('FOR','Y'),('FORALL','N'),('FORCE','N'),('FOREIGN','N'),('FREELIST','N'),('FREELISTS','N'),
('FROM','Y'),('FULL','N'),('FUNCTION','N'),('GLOBAL','N'),('GOTO','N'),('GRANT','Y'),('GROUP','Y'),
('HASH','N'),('HAVING','Y'),('HOUR','N'),('IDENTIFIED','Y'),('IDENTITY','N'),('IF','N'),('IMMEDIATE','Y'),
('IN','Y'),('INCLUDING','N'),('INCREMENT','Y'),('INDEX','Y'),('INDEXES','N'),('INDICATOR','N'),
('INITIAL','Y'),('INITRANS','N'),('INNER','N'),('INSERT','Y'),('INSTANCE','N'),('INSTEAD','N'),('INT','N'),
('INTEGER','Y'),('INTERSECT','Y'),('INTERVAL','N'),('INTO','Y'),('INVOKER','N'),('IS','Y'),('ISOLATION','N'),
('JOIN','N'),('KEEP','N'),('KEY','N'),('LANGUAGE','N'),('LAST','N'),('LATERAL','N'),('LAYER','N'),
('LEFT','N'),('LEVEL','Y'),('LIBRARY','N'),('LIKE','Y'),('LIMIT','N'),('LINK','N'),('LISTS','N'),('LOB','N'),
('LOCAL','N'),('LOCK','Y'),('LOCKED','N'),('LOG','N'),('LOGFILE','N'),('LONG','Y'),('LOOP','N'),
('MANAGE','N'),('MANUAL','N'),('MATCHED','N'),('MATERIALIZED','N'),('MAX','N'),('MAXDATAFILES','N'),
('MAXEXTENTS','Y'),('MAXINSTANCES','N'),('MAXLOGFILES','N'),('MAXLOGHISTORY','N'),('MAXLOGMEMBERS','N'),
('MAXTRANS','N'),('MAXVALUE','N'),('MERGE','N'),('MIN','N'),('MINEXTENTS','N'),('MINUS','Y'),('MINUTE','N'),
('MINVALUE','N'),('MLSLABEL','Y'),('MOD','N'),('MODE','Y'),('MODEL','N'),('MODIFY','Y'),('MONTH','N'),
('MOUNT','N'),('NATURAL','N'),('NCHAR','N'),('NCLOB','N'),('NESTED_TABLE_ID','Y'),('NEW','N'),('NEXT','N'),
('NO','N'),('NOARCHIVELOG','N'),('NOAUDIT','Y'),('NOCACHE','N'),('NOCOMPRESS','Y'),('NOCOPY','N'),
('NOCYCLE','N'),('NOMAXVALUE','N'),('NOMINVALUE','N'),('NONE','N'),('NOORDER','N'),('NORESETLOGS','N'),
('NORMAL','N'),('NOSORT','N'),('NOT','Y'),('NOWAIT','Y'),('NULL','Y'),('NULLS','N'),('NUMBER','Y'),
('NUMERIC','N'),('NVARCHAR2','N'),('NVL','N'),('OBJECT','N'),('OF','Y'),('OFF','N'),('OFFLINE','Y'),
('OFFSET','N'),('OLD','N'),('ON','Y'),('ONLINE','Y'),('ONLY','N'),('OPEN','N'),('OPTIMAL','N'),('OPTION','Y'),
('OR','Y'),('ORDER','Y'),('OTHERS','N'),('OUT','N'),('OUTER','N'),('OVER','N'),('OWN','N'),('PACKAGE','N'),
('PARALLEL','N'),('PARTITION','N'),('PCTFREE','Y'),('PCTINCREASE','N'),('PCTUSED','N'),('PERCENT','N'),
('PIPELINED','N'),('PIVOT','N'),('PLAN','N'),('PRAGMA','N'),('PRECEDING','N'),('PRECISION','N'),
('PRESERVE','N'),('PRIMARY','N'),('PRIOR','Y'),('PRIVATE','N'),('PRIVILEGES','N'),('PROCEDURE','N'),
('PROFILE','N'),('PUBLIC','Y'),('PURGE','N'),('QUOTA','N'),('RAISE','N'),('RANGE','N'),('RAW','Y'),
('READ','N'),('REAL','N'),('RECORD','N'),('RECOVER','N'),('RECYCLEBIN','N'),('REF','N'),('REFERENCES','N'),
('REFERENCING','N'),('RENAME','Y'),('REPLACE','N'),('RESETLOGS','N'),('RESOURCE','Y'),('RESTRICTED','N'),
('RETURN','N'),('RETURNING','N'),('REUSE','N'),('REVERSE','N'),('REVOKE','Y'),('RIGHT','N'),('ROLE','N'),
('ROLES','N'),('ROLLBACK','N'),('ROLLUP','N'),('ROW','Y'),('ROWID','Y'),('ROWNUM','Y'),('ROWS','Y'),
('SAMPLE','N'),('SAVEPOINT','N'),('SCHEMA','N'),('SCN','N'),('SECOND','N'),('SECTION','N'),('SEGMENT','N'),
('SELECT','Y'),('SEQUENCE','N'),('SERIALIZABLE','N'),('SESSION','Y'),('SET','Y'),('SETS','N'),('SHARE','Y'),
('SHARED','N'),('SIBLINGS','N'),('SIZE','Y'),('SKIP','N'),('SMALLINT','Y'),('SNAPSHOT','N'),('SOME','N'),
('SORT','N'),('SQL','N'),('SQLCODE','N'),('SQLERRM','N'),('START','Y'),('STATEMENT_ID','N'),
('STATISTICS','N'),('STOP','N'),('STORAGE','N'),('SUBTYPE','N'),('SUCCESSFUL','Y'),('SUM','N'),('SWITCH','N'),
('SYNONYM','Y'),('SYSDATE','Y'),('SYSTEM','N'),('SYSTIMESTAMP','N'),('TABLE','Y'),('TABLES','N'),
('TABLESPACE','N'),('TEMPORARY','N'),('THEN','Y'),('THREAD','N'),('TIES','N'),('TIME','N'),('TIMESTAMP','N'),
('TO','Y'),('TRACING','N'),('TRANSACTION','N'),('TRIGGER','Y'),('TRUE','N'),('TRUNCATE','N'),('TYPE','N'),
('UID','Y'),('UNBOUNDED','N'),('UNDER','N'),('UNION','Y'),('UNIQUE','Y'),('UNLIMITED','N'),('UNPIVOT','N'),
('UNTIL','N'),('UPDATE','Y'),('USE','N'),('USER','Y'),('USING','N'),('VALIDATE','Y'),('VALUE','N'),
('VALUES','Y'),('VARCHAR','Y'),('VARCHAR2','Y'),('VARRAY','N'),('VARYING','N'),('VIEW','Y'),('WHEN','N'),
('WHENEVER','Y'),('WHERE','Y'),('WHILE','N'),('WITH','Y'),('WORK','N'),('WRITE','N'),('YEAR','N'),
('ZONE','N')))";

// The compiler settings of each stored unit: the SETTINGS$ row where its compilation recorded
// one, else what this server compiles with.
#define KV_SETTING(param, fallback) \
    "COALESCE((SELECT s.\"VALUE\" FROM \"SYS.SETTINGS$\" s WHERE s.\"OBJ#\" = o.\"OBJ#\" AND s.\"PARAM\" = '" param "'), " fallback ")"

constexpr ViewFamily kFamilies[] = {
    {.suffix = "PLSQL_OBJECT_SETTINGS",
     .columns = R"(OWNER VARCHAR2(128) NOT NULL, NAME VARCHAR2(128) NOT NULL, TYPE VARCHAR2(12),
        PLSQL_OPTIMIZE_LEVEL NUMBER, PLSQL_CODE_TYPE VARCHAR2(4000), PLSQL_DEBUG VARCHAR2(4000),
        PLSQL_WARNINGS VARCHAR2(4000), NLS_LENGTH_SEMANTICS VARCHAR2(4000), PLSQL_CCFLAGS VARCHAR2(4000),
        PLSCOPE_SETTINGS VARCHAR2(4000), ORIGIN_CON_ID NUMBER)",
     .query = "SELECT o.\"OWNER#\", o.\"OWNER\", o.\"NAME\", o.\"OBJECT_TYPE\", "
              "CAST(" KV_SETTING("plsql_optimize_level", "2") " AS INTEGER), "
              KV_SETTING("plsql_code_type", "'INTERPRETED'") ", " KV_SETTING("plsql_debug", "'FALSE'") ", "
              KV_SETTING("plsql_warnings", "'DISABLE:ALL'") ", " KV_SETTING("nls_length_semantics", "'BYTE'") ", "
              KV_SETTING("plsql_ccflags", "NULL") ", " KV_SETTING("plscope_settings", "'IDENTIFIERS:NONE'") ", 0 "
              "FROM \"SYS.INT$OBJ\" o WHERE o.\"TYPE#\" IN (7, 8, 9, 11, 12, 13, 14)",
     .userOmits = "OWNER"},
    // The stand-in keeps no compiled code apart from the source: the parsed and code sizes are
    // the source's.
    {.suffix = "OBJECT_SIZE",
     .columns = R"(OWNER VARCHAR2(128) NOT NULL, NAME VARCHAR2(128) NOT NULL, TYPE VARCHAR2(12),
        SOURCE_SIZE NUMBER, PARSED_SIZE NUMBER, CODE_SIZE NUMBER, ERROR_SIZE NUMBER)",
     .query = R"(
SELECT o."OWNER#", o."OWNER", o."NAME", o."OBJECT_TYPE", src.size, src.size, src.size,
       COALESCE((SELECT SUM(length(e."TEXT")) FROM "SYS.ERROR$" e WHERE e."OBJ#" = o."OBJ#"), 0)
FROM "SYS.INT$OBJ" o
JOIN (SELECT s."OBJ#" AS obj, SUM(length(s."SOURCE")) AS size FROM "SYS.SOURCE$" s GROUP BY s."OBJ#") src
  ON src.obj = o."OBJ#")",
     .userOmits = "OWNER",
     .withAll = false},
};

#undef KV_SETTING

constexpr DictionaryView kViews[] = {
    {"V$RESERVED_WORDS",
     R"(KEYWORD VARCHAR2(128), LENGTH NUMBER, RESERVED VARCHAR2(1), RES_TYPE VARCHAR2(1), RES_ATTR VARCHAR2(1),
        RES_SEMI VARCHAR2(1), DUPLICATE VARCHAR2(1), CON_ID NUMBER)",
     kReservedWordsQuery, false},
    {"V$NLS_PARAMETERS", "PARAMETER VARCHAR2(64), VALUE VARCHAR2(64), CON_ID NUMBER",
     R"(SELECT p."PARAMETER", p."VALUE", 0 FROM "SYS.NLS_SESSION_PARAMETERS" p
        UNION ALL SELECT 'NLS_CHARACTERSET', 'EE8MSWIN1250', 0
        UNION ALL SELECT 'NLS_NCHAR_CHARACTERSET', 'AL16UTF16', 0)",
     false},
    // One dedicated server process for each session.
    {"V$PROCESS",
     R"(ADDR VARCHAR2(16), PID NUMBER, SOSID VARCHAR2(24), SPID VARCHAR2(24), STID VARCHAR2(24),
        EXECUTION_TYPE VARCHAR2(10), PNAME VARCHAR2(5), USERNAME VARCHAR2(15), SERIAL# NUMBER, TERMINAL VARCHAR2(30),
        PROGRAM VARCHAR2(84), TRACEID VARCHAR2(255), TRACEFILE VARCHAR2(513), BACKGROUND VARCHAR2(1),
        LATCHWAIT VARCHAR2(16), LATCHSPIN VARCHAR2(16), PGA_USED_MEM NUMBER, PGA_ALLOC_MEM NUMBER,
        PGA_FREEABLE_MEM NUMBER, PGA_MAX_MEM NUMBER, CON_ID NUMBER)",
     R"(SELECT printf('%016X', s."SID"), s."SID" + 1, CAST(s."SID" AS TEXT), CAST(s."SID" AS TEXT), CAST(s."SID" AS TEXT),
        'PROCESS', NULL, s."OSUSER", s."SERIAL#", s."TERMINAL", s."PROGRAM", NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0
        FROM "SYS.X$SESSION" s)",
     false},
    // The stand-in keeps no shared SQL area: statements are compiled per session, so the area
    // is always empty.
    {"V$SQLAREA",
     R"(SQL_TEXT VARCHAR2(1000), SQL_FULLTEXT CLOB, SQL_ID VARCHAR2(13), SHARABLE_MEM NUMBER, PERSISTENT_MEM NUMBER,
        RUNTIME_MEM NUMBER, SORTS NUMBER, VERSION_COUNT NUMBER, LOADED_VERSIONS NUMBER, OPEN_VERSIONS NUMBER,
        USERS_OPENING NUMBER, FETCHES NUMBER, EXECUTIONS NUMBER, USERS_EXECUTING NUMBER, LOADS NUMBER,
        FIRST_LOAD_TIME VARCHAR2(76), INVALIDATIONS NUMBER, PARSE_CALLS NUMBER, DISK_READS NUMBER,
        BUFFER_GETS NUMBER, ROWS_PROCESSED NUMBER, COMMAND_TYPE NUMBER, OPTIMIZER_MODE VARCHAR2(10),
        PARSING_USER_ID NUMBER, PARSING_SCHEMA_ID NUMBER, PARSING_SCHEMA_NAME VARCHAR2(128), MODULE VARCHAR2(64),
        ACTION VARCHAR2(64), CPU_TIME NUMBER, ELAPSED_TIME NUMBER, LAST_ACTIVE_TIME DATE, CON_ID NUMBER)",
     R"(SELECT NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0, 0, NULL, 0, 0, NULL, NULL,
        NULL, 0, 0, NULL, 0 WHERE 0)",
     false},
    // LOBs are values here, never temporary LOB locators: every session holds none.
    {"V$TEMPORARY_LOBS", "SID NUMBER, CACHE_LOBS NUMBER, NOCACHE_LOBS NUMBER, ABSTRACT_LOBS NUMBER, CON_ID NUMBER",
     R"(SELECT s."SID", 0, 0, 0, 0 FROM "SYS.X$SESSION" s)", false},
};

} // namespace

DictionarySet referenceViews() { return {kFamilies, kViews}; }

} // namespace engine::catalog
