// The statements of the table-size panel.
#pragma once

#include "maintenance/JobPanelQueries.h"

namespace maintenance::doltabelqueries {

// Unlike the analysis panel, which reads dba_jobs, this panel reads all_jobs.
inline QString jobs() { return jobqueries::jobRow(QStringLiteral("all_jobs"), QStringLiteral("ORVI_DT")); }

// The rowid is selected along with every parameter column.
inline QString param() { return QStringLiteral("select param.*,rowid  from  ORVI_UTIL.IMON_PARAM param"); }

inline QString start() {
    // Submits ORVI_DT_COUNT through DBMS_JOB. The first run is at midnight today plus :startnaUra
    // hours (22 gives 22:00 today). The interval 'sysdate+1' sets each next run one day after the
    // previous. The commit makes the submitted job take effect.
    return QStringList{QStringLiteral("DECLARE"),
                       QStringLiteral("  job BINARY_INTEGER;"),
                       QStringLiteral("begin"),
                       QStringLiteral("    dbms_job.submit("),
                       QStringLiteral("           job,"),
                       QStringLiteral("           'begin ORVI_DT_COUNT; end;',"),
                       QStringLiteral("           trunc(sysdate)+:startnaUra/24,"),
                       QStringLiteral("           'sysdate+1' );"),
                       QStringLiteral("     commit;"),
                       QStringLiteral("END;")}
        .join(u'\n');
}

inline QString stevec() {
    // Always two rows, because each aggregate without GROUP BY yields one. vrsta '1' is the
    // largest idxOfDT before the first one dated between :DatOD and :DatDO, and vrsta '2' is the
    // largest one inside that range. Either count is NULL when no such row exists.
    return QStringList{QStringLiteral("select max(idxOfDT) stevec, '1' vrsta  from orvi_util.orvi_dt_main where idxOfDT <"),
                       QStringLiteral("(select min(idxOfDT)  from orvi_util.orvi_dt_main"),
                       QStringLiteral("     where dateofDT between :DatOD and :DatDO)"),
                       QStringLiteral("union"),
                       QStringLiteral("select max(idxOfDT) stevec,'2' vrsta  from orvi_util.orvi_dt_main"),
                       QStringLiteral("     where dateofDT between :DatOD and :DatDO")}
        .join(u'\n');
}

inline QString vrednosti() {
    // With :cVse '*' every table is taken. Otherwise a table is kept when its name occurs anywhere
    // in :cTabele (instr > 0), so a name that is part of a longer listed name matches too.
    // cRrecOfDT is the row count formatted with group separators.
    return QStringList{QStringLiteral("select idxofDT, tableOfDT,recOfDT,to_char(recOfDT,'999,999,999') cRrecOfDT  "),
                       QStringLiteral("from orvi_util.orvi_dt_col "),
                       QStringLiteral("  where idxOfDT between :iZacetek and :iKonec"),
                       QStringLiteral("            and (:cVse='*' or  instr( :cTabele,tableOfDT)>0  )"),
                       QStringLiteral("order by tableOfDT,idxOfDT")}
        .join(u'\n');
}

} // namespace maintenance::doltabelqueries
