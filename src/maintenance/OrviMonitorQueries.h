// The statements of the monitoring panel.
#pragma once

#include "maintenance/JobPanelQueries.h"
#include "maintenance/MonitorSchedule.h"

namespace maintenance::monitorqueries {

inline QString jobs() { return jobqueries::jobRow(QStringLiteral("all_jobs"), QStringLiteral("ORVI_MON")); }

inline QString start() {
    return QStringList{QStringLiteral("-- JOB za COUNT(*) "),
                       QStringLiteral("DECLARE"),
                       QStringLiteral("  job BINARY_INTEGER;"),
                       QStringLiteral("  ret INTEGER;"),
                       QStringLiteral("begin"),
                       QStringLiteral("    dbms_job.submit("),
                       QStringLiteral("           job,"),
                       QStringLiteral("           'begin ORVI_UTIL.ORVI_MONITOR; end;',"),
                       QStringLiteral("           to_date (:startnaUra,'DD.MM.YYYY HH24:MI'),"),
                       QStringLiteral("          'sysdate+1/(24*12)' );"),
                       QStringLiteral("   COMMIT;"),
                       QStringLiteral("END;")}
        .join(u'\n');
}

inline QString ura() {
    return QStringList{QStringLiteral("select to_char(sysdate,'DD.MM.YYYY') dat,"), QStringLiteral("           to_char(sysdate,'HH24') ura,"),
                       QStringLiteral("           to_char(sysdate,'MI') min  "), QStringLiteral("from dual")}
        .join(u'\n');
}

inline QString param() { return QStringLiteral("select param.*,rowid from  ORVI_UTIL.IMON_PARAM param"); }

// `where` is the clause the filters build, with the binds :tip and :datumOD where they take part.
inline QString warnings(const QString& where) {
    return QStringList{QStringLiteral("select messType,WriteDate, readDate,Priority, deleted, messTxt"),
                       QStringLiteral("from ORVI_UTIL.IMON_WARNING"), where, QStringLiteral("ORDER BY Priority,writeDate")}
        .join(u'\n');
}

// The warnings' filter: of one type (bound as :tip), without the deleted ones, from a date on
// (bound as :datumOD); empty when nothing is filtered.
inline QString warningsWhere(bool byType, bool withDeleted, bool fromDate) {
    QString clause;
    if (byType) clause = addCondition(clause, QStringLiteral("messType=:tip"));
    if (!withDeleted) clause = addCondition(clause, QStringLiteral("deleted='N'"));
    if (fromDate) clause = addCondition(clause, QStringLiteral("writeDate>=:datumOD"));
    return clause;
}

inline QString pTrans() { return QStringLiteral("select * from orvi_util.iMon_trans"); }

// The long queries' sort, one per radio button; by the text when none is chosen.
enum class LongQueryOrder { Executions, RowsPerExec, BufferGets, RowsProcessed, Text };

inline QString longQueryOrder(LongQueryOrder order) {
    switch (order) {
    case LongQueryOrder::Executions: return QStringLiteral("executions desc");
    case LongQueryOrder::RowsPerExec: return QStringLiteral("rowsPerExec desc");
    case LongQueryOrder::BufferGets: return QStringLiteral("BufferGets desc");
    case LongQueryOrder::RowsProcessed: return QStringLiteral("RowsProcessed desc");
    case LongQueryOrder::Text: break;
    }
    return QStringLiteral("QU");
}

inline QString pLongQU(const QString& order) {
    return QStringList{QStringLiteral("select * from orvi_util.iMon_longQU"), QStringLiteral("where upper(qu) like :pogoj"),
                       QStringLiteral("order by ") + order}
        .join(u'\n');
}

} // namespace maintenance::monitorqueries
