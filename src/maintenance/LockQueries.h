// The statements of the lock window: its job row (DBMS_JOB and scheduler variants side by side)
// and the lock server console.
#pragma once

#include "maintenance/ServerJobStatements.h"

#include <QString>
#include <QStringList>

namespace maintenance::lockqueries {

// --- Job row ----------------------------------------------------------------------------------

inline ServerJobStatements jobRow(bool scheduler) {
    using S = ServerJobStatements;
    // The grant count and the log insert are shared by both variants. Only the scheduler variant
    // sets stopJob.
    ServerJobStatements s;
    s.scheduler = scheduler;
    s.logJob = S::logInsert(QStringLiteral("LOCK_JOB"));
    s.grant = S::grantCount();
    if (scheduler) {
        // The scheduler variant names its job LOCK_JOB and gives it the server block as its
        // action, together with a description.
        s.jobs = S::schedulerJobs(QStringLiteral("LOCK_JOB"));
        s.start = S::schedulerStart(QStringLiteral("LOCK_JOB"), QStringLiteral("BEGIN PLOM.PCKSEMAPHORSERVER.SERVER; END;"),
                                    QStringLiteral("Job za zaklepanje. Stalno tece."));
        s.stopJob = S::schedulerStopJob(QStringLiteral("LOCK_JOB"));
        s.fields = S::schedulerFields();
    } else {
        // A DBMS_JOB job is found by the pattern in WHAT. The start pattern and the WHAT text are
        // passed with their own single quotes, as SQL literals.
        s.jobs = S::dbmsJobs(QStringLiteral("where upper(what) like '%PCKSEMAPHORSERVER.SERVER%'"));
        s.start = S::dbmsJobStart(QStringLiteral("'%PCKSEMAPHORSERVER.SERVER%'"), QStringLiteral("'begin plom.pckSemaphorServer.server; end;'"));
        s.fields = S::dbmsJobFields();
    }
    // The scheduler variant commits inside the block; the DBMS_JOB variant does not.
    QStringList stop{QStringLiteral("-- PIPE RESET SERVER"), QStringLiteral("begin"), QStringLiteral(" plom.pckSemaphor.ShutdownSemaphor;")};
    if (scheduler) stop << QStringLiteral("commit;");
    stop << QStringLiteral("end;");
    // The first line is a "--" comment, so the lines must be joined by newlines. Joined by spaces,
    // the comment would swallow the whole block.
    s.stop = stop.join(u'\n');
    return s;
}

// --- Console ----------------------------------------------------------------------------------

inline QString tmp() { return QStringLiteral("select * from plom.orvi_alm"); }
inline QStringList prepSem() { return {QStringLiteral("begin"), QStringLiteral("   plom.pcksemaphor.showAllSemaphor;"), QStringLiteral("end;")}; }
inline QStringList prepAlm() { return {QStringLiteral("begin"), QStringLiteral("   plom.pcksemaphor.notifyShow;"), QStringLiteral("end;")}; }
// stevilo and stevSem differ only in the case of the table name. Oracle folds unquoted names to
// upper case, so both count the same table.
inline QString stevilo() { return QStringLiteral("select count(*) stevilo from plom.orviSemaphor"); }
inline QString stevSem() { return QStringLiteral("select count(*) stevilo from plom.orvisemaphor"); }
inline QString stevAlm() { return QStringLiteral("select count(*) stevilo from plom.orvi_alm"); }

inline QStringList list() {
    // :upor, :tip and :vred are compared with like, so callers pass patterns. :conn 0 turns off
    // the connection filter. Rows come newest first.
    return {QStringLiteral("select conn_sem, user_sem, seja_sem, datumsem, tip__sem, vred_sem, uusersem, udatusem from plom.orvisemaphor"),
            QStringLiteral("where user_sem like :upor and"),
            QStringLiteral("            (:conn=0 or conn_sem=:conn) and"),
            QStringLiteral("             tip__sem like :tip and"),
            QStringLiteral("             vred_sem like :vred"),
            QStringLiteral("             order by datumsem desc")};
}

inline QStringList orviAlm() {
    // The conn column drops the five-character prefix of pipename, so "ALARM7" shows as 7. :conn
    // is compared with the whole pipename, and "ALARM0" turns the filter off.
    return {QStringLiteral("select  substr(pipename,6) conn ,tip__alm,vred_alm  from plom.orvi_alm"),
            QStringLiteral("where  (:conn='ALARM0' or pipename=:conn) and"),
            QStringLiteral("             tip__alm like :tip and"),
            QStringLiteral("             vred_alm like :vred")};
}

// The counts per connection of the List command.
inline QString connStevilo(bool newServer, bool alarms) {
    // Each variant names its columns CONN and STEVILO and sorts by count, largest first. These are
    // the columns connectionCounts reads.
    if (newServer && alarms)
        return QStringLiteral("  select * from    (select substr(pipename,6) conn,count(*) stevilo from plom.orvi_alm      group by substr(pipename,6))order by stevilo desc ");
    if (newServer)
        return QStringLiteral("  select * from    (select conn_sem conn,count(*) stevilo from plom.orvisemaphor      group by conn_sem)order by stevilo desc ");
    // The old-server text differs from the one above only in the case of the table name and in
    // spacing.
    return QStringLiteral("  select * from    (select conn_sem conn,count(*) stevilo from plom.orviSemaphor     group by conn_sem)order by stevilo desc ");
}

inline QStringList closeConn() {
    // :RETVRED receives the procedure's output.
    return {QStringLiteral("begin "), QStringLiteral("  plom.PCKSEMAPHOR.CLOSEALLCONN(:conn,:RETVRED);"), QStringLiteral("end;")};
}

// The history; line 11 (counted from 0) orders it or not, and two empty lines end it.
inline QStringList log(const QString& orderLine) {
    // Every filter is switched off by "*", and :traja by 0. durationInSec turns the day difference
    // into seconds. :traja is in seconds and is divided back into days, so 90 means 90/86400 of a
    // day. to_date(:datum) has no format mask, so :datum must match the session's default date
    // format.
    return {QStringLiteral("select lockDate,lockMess,lockResp,"),
            QStringLiteral("(lockrespdate-lockdate)* (24*60*60) durationInSec, lockHash, lockUser, lockSeja, lockConn"),
            QStringLiteral("  from orvi_util.orvi_lock"),
            QStringLiteral("where "),
            QStringLiteral("     (:vrsta='*' or instr(:vrsta,substr(lockmess,1,:dol))>0 ) and "),
            QStringLiteral("     (:conn ='*'  or  instr(lockmess,:conn)>0 ) and"),
            QStringLiteral("     (:tip='*' or instr(lockmess,:tip)>0 ) and "),
            QStringLiteral("     (:vred='*' or instr(lockmess,:vred)>0) and"),
            QStringLiteral("     lockDate>to_date(:datum) and"),
            QStringLiteral("     (:traja=0 or lockrespdate-lockdate>=:traja/(24*60*60)) and"),
            QStringLiteral("     (:userlock='*' or instr(lockUser,:userlock)>0)"),
            orderLine,
            QString(),
            QString()};
}

// Newest first, then by message text.
inline QString orderSorted() { return QStringLiteral(" order by LockDate desc, lockmess"); }
inline QString orderNone() { return QStringLiteral(" and 1=1"); }

// Deletes only rows older than :datum.
inline QStringList deleteLog() { return {QStringLiteral("delete orvi_util.orvi_lock"), QStringLiteral("where lockDate<:datum")}; }
// Removes every row. In Oracle a truncate commits by itself, unlike deleteLog.
inline QString truncateTable() { return QStringLiteral("truncate table orvi_util.orvi_lock"); }

inline QStringList detStat() {
    // Counts are grouped per minute. 'D' in :tipAlarm includes messages that start with "A", and
    // 'D' in :tipSem includes all the others; both can be on. HAVING keeps minutes at or above
    // :stev for VECJE and at or below it for MANJSE; any other :tip gives no rows.
    return {QStringLiteral("select to_char(lockDate,'DD.MM.YYYY HH24:MI') cas, count(*) stevilo"),
            QStringLiteral("from orvi_util.orvi_lock"),
            QStringLiteral("where"),
            QStringLiteral("  to_char(lockdate,'DD.MM.YYYY HH24:MI')>=:datumOd and "),
            QStringLiteral("  to_char(lockDate,'DD.MM.YYYY HH24:MI')<=:datumDo and"),
            QStringLiteral("  (  (:tipAlarm='D' and substr(lockmess,1,1)='A' )  or"),
            QStringLiteral("     (:tipSem='D' and substr(lockmess,1,1)<>'A' )  ) "),
            QStringLiteral("group by to_char(lockDate,'DD.MM.YYYY HH24:MI')"),
            QStringLiteral("having (:tip='VECJE' and  count(*)>=:stev) or (:tip='MANJSE' and count(*)<=:stev) ")};
}

inline QStringList loadParam() {
    // Reads val1_107 of the attribute's row with stat_107 '1'.
    return {QStringLiteral("select val1_107 from plom.pr107par"), QStringLiteral("where attr_007=:attr and stat_107='1'")};
}
inline QString saveParam() {
    // Updates by attribute, so every row with stat_107 '1' for that attribute changes.
    return QStringLiteral("update plom.pr107par  set val1_107=:val where attr_007=:attr and stat_107='1' ");
}
inline QString saveParamSpec() {
    // Updates by sifra107 instead of by attribute, together with stat_107 '1'.
    return QStringLiteral("update plom.pr107par  set val1_107=:val where stat_107='1' and sifra107 = :sifra107");
}
inline QStringList locking() {
    // The aiLockingMode rows, each with its rowid.
    return {QStringLiteral("select rowid, sifra007, app__007, userdef1, wksid107, sifrax31, val1_107, sifra107 "),
            QStringLiteral("from PLOM.PR107PAR "), QStringLiteral("where ATTR_007 = 'aiLockingMode'")};
}
// The value comes back as the text column VALUE.
inline QString nrJobs() { return QStringLiteral("select value from v$parameter where upper(name)='JOB_QUEUE_PROCESSES'"); }
// The count is pasted into the text, because ALTER SYSTEM takes no bind variables. It must
// therefore be a plain number.
inline QString changeJob(const QString& count) { return QStringLiteral("alter system set job_queue_processes=") + count; }

} // namespace maintenance::lockqueries
