// The statements every job panel shares.
#pragma once

#include <QString>
#include <QStringList>

namespace maintenance::jobqueries {

inline QString grantCount() {
    return QStringList{QStringLiteral("select count(*) stevilo from dba_sys_privs"), QStringLiteral("   where grantee= :upor  and"),
                       QStringLiteral("             privilege='EXECUTE ANY PROCEDURE'")}
        .join(u'\n');
}

// The kill of a DBMS_JOB job; the panel commits after it.
inline QString killJob(const QString& job) {
    return QStringLiteral("begin dbms_job.broken(") + job + QStringLiteral(",true); dbms_job.remove(") + job + QStringLiteral("); end;");
}

// The job row of the monitoring, table-size and analysis panels, by the view and the pattern of WHAT.
inline QString jobRow(const QString& view, const QString& pattern) {
    return QStringList{QStringLiteral("select job,log_user,last_date,next_date,broken,what,failures,total_time"),
                       QStringLiteral(" from ") + view, QStringLiteral("where upper(what) like '%") + pattern + QStringLiteral("%'")}
        .join(u'\n');
}

} // namespace maintenance::jobqueries
