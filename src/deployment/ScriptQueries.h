// The statements of the script window and its loader and executor, side by side with their variants.
#pragma once

#include <QString>
#include <QStringList>

namespace deployment::queries {

inline QStringList scriptDateOwner() {
    return {QStringLiteral("   select count(*)  stevec from all_tab_columns"),
            QStringLiteral("where owner='ORVI_UTIL' and table_name='ORVI_EXS' and "),
            QStringLiteral("          column_name in ('SCRIPT_OWNER','SCRIPT_DATE')")};
}

// Rows of a script; in multi-installation mode only those of the connected installation.
inline QStringList count(bool ownerOnly) {
    QStringList lines{QStringLiteral("select count(*)  stevilo "), QStringLiteral("  from orvi_util.orvi_exs"),
                      QStringLiteral("  where script_name=:skripta")};
    if (ownerOnly)
        lines << QStringLiteral(" and  script_owner=:upor");
    return lines;
}

// How many rows of a script have each status; in multi-installation mode only the installation's.
inline QStringList statusCounts(bool ownerOnly) {
    QStringList lines{QStringLiteral("select script_stat, count(*) stevilo from orvi_util.orvi_exs"),
                      QStringLiteral("  where script_name=:skripta")};
    if (ownerOnly)
        lines << QStringLiteral(" and  script_owner=:upor");
    lines << QStringLiteral(" group by script_stat");
    return lines;
}

inline QStringList insertExs(bool withDateOwner) {
    QStringList lines{QStringLiteral(" insert into orvi_util.orvi_exs (script_name,script_counter,script_stat,script_cont,script_err")};
    if (withDateOwner)
        lines << QStringLiteral(",script_owner,script_date");
    lines << QStringLiteral(") ") << QStringLiteral("values ")
          << QStringLiteral("(:script_name,:script_counter,'N',:script_cont,null");
    if (withDateOwner)
        lines << QStringLiteral(",:script_owner,sysdate");
    lines << QStringLiteral(")");
    return lines;
}

inline QString skripte(bool ownerRestricted) {
    return ownerRestricted
        ? QStringLiteral("SELECT exs.*,exs.rowid FROM ORVI_UTIL.ORVI_EXS exs WHERE   (:lastnik='*' or SCRIPT_OWNER=:lastnik) and   SCRIPT_NAME=:SKRIPTA AND   (:stat ='A' or SCRIPT_STAT=:stat) AND   (:napaka='A' or  instr( upper(script_err),:napaka)<>0 )   AND   (:filter='A' or orvi_util.getMemoFiltExs(rowid,:filter) ='T')ORDER BY SCRIPT_COUNTER")
        : QStringLiteral("SELECT exs.*,exs.rowid FROM ORVI_UTIL.ORVI_EXS exs WHERE   SCRIPT_NAME=:SKRIPTA AND   (:stat ='A' or SCRIPT_STAT=:stat) AND   (:napaka='A' or  instr( upper(script_err),:napaka)<>0 )   AND   (:filter='A' or orvi_util.getMemoFiltExs(rowid,:filter) ='T')ORDER BY SCRIPT_COUNTER");
}

// Restricted to an owner, it takes the owner as :upor.
inline QString allScripts(bool ownerRestricted) {
    return ownerRestricted
        ? QStringLiteral(" select script_name,count(*) from orvi_util.orvi_exs   where script_owner=:upor"
                         " group by script_name order by script_name desc")
        : QStringLiteral(" select  /*+ INDEX(orvi_exs, ORVI_EX1)*/ script_name,count(*) from orvi_util.orvi_exs group by script_name order by script_name desc");
}

inline QStringList stevecUkazov() {
    return {QStringLiteral("SELECT count(*) stevec FROM ORVI_UTIL.ORVI_EXS "),
            QStringLiteral("    WHERE SCRIPT_NAME=:SKRIPTA AND"),
            QStringLiteral("                  (:stat ='A' or SCRIPT_STAT=:stat) AND"),
            QStringLiteral("           (:napaka='A' or  instr(script_err,:napaka)<>0 )   AND "),
            QStringLiteral("           (:filter='A' or orvi_util.getMemoFiltExs(rowid,:filter) ='T')")};
}

inline QStringList allFK() {
    return {QStringLiteral("select fk.owner,fk.table_name,fk.constraint_name"),
            QStringLiteral("   from all_constraints fk,all_constraints pk"),
            QStringLiteral("  where   pk.owner= :upor and pk.table_name= :tabela and pk.constraint_type='P' and"),
            QStringLiteral("               fk.r_owner= pk.owner  and fk.r_constraint_name=pk.constraint_name")};
}

inline QStringList getLong(bool withOwner) {
    QStringList lines{QStringLiteral("DECLARE"), QStringLiteral("  vred VARCHAR2(30000):='';"),
                      QStringLiteral("  CURSOR curLong IS ")};
    if (withOwner)
        lines << QStringLiteral("     select script_cont from orvi_util.orvi_exs ")
              << QStringLiteral("     where script_name =:skripta and script_owner=:lastnik and script_counter=:stevec;");
    else
        lines << QStringLiteral("     select script_cont from orvi_util.orvi_exs where script_name =:skripta and")
              << QStringLiteral("                script_counter=:stevec;");
    lines << QStringLiteral("BEGIN") << QStringLiteral("   OPEN curLong;") << QStringLiteral("    FETCH curLong INTO :vred;")
          << QStringLiteral("    CLOSE curLong;") << QStringLiteral("END;");
    return lines;
}

// The names a script-list filter finds; it names SCRIPT_OWNER, so it needs the optional columns.
inline QStringList fltScripts() {
    return {QStringLiteral("SELECT  script_name FROM ORVI_UTIL.ORVI_EXS exs"), QStringLiteral("    WHERE "),
            QStringLiteral("           (:lastnik='*' or SCRIPT_OWNER=:lastnik) and"),
            QStringLiteral("           SCRIPT_NAME  like :SKRIPTA and"),
            QStringLiteral("           (:stat='A' or SCRIPT_STAT=:stat) and"),
            QStringLiteral("           ( :napaka ='A' or  instr( upper(script_err),:napaka)<>0)  and "),
            QStringLiteral("           ( :filter ='A' or  orvi_util.getMemoFiltExs(rowid,:filter) ='T' )"), QString(),
            QStringLiteral("GROUP  BY SCRIPT_NAME")};
}

// Every stored statement through the search page's filters; restricted to an owner (:lastnik)
// on a server that hosts several installations. The error filter is case-sensitive here.
inline QStringList find(bool ownerRestricted) {
    QStringList lines{QStringLiteral("SELECT exs.*,exs.rowid FROM ORVI_UTIL.ORVI_EXS exs"),
                      QStringLiteral("    WHERE (:skripte='A' or script_name like :skripte) and")};
    if (ownerRestricted)
        lines << QStringLiteral("           SCRIPT_OWNER=:lastnik and");
    lines << QStringLiteral("           (:stat ='A' or SCRIPT_STAT=:stat) AND")
          << QStringLiteral("           (:napaka='A' or  instr(script_err,:napaka)<>0 )   AND ")
          << QStringLiteral("           (:filter='A' or orvi_util.getMemoFiltExs(rowid,:filter) ='T')")
          << QStringLiteral("ORDER BY SCRIPT_NAME,SCRIPT_COUNTER");
    return lines;
}

// Rows per script, insert second and status. A null date sorts as 1.1.2000, converted with its
// own mask so that no session date format can fail it.
inline QString stat(bool ownerRestricted) {
    return ownerRestricted
        ? QStringLiteral(" select /*+ INDEX(orvi_exs, ORVI_EX1)*/ script_owner,script_name,script_date,script_stat,count(*) stevec"
                         " from orvi_util.orvi_exs  where (:skripta='A' or script_name like :skripta)    and script_owner=:lastnik "
                         "   group by script_owner,script_name,script_date ,script_stat"
                         "   order by nvl(script_date,to_date('1.1.2000','DD.MM.YYYY')) desc,script_name desc,script_stat desc")
        : QStringLiteral(" select /*+ INDEX(orvi_exs, ORVI_EX1)*/ script_name,script_date,script_stat,count(*) stevec"
                         " from orvi_util.orvi_exs   where (:skripta='A' or script_name like :skripta)"
                         "    group by script_name,script_date,script_stat"
                         "  order by nvl(script_date,to_date('1.1.2000','DD.MM.YYYY')) desc,script_name desc,script_stat desc");
}

// The reset to "not executed" (quDyn); restricted to an owner on a multi-installation server.
inline QString resetStatuses(bool ownerRestricted) {
    QString text = QStringLiteral("update  ORVI_UTIL.ORVI_EXS set script_stat='N',script_err=''  where  SCRIPT_NAME= :skripta");
    if (ownerRestricted)
        text += QStringLiteral(" and SCRIPT_OWNER=:lastnik");
    return text;
}

// A whole script deleted (quSql); restricted to an owner on a multi-installation server.
inline QStringList deleteScript(bool ownerRestricted) {
    QStringList lines{QStringLiteral("DELETE ORVI_UTIL.ORVI_EXS WHERE SCRIPT_NAME=:skripta")};
    if (ownerRestricted)
        lines << QStringLiteral(" and SCRIPT_OWNER=:lastnik");
    return lines;
}

// One listed row deleted.
inline QString deleteRow() {
    return QStringLiteral("DELETE ORVI_UTIL.ORVI_EXS WHERE ROWID=:rid");
}

inline QStringList largeRB() {
    return {QStringLiteral("select * from v$rollstat  where usn in"),
            QStringLiteral(" (select usn  from v$rollname where name=:largeRB)")};
}

} // namespace deployment::queries
