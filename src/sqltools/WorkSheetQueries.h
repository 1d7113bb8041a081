// The statements of the SQL worksheet, its command history, its plan and its BLOB viewer.
#pragma once

#include <QString>
#include <QStringList>

namespace sqltools::queries {

// --- Execution ---------------------------------------------------------------------------------

inline QString serverTime() {
    // The server's clock as the one column CAS.
    return QStringLiteral("select  sysdate cas from dual");
}

inline QString sessionStatistics() {
    // I/O statistics of the session :sid, the number sessionId reads.
    return QStringLiteral("select * from v$sess_io where sid=:sid");
}

// The worksheet's own session among several sessions of its user.
inline QStringList sessionId() {
    // gv$session spans every instance; the user and the audit session id narrow it to the caller,
    // and status ACTIVE with last_call_et=0 keeps the session running this very query.
    return {QStringLiteral("select sid FROM gv$session"),
            QStringLiteral("WHERE user#=uid and status='ACTIVE'  and last_call_et=0"),
            QStringLiteral("and audsid=userenv('SESSIONID')")};
}

inline QString enableServerOutput() {
    // Enables DBMS_OUTPUT on the server with a buffer of 200000.
    return QStringLiteral("begin dbms_output.enable(200000); end;");
}

// The columns of a table for a DESC request; `ownerGiven` adds the owner variable :owner.
inline QStringList describeTable(bool ownerGiven) {
    // Name and type are cut to 20 characters. For NUMBER the length column shows precision and the
    // precision column shows scale: NUMBER(10,2) gives 10 and 2, VARCHAR2(30) gives 30 and null.
    // Without an owner the table must be the connected user's.
    return {QStringLiteral("select substr(column_name,1,20) column_name,substr(data_type,1,20) data_type,"
                           "decode(data_type,'NUMBER',data_precision,data_length) data_length,"
                           "decode(data_type,'NUMBER',data_scale,null) data_precision,nullable,data_default "),
            QStringLiteral(" from all_tab_columns "),
            (ownerGiven ? QStringLiteral("where owner=:owner and table_name=:tabela")
                        : QStringLiteral("where owner=user and table_name=:tabela"))
                + QStringLiteral(" order by column_id")};
}

// --- Command history (ORVI_UTIL.ORVI_HIST) -----------------------------------------------------

inline QStringList historyOfOwner() {
    // Every row of the user :lastnik in slot order, so the pointer row, slot 0, comes first.
    return {QStringLiteral("select * from orvi_util.orvi_hist"),
            QStringLiteral("where hist_user=:lastnik order by hist_zpst")};
}

inline QStringList repairHistoryPointer() {
    // Rewrites the connected user's slot 0, the ring's pointer, with :kazalec.
    return {QStringLiteral("update orvi_util.orvi_hist set hist_ukaz=:kazalec"),
            QStringLiteral("where hist_user=user and hist_zpst=0")};
}

inline QStringList historyPage() {
    // The column SQL shows a command up to its first line break, with "  ..." when more lines
    // follow; hist_ukaz keeps the full text. length(hist_ukaz)>5 drops the pointer row, whose
    // number has at most three digits, empty slots and commands of five characters or fewer.
    return {QStringLiteral("select decode(instr(hist_ukaz,chr(10)),0,hist_ukaz,"
                           "substr(hist_ukaz,1,instr(hist_ukaz,chr(10))-1)||'  ...') SQL,"),
            QStringLiteral("        hist_ukaz,hist_zpst"),
            QStringLiteral(" from orvi_util.orvi_hist"),
            QStringLiteral("    where hist_user=:lastnik and length(hist_ukaz)>5"),
            QStringLiteral(" order by hist_zpst")};
}

inline QStringList updateHistory() {
    // Overwrites the connected user's slot :zapst with :ukaz; nothing is committed.
    return {QStringLiteral("update orvi_util.orvi_hist set hist_ukaz=:ukaz"),
            QStringLiteral("  where hist_user=user and hist_zpst=:zapst")};
}

// Saves :niz into the next slot of the user's ring of 100 commands (slot 0 holds the number of
// the last slot written) and commits; the user's first save creates the 101 rows.
inline QStringList putInHistory() {
    // The FOR UPDATE cursor locks the pointer row until the commit. Examples: pointer '7' makes
    // slot 8 the next slot and the pointer '8'; pointer '100' wraps to slot 1. A new ring starts
    // at pointer '0', so its first command lands in slot 1; after the inserts the cursor is opened
    // and fetched again to read that pointer.
    return {
        QStringLiteral("declare"),
        QStringLiteral("  cursor cKazalec is select hist_ukaz from orvi_util.orvi_hist"),
        QStringLiteral("    where hist_user = user and hist_zpst = 0 for update;"),
        QStringLiteral("  kazalec varchar2(4000);"),
        QStringLiteral("  naslednji number;"),
        QStringLiteral("begin"),
        QStringLiteral("  open cKazalec;"),
        QStringLiteral("  fetch cKazalec into kazalec;"),
        QStringLiteral("  if cKazalec%notfound then"),
        QStringLiteral("    close cKazalec;"),
        QStringLiteral("    insert into orvi_util.orvi_hist (hist_zpst, hist_ukaz, hist_user) values (0, '0', user);"),
        QStringLiteral("    for i in 1 .. 100 loop"),
        QStringLiteral("      insert into orvi_util.orvi_hist (hist_zpst, hist_ukaz, hist_user) values (i, null, user);"),
        QStringLiteral("    end loop;"),
        QStringLiteral("    open cKazalec;"),
        QStringLiteral("    fetch cKazalec into kazalec;"),
        QStringLiteral("  end if;"),
        QStringLiteral("  if to_number(kazalec) >= 100 then"),
        QStringLiteral("    naslednji := 1;"),
        QStringLiteral("  else"),
        QStringLiteral("    naslednji := to_number(kazalec) + 1;"),
        QStringLiteral("  end if;"),
        QStringLiteral("  update orvi_util.orvi_hist set hist_ukaz = to_char(naslednji)"),
        QStringLiteral("    where hist_user = user and hist_zpst = 0;"),
        QStringLiteral("  close cKazalec;"),
        QStringLiteral("  update orvi_util.orvi_hist set hist_ukaz = :niz"),
        QStringLiteral("    where hist_user = user and hist_zpst = naslednji;"),
        QStringLiteral("  commit;"),
        QStringLiteral("end;"),
    };
}

// Deletes the command of slot :zapUkaz from the user's ring and closes the gap in ring order:
// the newer commands move one slot back (through slot 100 to slot 1 when the deleted one is
// older than the wrap), the newest slot empties and the pointer goes one back, to 100 when that
// gives 0 and slot 100 holds a command. Nothing is committed.
inline QStringList deleteFromHistory() {
    // Example without wrap: p=5, k=3 moves slots 4 and 5 to 3 and 4, empties slot 5 and sets p to
    // 4. With wrap: p=2, k=98 moves 99 and 100 to 98 and 99, slot 1 to 100 and slot 2 to 1, then
    // empties slot 2 and sets p to 1. When k>p and p<1, the block returns after emptying slot 100,
    // leaving the pointer as it was.
    return {
        QStringLiteral("declare"),
        QStringLiteral("  k number := :zapUkaz;"),
        QStringLiteral("  p number;"),
        QStringLiteral("  zadnji varchar2(4000);"),
        QStringLiteral("  procedure premakni(pIz number, pV number) is"),
        QStringLiteral("    besedilo varchar2(4000);"),
        QStringLiteral("  begin"),
        QStringLiteral("    select hist_ukaz into besedilo from orvi_util.orvi_hist"),
        QStringLiteral("      where hist_user = user and hist_zpst = pIz;"),
        QStringLiteral("    update orvi_util.orvi_hist set hist_ukaz = besedilo"),
        QStringLiteral("      where hist_user = user and hist_zpst = pV;"),
        QStringLiteral("  end;"),
        QStringLiteral("begin"),
        QStringLiteral("  select to_number(hist_ukaz) into p from orvi_util.orvi_hist"),
        QStringLiteral("    where hist_user = user and hist_zpst = 0 for update;"),
        QStringLiteral("  if k > p then"),
        QStringLiteral("    for i in k .. 99 loop"),
        QStringLiteral("      premakni(i + 1, i);"),
        QStringLiteral("    end loop;"),
        QStringLiteral("    if p < 1 then"),
        QStringLiteral("      update orvi_util.orvi_hist set hist_ukaz = null where hist_user = user and hist_zpst = 100;"),
        QStringLiteral("      return;"),
        QStringLiteral("    end if;"),
        QStringLiteral("    premakni(1, 100);"),
        QStringLiteral("    for i in 1 .. p - 1 loop"),
        QStringLiteral("      premakni(i + 1, i);"),
        QStringLiteral("    end loop;"),
        QStringLiteral("  else"),
        QStringLiteral("    for i in k .. p - 1 loop"),
        QStringLiteral("      premakni(i + 1, i);"),
        QStringLiteral("    end loop;"),
        QStringLiteral("  end if;"),
        QStringLiteral("  update orvi_util.orvi_hist set hist_ukaz = null where hist_user = user and hist_zpst = p;"),
        QStringLiteral("  p := p - 1;"),
        QStringLiteral("  if p = 0 then"),
        QStringLiteral("    select hist_ukaz into zadnji from orvi_util.orvi_hist where hist_user = user and hist_zpst = 100;"),
        QStringLiteral("    if zadnji is not null then"),
        QStringLiteral("      p := 100;"),
        QStringLiteral("    end if;"),
        QStringLiteral("  end if;"),
        QStringLiteral("  update orvi_util.orvi_hist set hist_ukaz = to_char(p) where hist_user = user and hist_zpst = 0;"),
        QStringLiteral("end;"),
    };
}

// --- Plan --------------------------------------------------------------------------------------

inline QString truncatePlanTable() {
    // Empties the plan table, so that the plan read afterwards holds only the next statement's
    // steps.
    return QStringLiteral("TRUNCATE TABLE ORVI_UTIL.ORVI_PLAN_TABLE");
}

inline QString explainPlanFor() {
    // The statement text follows this prefix directly, after its trailing blank.
    return QStringLiteral("EXPLAIN PLAN INTO ORVI_UTIL.ORVI_PLAN_TABLE FOR ");
}

inline QStringList planSteps() {
    // CONNECT BY from id 0 walks the plan tree from its root down; each step is indented by 6
    // blanks per level, only the root (id 0) gets "  Cost=" with its position, and every line is
    // cut to 300 characters in the column ZAPOREDJE.
    return {QStringLiteral("select substr( rtrim(lpad('  ',6*level)||operation||"),
            QStringLiteral("                    decode(id,0,'  Cost='||position)) || ' '||rtrim(options)"),
            QStringLiteral("                    ||' '|| object_name ,1,300) zaporedje"),
            QStringLiteral("FROM orvi_util.orvi_plan_table"),
            QStringLiteral("  connect by prior id=parent_id"),
            QStringLiteral("  start with id=0")};
}

// --- Statement builders ------------------------------------------------------------------------

inline QStringList storedObjects() {
    // :upor and :objekt are LIKE patterns; only standalone procedures and functions are listed.
    return {QStringLiteral("select owner,object_type,object_name,timestamp from all_objects"),
            QStringLiteral("where owner like :upor  and object_name like :objekt and "),
            QStringLiteral(" object_type in ('PROCEDURE','FUNCTION')"),
            QStringLiteral("order by object_type,object_name")};
}

inline QStringList packageMembers() {
    // all_arguments holds one row per argument; the GROUP BY leaves one row per owner, package and
    // member name, so overloads of one name collapse into one row.
    return {QStringLiteral("select owner,package_name,object_name from all_arguments"),
            QStringLiteral("where package_name is not null and"),
            QStringLiteral("          owner like :upor  and object_name like :objekt "),
            QStringLiteral("group by owner,package_name,object_name"),
            QStringLiteral("order by owner,package_name,object_name")};
}

inline QStringList callArguments() {
    // :pack='A' takes the arguments of :objekt in any package or in none; otherwise only those of
    // package :pack. Ordered by position, i.e. in call order.
    return {QStringLiteral("select argument_name,data_type,default_value,in_out from all_arguments "),
            QStringLiteral("where object_name=:objekt and owner=:upor and "),
            QStringLiteral("   (:pack='A' or package_name=:pack)"),
            QStringLiteral("order by position")};
}

inline QStringList ownerTables() {
    // Owner and table name are LIKE patterns.
    return {QStringLiteral("SELECT owner,table_name,tablespace_name FROM  ALL_TABLES"),
            QStringLiteral("WHERE OWNER like :upor AND"),
            QStringLiteral("              TABLE_NAME like :tabela"),
            QStringLiteral(" order by owner,table_name")};
}

inline QStringList tableColumns() {
    // Exact owner and table name; the columns come in definition order.
    return {QStringLiteral("SELECT *  FROM  ALL_TAB_COLUMNS"),
            QStringLiteral("WHERE OWNER=:upor AND"),
            QStringLiteral("              TABLE_NAME= :tabela "),
            QStringLiteral("order by column_id")};
}

// --- Keys --------------------------------------------------------------------------------------

inline QString useRollbackSegment() {
    // The segment's name must follow this text, after its trailing blank.
    return QStringLiteral("SET TRANSACTION USE ROLLBACK SEGMENT ");
}

} // namespace sqltools::queries
