// Every top-level form of Oracle's SQL, one or two valid statements each: each runs, or fails
// with ORA-03001 naming the construct it stopped at; never with a syntax error.
#include "../EngineTestDatabase.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine::testing {

namespace {

struct Sweep {
    const char* statement;
    // What an ORA-03001 must name when the statement does not run; nullptr: it must run. One
    // that starts "ORA-" is Oracle's own answer where nothing is missing (an empty recycle bin).
    const char* construct;
};

// Objects the statements below work on, in SYSTEM's schema.
const char* const kFixture[] = {
    "CREATE TABLE dept (deptno NUMBER(2) PRIMARY KEY, dname VARCHAR2(14), loc VARCHAR2(13))",
    "CREATE TABLE emp (empno NUMBER(4) PRIMARY KEY, ename VARCHAR2(10), job VARCHAR2(9), mgr NUMBER(4), "
    "hiredate DATE, sal NUMBER(7,2), comm NUMBER(7,2), deptno NUMBER(2) REFERENCES dept)",
    "INSERT INTO dept VALUES (10, 'ACCOUNTING', 'NEW YORK')",
    "INSERT INTO dept VALUES (20, 'RESEARCH', 'DALLAS')",
    "INSERT INTO emp VALUES (7839, 'KING', 'PRESIDENT', NULL, DATE '1981-11-17', 5000, NULL, 10)",
    "INSERT INTO emp VALUES (7566, 'JONES', 'MANAGER', 7839, DATE '1981-04-02', 2975, NULL, 20)",
    "INSERT INTO emp VALUES (7369, 'SMITH', 'CLERK', 7566, DATE '1980-12-17', 800, NULL, 20)",
    "CREATE TABLE bonus (ename VARCHAR2(10), job VARCHAR2(9), sal NUMBER, comm NUMBER)",
    "CREATE TABLE sales (prod VARCHAR2(10), yr NUMBER, amount NUMBER)",
    "CREATE OR REPLACE FUNCTION twice(p NUMBER) RETURN NUMBER IS BEGIN RETURN 2 * p; END;",
    "CREATE OR REPLACE PROCEDURE noop IS BEGIN NULL; END;",
    "CREATE OR REPLACE TYPE num_list AS TABLE OF NUMBER",
    "CREATE TABLE plan_table (statement_id VARCHAR2(30), operation VARCHAR2(30), options VARCHAR2(255), "
    "object_owner VARCHAR2(128), object_name VARCHAR2(128), id NUMBER, parent_id NUMBER, position NUMBER)",
    "COMMIT",
};

const Sweep kSweep[] = {
    // queries: the clauses of SELECT
    {"SELECT ename FROM emp ORDER BY sal DESC FETCH FIRST 2 ROWS ONLY", nullptr},
    {"SELECT ename FROM emp ORDER BY sal OFFSET 1 ROWS FETCH NEXT 1 ROW ONLY", nullptr},
    {"SELECT ename FROM emp ORDER BY sal FETCH FIRST 50 PERCENT ROWS ONLY", "PERCENT"},
    {"SELECT ename FROM emp ORDER BY deptno FETCH FIRST 1 ROWS WITH TIES", "WITH TIES"},
    {"SELECT d.dname, e.ename FROM dept d CROSS APPLY (SELECT ename FROM emp e WHERE e.deptno = d.deptno) e", nullptr},
    {"SELECT d.dname, e.ename FROM dept d OUTER APPLY (SELECT ename FROM emp e WHERE e.deptno = d.deptno) e", nullptr},
    {"SELECT d.dname, e.ename FROM dept d, LATERAL (SELECT ename FROM emp e WHERE e.deptno = d.deptno) e", nullptr},
    {"SELECT d.dname, e.n FROM dept d LEFT JOIN LATERAL (SELECT COUNT(*) n FROM emp e WHERE e.deptno = d.deptno) e ON 1 = 1",
     nullptr},
    {"SELECT * FROM (SELECT deptno, sal FROM emp) PIVOT (SUM(sal) FOR deptno IN (10 AS d10, 20 AS d20))", "PIVOT"},
    {"SELECT * FROM sales UNPIVOT (amount FOR yr IN (amount AS 1))", "UNPIVOT"},
    {"SELECT deptno, s FROM emp GROUP BY deptno MODEL DIMENSION BY (deptno) MEASURES (SUM(sal) s) RULES (s[10] = 1)",
     "MODEL"},
    {"SELECT * FROM emp MATCH_RECOGNIZE (ORDER BY hiredate MEASURES FIRST(ename) AS f ONE ROW PER MATCH "
     "PATTERN (a b*) DEFINE b AS b.sal > PREV(b.sal))",
     "MATCH_RECOGNIZE"},
    {"SELECT LEVEL, ename FROM emp START WITH mgr IS NULL CONNECT BY PRIOR empno = mgr", nullptr},
    {"SELECT ename FROM emp START WITH mgr IS NULL CONNECT BY NOCYCLE PRIOR empno = mgr ORDER SIBLINGS BY ename",
     "ORDER SIBLINGS BY"},
    {"SELECT ename FROM emp AS OF TIMESTAMP SYSDATE - 1/24", "flashback queries"},
    {"SELECT ename FROM emp VERSIONS BETWEEN SCN MINVALUE AND MAXVALUE", "flashback queries"},
    {"SELECT COUNT(*) FROM emp SAMPLE (50)", "SAMPLE"},
    {"SELECT ename FROM emp PARTITION (p1)", "partition-extended table names"},
    {"SELECT ename FROM emp FOR UPDATE", nullptr},
    {"SELECT ename FROM emp FOR UPDATE OF sal NOWAIT", nullptr},
    {"SELECT ename FROM emp FOR UPDATE WAIT 5", nullptr},
    {"SELECT ename FROM emp FOR UPDATE SKIP LOCKED", "SKIP LOCKED"},
    {"WITH d AS (SELECT deptno FROM dept) SELECT * FROM d", nullptr},
    {"WITH r (n) AS (SELECT 1 FROM dual UNION ALL SELECT n + 1 FROM r WHERE n < 3) SELECT n FROM r",
     "recursive WITH clause"},
    {"WITH FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END; SELECT f FROM dual", "PL/SQL in the WITH clause"},
    {"SELECT deptno, SUM(sal) FROM emp GROUP BY ROLLUP (deptno)", nullptr},
    {"SELECT deptno, job, SUM(sal) FROM emp GROUP BY GROUPING SETS ((deptno), (job))", "GROUPING SETS"},
    {"SELECT ename, RANK() OVER (ORDER BY sal DESC) FROM emp", nullptr},
    {"SELECT RANK(1000) WITHIN GROUP (ORDER BY sal) FROM emp", nullptr},
    {"SELECT LISTAGG(ename, ',') WITHIN GROUP (ORDER BY ename) FROM emp", nullptr},
    {"SELECT MAX(sal) KEEP (DENSE_RANK FIRST ORDER BY hiredate) FROM emp", "KEEP"},
    {"SELECT ename FROM emp e WHERE EXISTS (SELECT 1 FROM dept d WHERE d.deptno = e.deptno)", nullptr},
    {"SELECT CURSOR(SELECT 1 FROM dual) FROM dual", "CURSOR expressions"},
    {"SELECT * FROM TABLE(num_list(1, 2))", nullptr},
    {"SELECT twice(p => 2) FROM dual", nullptr},
    {"SELECT JSON_OBJECT('name' VALUE ename) FROM emp", nullptr},
    {"SELECT JSON_ARRAY(1, 2) FROM dual", "JSON"},
    {"SELECT JSON_VALUE('{\"a\":1}', '$.a') FROM dual", "JSON"},
    {"SELECT JSON_QUERY('{\"a\":[1]}', '$.a') FROM dual", "JSON"},
    {"SELECT * FROM JSON_TABLE('[1,2]', '$[*]' COLUMNS (n NUMBER PATH '$'))", "JSON"},
    {"SELECT ename FROM emp WHERE JSON_EXISTS('{\"a\":1}', '$.a')", "JSON"},
    {"SELECT JSON_ARRAYAGG(ename) FROM emp", "JSON"},
    {"SELECT XMLELEMENT(\"e\", ename) FROM emp", "XML"},
    {"SELECT NLSSORT(ename, 'NLS_SORT=BINARY') FROM emp", nullptr},
    {"SELECT TO_CHAR(1234.5, 'L9G999D99') FROM dual", nullptr},
    {"SELECT TO_CHAR(1999, 'RN') FROM dual", nullptr},
    {"SELECT INTERVAL '1' DAY FROM dual", nullptr},
    {"SELECT SYSDATE + INTERVAL '1-6' YEAR TO MONTH FROM dual", nullptr},
    {"SELECT t.* FROM emp t WHERE ename IS NOT NULL", nullptr},
    {"SELECT a.ename FROM emp a LEFT JOIN dept b PARTITION BY (b.loc) ON a.deptno = b.deptno",
     "partitioned outer join"},
    {"SELECT FIRST_VALUE(sal) RESPECT NULLS OVER (ORDER BY sal) FROM emp", nullptr},
    {"SELECT FIRST_VALUE(sal IGNORE NULLS) OVER (ORDER BY sal) FROM emp", nullptr},
    {"SELECT LAST_VALUE(sal) IGNORE NULLS OVER (ORDER BY sal) FROM emp", nullptr},
    {"SELECT LAG(comm IGNORE NULLS, 1, 0) OVER (ORDER BY sal), LEAD(comm) IGNORE NULLS OVER (ORDER BY sal) FROM emp", nullptr},
    {"SELECT NTH_VALUE(sal, 2) FROM FIRST OVER (ORDER BY sal) FROM emp", "NTH_VALUE"},
    {"SELECT N'abc', nq'[it's]' FROM dual", nullptr},
    {"SELECT SYSTIMESTAMP AT TIME ZONE 'UTC' FROM dual", "AT TIME ZONE"},
    {"SELECT SYSTIMESTAMP AT LOCAL FROM dual", "AT LOCAL"},
    {"SELECT TO_NUMBER('x' DEFAULT 0 ON CONVERSION ERROR) FROM dual", "ON CONVERSION ERROR"},
    {"SELECT CAST('x' AS NUMBER DEFAULT 0 ON CONVERSION ERROR) FROM dual", "ON CONVERSION ERROR"},
    {"SELECT VALIDATE_CONVERSION('x' AS NUMBER) FROM dual", "VALIDATE_CONVERSION"},
    {"SELECT LISTAGG(ename, ',' ON OVERFLOW TRUNCATE) WITHIN GROUP (ORDER BY ename) FROM emp", "ON OVERFLOW"},
    {"SELECT ename FROM emp WHERE LNNVL(sal > 1000)", nullptr},
    // Oracle's built-in functions this database does not compute name themselves; a name nobody
    // defined stays Oracle's invalid identifier.
    {"SELECT ORA_HASH(ename) FROM emp", "ORA_HASH function"},
    {"SELECT WIDTH_BUCKET(sal, 0, 5000, 5), BIN_TO_NUM(1, 0), STANDARD_HASH(ename, 'SHA256') FROM emp", nullptr},
    {"SELECT STATS_MODE(deptno) FROM emp", "STATS_MODE function"},
    {"SELECT no_such_function(sal) FROM emp", "ORA-00904"},
    {"SELECT TRANSLATE('abc' USING CHAR_CS) FROM dual", "USING CHAR_CS"},
    {"SELECT ename FROM emp ORDER BY ename COLLATE BINARY_CI", "COLLATE"},
    {"SELECT ename FROM emp WHERE sal IS NOT NAN", "IS NAN"},
    {"SELECT ename FROM emp WHERE ename IS JSON", "IS JSON"},
    {"DECLARE t TIMESTAMP; BEGIN t := SYSTIMESTAMP AT TIME ZONE 'UTC'; END;", "AT TIME ZONE"},
    // DML
    {"INSERT INTO bonus (ename, sal) SELECT ename, sal FROM emp", nullptr},
    {"INSERT ALL INTO bonus (ename) VALUES (ename) INTO bonus (ename, job) VALUES (ename, job) SELECT ename, job FROM emp",
     nullptr},
    {"INSERT FIRST WHEN sal > 1000 THEN INTO bonus (ename, sal) VALUES (ename, sal) ELSE INTO bonus (ename) VALUES (ename) "
     "SELECT ename, sal FROM emp",
     nullptr},
    {"BEGIN DBMS_ERRLOG.CREATE_ERROR_LOG('bonus'); END;", nullptr},
    {"INSERT INTO bonus (ename) VALUES ('X') LOG ERRORS INTO err$_bonus ('tag') REJECT LIMIT UNLIMITED", nullptr},
    {"DELETE FROM bonus WHERE ename = 'X' LOG ERRORS REJECT LIMIT 5", nullptr},
    {"INSERT ALL INTO bonus (ename) VALUES (ename) LOG ERRORS INTO err$_bonus ('all') REJECT LIMIT UNLIMITED "
     "SELECT ename FROM emp",
     nullptr},
    {"INSERT INTO bonus (ename, sal) VALUES ('D', DEFAULT)", nullptr},
    {"UPDATE bonus SET sal = DEFAULT", nullptr},
    {"UPDATE emp SET sal = sal WHERE empno = 7369", nullptr},
    {"UPDATE emp e SET (sal, comm) = (SELECT e.sal, e.comm FROM dual) WHERE empno = 7369", nullptr},
    {"DELETE FROM bonus WHERE ename = 'X'", nullptr},
    {"MERGE INTO bonus b USING emp e ON (b.ename = e.ename) WHEN MATCHED THEN UPDATE SET b.sal = e.sal "
     "WHEN NOT MATCHED THEN INSERT (ename, sal) VALUES (e.ename, e.sal)",
     nullptr},
    {"MERGE INTO bonus b USING emp e ON (b.ename = e.ename) WHEN MATCHED THEN UPDATE SET b.sal = e.sal "
     "LOG ERRORS INTO err$_bonus REJECT LIMIT UNLIMITED",
     nullptr},
    {"LOCK TABLE emp IN EXCLUSIVE MODE NOWAIT", nullptr},
    {"LOCK TABLE emp PARTITION (p1) IN SHARE MODE", "partition-extended table names"},
    {"LOCK TABLE emp, dept IN ROW EXCLUSIVE MODE WAIT 5", nullptr},
    {"CALL noop()", nullptr},
    {"CALL twice(2) INTO :x", "ORA-01008"},
    {"EXPLAIN PLAN FOR SELECT * FROM emp", nullptr},
    // transaction control and session statements
    {"COMMIT", nullptr},
    {"SET TRANSACTION READ WRITE", nullptr},
    {"SAVEPOINT a", nullptr},
    {"ROLLBACK TO SAVEPOINT a", nullptr},
    {"COMMIT WORK", nullptr},
    {"COMMIT WRITE BATCH NOWAIT", nullptr},
    {"COMMIT FORCE '22.57.53', 1234", "ORA-02058"},
    {"ROLLBACK FORCE '22.57.53'", "ORA-02058"},
    {"ALTER SESSION SET EVENTS '10046 trace name context forever, level 12'", nullptr},
    {"SET CONSTRAINTS ALL DEFERRED", nullptr},
    {"SET ROLE ALL", "SET ROLE"},
    {"ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'", nullptr},
    {"ALTER SESSION SET RECYCLEBIN = OFF COMMIT_WRITE = 'BATCH,NOWAIT' \"_optimizer_use_feedback\" = FALSE", nullptr},
    {"ALTER SESSION SET DDL_LOCK_TIMEOUT = 10", "DDL_LOCK_TIMEOUT"},
    {"ALTER SESSION ENABLE PARALLEL DML", "ALTER SESSION ENABLE"},
    {"ALTER SYSTEM FLUSH SHARED_POOL", "ALTER SYSTEM FLUSH"},
    {"ALTER SYSTEM KILL SESSION '1,2'", "ALTER SYSTEM KILL"},
    // tables, views, indexes, sequences, synonyms
    {"CREATE TABLE sweep_v (a NUMBER, b NUMBER GENERATED ALWAYS AS (a * 2) VIRTUAL)", nullptr},
    {"CREATE TABLE sweep_v2 (a NUMBER, b AS (a * 2))", nullptr},
    {"CREATE TABLE sweep_id (id NUMBER GENERATED BY DEFAULT ON NULL AS IDENTITY (START WITH 1 INCREMENT BY 1), "
     "n VARCHAR2(10))",
     nullptr},
    {"CREATE TABLE sweep_phys (a NUMBER) PCTUSED 40 FREELISTS 1 FREELIST GROUPS 1 ROWDEPENDENCIES MONITORING "
     "ROW STORE COMPRESS ADVANCED NO INMEMORY RESULT_CACHE (MODE DEFAULT)",
     nullptr},
    {"CREATE TABLE sweep_phys2 (a NUMBER) COMPRESS FOR OLTP INMEMORY PARALLEL 4", nullptr},
    {"CREATE TABLE sweep_coll (a VARCHAR2(10) COLLATE BINARY VISIBLE, b VARCHAR2(10) COLLATE BINARY_CI)",
     "column collations"},
    {"CREATE TABLE sweep_inv (a NUMBER INVISIBLE)", "invisible columns"},
    {"CREATE TABLE sweep_don (a NUMBER DEFAULT ON NULL 0)", "DEFAULT ON NULL"},
    {"CREATE GLOBAL TEMPORARY TABLE sweep_tmp (a NUMBER) ON COMMIT PRESERVE ROWS", nullptr},
    {"CREATE TABLE sweep_ctas AS SELECT * FROM emp WHERE 1 = 0", nullptr},
    {"ALTER TABLE sweep_ctas ADD (x NUMBER)", nullptr},
    {"ALTER TABLE sweep_ctas MODIFY (x NUMBER(5))", nullptr},
    {"ALTER TABLE sweep_ctas RENAME COLUMN x TO y", nullptr},
    {"ALTER TABLE sweep_ctas DROP COLUMN y", nullptr},
    {"ALTER TABLE sweep_ctas MOVE", nullptr},
    {"ALTER TABLE sweep_ctas ENABLE ROW MOVEMENT", nullptr},
    {"ALTER TABLE sweep_ctas SET UNUSED (comm) ONLINE", nullptr},
    {"ALTER TABLE sweep_ctas DROP UNUSED COLUMNS CHECKPOINT 100", nullptr},
    {"ALTER TABLE sweep_ctas MODIFY (ename VISIBLE)", nullptr},
    {"ALTER TABLE sweep_ctas MODIFY ename INVISIBLE", "invisible columns"},
    {"ALTER TABLE sweep_ctas ADD SUPPLEMENTAL LOG DATA (PRIMARY KEY) COLUMNS", "supplemental logging"},
    {"ALTER TABLE sweep_ctas ADD PERIOD FOR valid_time", "PERIOD FOR"},
    {"ALTER TABLE emp DROP PRIMARY KEY KEEP INDEX", "KEEP INDEX"},
    {"CREATE PRIVATE TEMPORARY TABLE ora$ptt_sweep (a NUMBER) ON COMMIT DROP DEFINITION", "private temporary tables"},
    {"COMMENT ON TABLE sweep_ctas IS 'copy'", nullptr},
    {"COMMENT ON COLUMN sweep_ctas.ename IS 'name'", nullptr},
    {"CREATE INDEX sweep_i ON sweep_ctas (ename)", nullptr},
    {"CREATE INDEX sweep_i2 ON sweep_ctas (job, sal) COMPRESS 1 ONLINE NOLOGGING PARALLEL 2 INVISIBLE NOSORT", nullptr},
    {"CREATE INDEX sweep_i3 ON sweep_ctas (mgr) LOCAL COMPRESS ADVANCED LOW", nullptr},
    {"CREATE INDEX sweep_i4 ON sweep_ctas (hiredate) GLOBAL PARTITION BY HASH (hiredate) PARTITIONS 2",
     "partitioned indexes"},
    {"CREATE INDEX sweep_fbi ON sweep_ctas (UPPER(ename))", "function-based indexes"},
    {"CREATE BITMAP INDEX sweep_bji ON emp (d.dname) FROM emp e, dept d WHERE e.deptno = d.deptno", "bitmap join indexes"},
    {"ALTER INDEX sweep_i REBUILD", nullptr},
    {"DROP INDEX sweep_i", nullptr},
    {"CREATE OR REPLACE VIEW sweep_view AS SELECT ename FROM emp WITH READ ONLY", nullptr},
    {"ALTER VIEW sweep_view COMPILE", nullptr},
    {"ALTER VIEW sweep_view READ WRITE", nullptr},
    {"ALTER VIEW sweep_view ADD CONSTRAINT sweep_vpk PRIMARY KEY (ename) DISABLE NOVALIDATE", "view constraints"},
    {"CREATE OR REPLACE FORCE EDITIONABLE VIEW sweep_ev BEQUEATH DEFINER AS SELECT ename FROM emp", nullptr},
    {"CREATE OR REPLACE VIEW sweep_bv BEQUEATH CURRENT_USER AS SELECT ename FROM emp", "BEQUEATH CURRENT_USER"},
    {"CREATE EDITIONING VIEW sweep_edv AS SELECT ename FROM emp", "editioning views"},
    {"CREATE VIEW sweep_vc (e, CONSTRAINT sweep_vc_pk PRIMARY KEY (e) RELY DISABLE NOVALIDATE) AS SELECT ename FROM emp",
     "view constraints"},
    {"CREATE OR REPLACE EDITIONABLE SYNONYM sweep_esyn FOR emp", nullptr},
    {"DROP VIEW sweep_view", nullptr},
    {"CREATE SEQUENCE sweep_s START WITH 1 INCREMENT BY 1 NOCACHE", nullptr},
    {"ALTER SEQUENCE sweep_s INCREMENT BY 2", nullptr},
    {"ALTER SEQUENCE sweep_s RESTART START WITH 10", nullptr},
    {"CREATE SEQUENCE sweep_s2 NOSCALE GLOBAL", nullptr},
    {"CREATE SEQUENCE sweep_s3 SCALE NOEXTEND", "scalable sequences"},
    {"CREATE SEQUENCE sweep_s4 SESSION", "session sequences"},
    {"DROP SEQUENCE sweep_s", nullptr},
    {"CREATE SYNONYM sweep_syn FOR emp", nullptr},
    {"ALTER SYNONYM sweep_syn COMPILE", "ALTER SYNONYM"},
    {"DROP SYNONYM sweep_syn", nullptr},
    {"RENAME sweep_ctas TO sweep_ctas2", nullptr},
    {"TRUNCATE TABLE sweep_ctas2", nullptr},
    {"TRUNCATE TABLE sweep_ctas2 PRESERVE MATERIALIZED VIEW LOG DROP ALL STORAGE", nullptr},
    {"TRUNCATE TABLE sweep_ctas2 CASCADE", "TRUNCATE TABLE ... CASCADE"},
    {"ANALYZE TABLE sweep_ctas2 COMPUTE STATISTICS", nullptr},
    {"DROP TABLE sweep_ctas2 PURGE", nullptr},
    {"DROP TABLE sweep_tmp", nullptr},
    {"FLASHBACK TABLE sweep_tmp TO BEFORE DROP", "ORA-38305"},
    {"PURGE RECYCLEBIN", nullptr},
    {"PURGE USER_RECYCLEBIN", nullptr},
    {"PURGE TABLE sweep_tmp", "ORA-38307"},
    {"FLASHBACK DATABASE TO RESTORE POINT before_upgrade", "FLASHBACK DATABASE"},
    // stored code and types
    {"ALTER PROCEDURE noop COMPILE", nullptr},
    {"ALTER FUNCTION twice COMPILE", nullptr},
    {"CREATE OR REPLACE PACKAGE sweep_pkg IS PROCEDURE p; END;", nullptr},
    {"ALTER PACKAGE sweep_pkg COMPILE SPECIFICATION", nullptr},
    {"DROP PACKAGE sweep_pkg", nullptr},
    {"CREATE OR REPLACE TRIGGER sweep_trg BEFORE INSERT ON bonus FOR EACH ROW BEGIN NULL; END;", nullptr},
    {"ALTER TRIGGER sweep_trg DISABLE", nullptr},
    {"ALTER TRIGGER sweep_trg RENAME TO sweep_trg9", "ALTER TRIGGER ... RENAME"},
    {"DROP TRIGGER sweep_trg", nullptr},
    {"CREATE OR REPLACE TRIGGER sweep_ddl AFTER CREATE ON SCHEMA BEGIN NULL; END;", "triggers"},
    {"CREATE OR REPLACE TRIGGER sweep_logon AFTER LOGON ON DATABASE BEGIN NULL; END;", "triggers"},
    {"CREATE OR REPLACE TRIGGER sweep_err AFTER SERVERERROR ON SCHEMA BEGIN NULL; END;", "triggers"},
    {"CREATE OR REPLACE TRIGGER sweep_t1 BEFORE INSERT ON bonus FOR EACH ROW BEGIN NULL; END;", nullptr},
    {"CREATE OR REPLACE TRIGGER sweep_t2 BEFORE INSERT ON bonus FOR EACH ROW FOLLOWS sweep_t1 BEGIN NULL; END;", nullptr},
    // PRECEDES is valid only in a reverse crossedition trigger.
    {"CREATE OR REPLACE TRIGGER sweep_t3 BEFORE INSERT ON bonus FOR EACH ROW REVERSE CROSSEDITION PRECEDES sweep_t1 "
     "BEGIN NULL; END;",
     "crossedition"},
    {"DROP TRIGGER sweep_t1", nullptr},
    {"DROP TRIGGER sweep_t2", nullptr},
    {"CREATE OR REPLACE TYPE sweep_t AS OBJECT (n NUMBER)", "object types"},
    {"CREATE OR REPLACE TYPE sweep_tab AS TABLE OF VARCHAR2(10)", "collection types"},
    {"CREATE LIBRARY sweep_lib AS '/tmp/x.so'", "libraries"},
    {"CREATE JAVA SOURCE NAMED \"Hello\" AS public class Hello {}", "Java"},
    {"DROP TYPE sweep_t", "types"},
    // users, roles, privileges, auditing
    {"CREATE USER sweep_u IDENTIFIED BY pw DEFAULT TABLESPACE users QUOTA UNLIMITED ON users", nullptr},
    {"ALTER USER sweep_u ACCOUNT LOCK", nullptr},
    {"ALTER USER sweep_u PROFILE DEFAULT", nullptr},
    {"ALTER USER sweep_u GRANT CONNECT THROUGH system", "proxy users"},
    {"CREATE USER sweep_u2 NO AUTHENTICATION", "NO AUTHENTICATION"},
    {"GRANT INHERIT PRIVILEGES ON USER sweep_u TO PUBLIC", "INHERIT PRIVILEGES"},
    {"CREATE ROLE sweep_r", nullptr},
    {"GRANT SELECT ON emp TO sweep_r", nullptr},
    {"GRANT READ ON emp TO sweep_r", nullptr},
    {"GRANT CREATE SESSION, CREATE TABLE TO sweep_u", nullptr},
    {"GRANT CREATE MATERIALIZED VIEW, CREATE ANY DIMENSION TO sweep_u", nullptr},
    {"REVOKE CREATE TABLE FROM sweep_u", nullptr},
    {"REVOKE SELECT ON emp FROM sweep_r", nullptr},
    {"DROP ROLE sweep_r", nullptr},
    {"DROP USER sweep_u CASCADE", nullptr},
    {"AUDIT SELECT ON emp BY ACCESS", "AUDIT"},
    {"NOAUDIT SELECT ON emp", "NOAUDIT"},
    {"CREATE AUDIT POLICY sweep_pol ACTIONS SELECT ON emp", "audit policies"},
    {"ASSOCIATE STATISTICS WITH FUNCTIONS twice DEFAULT COST (1, 1, 0)", "ASSOCIATE STATISTICS"},
    {"DISASSOCIATE STATISTICS FROM FUNCTIONS twice", "DISASSOCIATE STATISTICS"},
    {"ADMINISTER KEY MANAGEMENT SET KEYSTORE OPEN IDENTIFIED BY pw", "ADMINISTER KEY MANAGEMENT"},
    // schema objects the stand-in does not keep
    {"CREATE MATERIALIZED VIEW sweep_mv AS SELECT * FROM emp", "materialized views"},
    {"CREATE MATERIALIZED VIEW LOG ON emp", "materialized view"},
    {"COMMENT ON MATERIALIZED VIEW sweep_mv IS 'x'", "materialized views"},
    {"DROP MATERIALIZED VIEW sweep_mv", "materialized views"},
    {"CREATE DIMENSION sweep_dim LEVEL d IS dept.deptno", "dimensions"},
    {"CREATE CLUSTER sweep_cl (deptno NUMBER(2))", "clusters"},
    {"TRUNCATE CLUSTER sweep_cl", "clusters"},
    {"CREATE CONTEXT sweep_ctx USING noop", "application contexts"},
    {"CREATE TABLESPACE sweep_ts DATAFILE 'x.dbf' SIZE 10M", "tablespaces"},
    {"ALTER TABLESPACE users READ ONLY", "tablespaces"},
    {"CREATE PROFILE sweep_prof LIMIT SESSIONS_PER_USER 2", "profiles"},
    {"ALTER PROFILE default LIMIT FAILED_LOGIN_ATTEMPTS 5", "profiles"},
    {"CREATE OUTLINE sweep_out ON SELECT * FROM emp", "outlines"},
    {"CREATE EDITION sweep_ed", "editions"},
    {"CREATE OPERATOR sweep_op BINDING (NUMBER) RETURN NUMBER USING twice", "operators"},
    {"CREATE INDEXTYPE sweep_it FOR sweep_op(NUMBER) USING sweep_impl", "indextypes"},
    {"CREATE FLASHBACK ARCHIVE sweep_fa TABLESPACE users RETENTION 1 YEAR", "flashback archives"},
    {"CREATE RESTORE POINT before_upgrade", "restore points"},
    {"CREATE ROLLBACK SEGMENT rbs9", "rollback segments"},
    {"CREATE PFILE FROM SPFILE", "parameter files"},
    {"CREATE SPFILE FROM PFILE", "parameter files"},
    {"CREATE LOCKDOWN PROFILE sweep_lock", "lockdown profiles"},
    {"CREATE ATTRIBUTE DIMENSION sweep_ad USING dept ATTRIBUTES (deptno) LEVEL d KEY deptno", "attribute dimensions"},
    {"CREATE HIERARCHY sweep_h USING sweep_ad (d)", "hierarchies"},
    {"CREATE ANALYTIC VIEW sweep_av USING sales DIMENSION BY (sweep_ad) MEASURES (amount FACT amount)",
     "analytic views"},
    {"CREATE INMEMORY JOIN GROUP sweep_jg (emp(deptno), dept(deptno))", "join groups"},
    {"CREATE DISKGROUP dg1 EXTERNAL REDUNDANCY DISK '/dev/x'", "disk groups"},
    {"CREATE PLUGGABLE DATABASE pdb2 ADMIN USER a IDENTIFIED BY b", "pluggable databases"},
    {"ALTER PLUGGABLE DATABASE pdb2 OPEN", "pluggable databases"},
    {"CREATE SCHEMA AUTHORIZATION system CREATE TABLE sweep_sch (a NUMBER)", "CREATE SCHEMA"},
    {"ALTER DATABASE BACKUP CONTROLFILE TO TRACE", "ALTER DATABASE"},
    {"CREATE DATABASE sweepdb", "CREATE DATABASE"},
    {"CREATE CONTROLFILE REUSE DATABASE sweepdb NORESETLOGS", "control files"},
    {"ALTER RESOURCE COST CPU_PER_SESSION 100", "ALTER RESOURCE COST"},
    {"ALTER DATABASE LINK sweep_link CONNECT TO a IDENTIFIED BY b", "ALTER DATABASE LINK"},
};

class GrammarSweep : public EngineTestDatabase {
protected:
    GrammarSweep() : EngineTestDatabase("kalvendo-sweep-") {}
};

TEST_F(GrammarSweep, EveryValidStatementRunsOrNamesWhatIsMissing) {
    auto session = logon("SYSTEM", "MANAGER");
    for (const char* statement : kFixture) exec(*session, statement);
    for (const auto& sweep : kSweep) {
        // a stored unit that does not compile is kept with its errors: the first is what it stopped at
        const std::string errors = "SELECT name || ': ' || text FROM user_errors ORDER BY name, sequence";
        const auto before = rows(*session, errors);
        std::string got = messageOf(*session, sweep.statement);
        if (got.empty()) got = "runs";
        if (got == "runs" || got.rfind("ORA-24344", 0) == 0)
            for (const auto& error : rows(*session, errors))
                if (std::find(before.begin(), before.end(), error) == before.end()) {
                    got = error.substr(error.find(": ") + 2);
                    break;
                }
        if (got == "runs") continue;
        // an anonymous block reports where it stopped first (ORA-06550), then what stopped it
        if (got.rfind("ORA-06550", 0) == 0 && got.find('\n') != std::string::npos) got = got.substr(got.find('\n') + 1);
        const std::string unimplemented = "ORA-03001: unimplemented feature: ";
        const std::string construct = sweep.construct ? sweep.construct : "";
        const bool named = construct.rfind("ORA-", 0) == 0
                               ? got.rfind(construct, 0) == 0
                               : sweep.construct && got.rfind(unimplemented, 0) == 0 &&
                                     got.find(construct, unimplemented.size()) != std::string::npos;
        EXPECT_TRUE(named) << sweep.statement << "\n  gave: " << got << "\n  wanted: "
                           << (sweep.construct ? std::string("runs, or ORA-03001 naming ") + sweep.construct
                                               : std::string("runs"));
    }
}

} // namespace

} // namespace engine::testing
