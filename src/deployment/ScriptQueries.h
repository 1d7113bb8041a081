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

inline QStringList largeRB() {
    return {QStringLiteral("select * from v$rollstat  where usn in"),
            QStringLiteral(" (select usn  from v$rollname where name=:largeRB)")};
}

} // namespace deployment::queries
