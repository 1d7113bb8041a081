// The statements of the audit window: its job row (DBMS_JOB and scheduler variants side by side),
// the Auditing switch, the audit tables and the audit triggers.
#pragma once

#include "access/OracleName.h"
#include "maintenance/ServerJobStatements.h"

#include <QString>
#include <QStringList>

namespace maintenance::auditqueries {

inline ServerJobStatements jobRow(bool scheduler) {
    using S = ServerJobStatements;
    ServerJobStatements s;
    s.scheduler = scheduler;
    s.logJob = S::logInsert(QStringLiteral("AUDIT_JOB"));
    s.grant = S::grantCount();
    if (scheduler) {
        s.jobs = S::schedulerJobs(QStringLiteral("AUDIT_JOB"));
        s.start = S::schedulerStart(QStringLiteral("AUDIT_JOB"), QStringLiteral("BEGIN PLOM.PCKAUDITSERVER.SERVER; END;"),
                                    QStringLiteral("Job za AUDIT. Stalno tece."));
        s.stopJob = S::schedulerStopJob(QStringLiteral("AUDIT_JOB"));
        s.fields = S::schedulerFields();
    } else {
        s.jobs = S::dbmsJobs(QStringLiteral("where upper(what) like '%PCKAUDITSERVER.SERVER%'  "));
        s.start = S::dbmsJobStart(QStringLiteral("'%PCKAUDITSERVER.SERVER%'"), QStringLiteral("'begin plom.pckAuditServer.server; end;'"));
        s.fields = S::dbmsJobFields();
    }
    // Both kinds of job stop alike: the server is asked to end.
    s.stop = QStringList{QStringLiteral("-- PIPE RESET SERVER"), QStringLiteral("begin"), QStringLiteral("  plom.PCKAUDITKLIENT.SHUTDOWNAUDIT;"),
                         QStringLiteral("end;")}
                 .join(u'\n');
    return s;
}

inline QStringList nastaviAuditUpor() {
    return {QStringLiteral("begin"), QStringLiteral("  plom.pckAuditKlient.setAuditUser(:upor);"), QStringLiteral("end;")};
}
inline QStringList loadParamAuditing() {
    return {QStringLiteral("select val1_107 from plom.pr107par"), QStringLiteral("where attr_007 ='Auditing' and  stat_107='1'")};
}
inline QString saveParamAuditing() {
    return QStringLiteral("update plom.pr107par  set val1_107=:val where attr_007='Auditing' and stat_107='1'");
}
inline QStringList auditTabele() { return {QStringLiteral("select * from all_tables"), QStringLiteral("where  owner='ORVI_AUDIT'")}; }
inline QStringList auditTrigger() {
    return {QStringLiteral("select * from all_triggers "), QStringLiteral("where owner='PLOM' and table_name=:tabela"),
            QStringLiteral("          and trigger_name like 'AUDIT%'")};
}
inline QStringList auditTriggON() {
    return {QStringLiteral("select  status,count(*) stevilo  from all_triggers "), QStringLiteral("where trigger_name like 'AUDIT_%' "),
            QStringLiteral("group by status")};
}
// With the owner, so that each trigger is altered in its own schema.
inline QStringList auditTrigg() {
    return {QStringLiteral("select owner, trigger_name from all_triggers where trigger_name like 'AUDIT_%'"),
            QStringLiteral("     and status <> :triggStatus")};
}
// The trigger as the dictionary names it.
inline QString alterTrigger(const QString& owner, const QString& name, const QString& action) {
    return QStringLiteral("ALTER TRIGGER ") + dbaccess::quotedName(owner, name) + u' ' + action;
}

} // namespace maintenance::auditqueries
