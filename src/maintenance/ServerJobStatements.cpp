// What both server windows' job rows share of their statements.
#include "maintenance/ServerJobStatements.h"

#include <QStringList>

namespace maintenance {

namespace {

// Joins the pieces with LF alone, so each statement has one line per piece and no trailing break;
// an empty list gives an empty text.
QString lines(const QStringList& list) { return list.join(u'\n'); }

} // namespace

// The job number is pasted in as it stands, so it must be a bare number. Within one anonymous
// block the job is first marked broken and committed, then removed and committed again.
QString ServerJobStatements::killDbmsJob(const QString& job) {
    return QStringLiteral("begin dbms_job.broken(") + job + QStringLiteral(",true); commit; dbms_job.remove(") + job +
           QStringLiteral("); commit; end;");
}

// The DBMS_JOB column names, in the order of dbmsJobs' select; the row's edits bind to these
// names.
JobRowFields ServerJobStatements::dbmsJobFields() {
    return {QStringLiteral("JOB"), QStringLiteral("LOG_USER"), QStringLiteral("NEXT_DATE"), QStringLiteral("BROKEN"),
            QStringLiteral("WHAT"), QStringLiteral("FAILURES")};
}

// The scheduler columns, one for one against the DBMS_JOB ones: JOB_NAME for JOB, STATE for
// BROKEN, FAILURE_COUNT for FAILURES, and so on, matching schedulerJobs' select.
JobRowFields ServerJobStatements::schedulerFields() {
    return {QStringLiteral("JOB_NAME"), QStringLiteral("OWNER"), QStringLiteral("LAST_START_DATE"), QStringLiteral("STATE"),
            QStringLiteral("JOB_ACTION"), QStringLiteral("FAILURE_COUNT")};
}


// Only the job name is pasted in, as a quoted literal through %1. The act, the actor and the
// reason stay binds (:ACTION, :PRIIMEKINIME, :RAZLOG) that the caller declares and fills. The key
// comes from plom.getsequence('JOB_START_LOG') and the time from SYSDATE.
QString ServerJobStatements::logInsert(const QString& jobName) {
    return lines({QStringLiteral("INSERT INTO PLOM.JOB_START_LOG "),
                  QStringLiteral("(LOG_ID, JOB_NAME, JOB_DATE, JOB_ACTION, ACTOR_NAME, JOB_INFO)"), QStringLiteral(" VALUES "),
                  QStringLiteral("(plom.getsequence('JOB_START_LOG'), '%1', SYSDATE, :ACTION, :PRIIMEKINIME, :RAZLOG)").arg(jobName)});
}

// The grantee must equal :upor itself, so only a grant made straight to that user is counted, not
// one held through a role; the count comes back in the column stevilo.
QString ServerJobStatements::grantCount() {
    return lines({QStringLiteral("select count(*) stevilo from dba_sys_privs"), QStringLiteral("   where grantee= :upor  and"),
                  QStringLiteral("             privilege='EXECUTE ANY PROCEDURE'")});
}

// whereLine is added as the last line exactly as given, so it must be a whole clause; an empty one
// reads every row of dba_jobs.
QString ServerJobStatements::dbmsJobs(const QString& whereLine) {
    return lines({QStringLiteral("select job,log_user,next_date,broken,what,failures  from dba_jobs"), whereLine});
}

// Returns a row only while a job of exactly that name is RUNNING, so an empty result means it is
// not running or does not exist.
QString ServerJobStatements::schedulerJobs(const QString& jobName) {
    return lines({QStringLiteral("select job_name, owner, last_start_date, state, job_action, failure_count "),
                  QStringLiteral("from all_scheduler_jobs "), QStringLiteral("where job_name = '%1' ").arg(jobName),
                  QStringLiteral("and state = 'RUNNING' ")});
}

// pattern goes into the LIKE and what into dbms_job.submit verbatim. If any job in all_jobs
// matches, :rez becomes 'NOK' and nothing is submitted. Otherwise one job is submitted to start at
// sysdate with a null interval, committed, and :rez becomes 'OK'.
QString ServerJobStatements::dbmsJobStart(const QString& pattern, const QString& what) {
    return lines({QStringLiteral("declare"),
                  QStringLiteral("  job number;"),
                  QStringLiteral("  ret number;"),
                  QStringLiteral("begin"),
                  QStringLiteral("  select count(*)  INTO ret  from all_jobs  "),
                  QStringLiteral("  where upper(what) like %1;").arg(pattern),
                  QStringLiteral("  if ret > 0 then"),
                  QStringLiteral("    :rez := 'NOK';"),
                  QStringLiteral("  else"),
                  QStringLiteral("    dbms_job.submit(job,%1,sysdate,null);").arg(what),
                  QStringLiteral("    commit;"),
                  QStringLiteral("    :rez := 'OK';"),
                  QStringLiteral("  end if;"),
                  QStringLiteral("end;")});
}

QString ServerJobStatements::schedulerStart(const QString& jobName, const QString& action, const QString& comment) {
    // Scheduler calls get the owner-qualified PLOM.name, while the all_scheduler_jobs lookups
    // below compare the bare name, because that view's job_name column holds no owner.
    const QString job = QStringLiteral("PLOM.") + jobName;
    // An existing RUNNING job gives 'NOK'. An existing STOPPED, SUCCEEDED or DISABLED job is run
    // in the background, then enabled, and gives 'OK'. A job in any other state gives 'NOK'. A
    // missing job is created from action and comment, which are put between single quotes as
    // given.
    QStringList block = {
        QStringLiteral("declare"),
        QStringLiteral("  ret number;"),
        QStringLiteral("  stanje varchar2(30);"),
        QStringLiteral("begin"),
        QStringLiteral("  select count(*) into ret from all_scheduler_jobs where job_name = '%1';").arg(jobName),
        QStringLiteral("  if ret > 0 then"),
        QStringLiteral("    select state into stanje from all_scheduler_jobs where job_name = '%1';").arg(jobName),
        QStringLiteral("    if stanje = 'RUNNING' then"),
        QStringLiteral("      :rez := 'NOK';"),
        QStringLiteral("    elsif stanje in ('STOPPED', 'SUCCEEDED', 'DISABLED') then"),
        QStringLiteral("      dbms_scheduler.run_job(job_name=>'%1', USE_CURRENT_SESSION=>FALSE);").arg(job),
        QStringLiteral("      DBMS_SCHEDULER.ENABLE('%1');").arg(job),
        QStringLiteral("      :rez := 'OK';"),
        QStringLiteral("    else"),
        QStringLiteral("      :rez := 'NOK';"),
        QStringLiteral("    end if;"),
        QStringLiteral("  else"),
        QStringLiteral("    SYS.DBMS_SCHEDULER.CREATE_JOB"),
        QStringLiteral("      ( job_name        => '%1'").arg(job),
        QStringLiteral("       ,start_date      => SYSDATE"),
        QStringLiteral("       ,repeat_interval => NULL"),
        QStringLiteral("       ,end_date        => NULL"),
        QStringLiteral("       ,job_class       => 'DEFAULT_JOB_CLASS'"),
        QStringLiteral("       ,job_type        => 'PLSQL_BLOCK'"),
        QStringLiteral("       ,job_action      => '%1'").arg(action),
        QStringLiteral("       ,comments        => '%1'").arg(comment),
        QStringLiteral("      );")};
    // These are applied only in the create branch, after CREATE_JOB. %3 takes the value unquoted,
    // so TRUE, FALSE, 10 and the LOGGING_RUNS constant reach PL/SQL as values, not strings.
    const QList<QPair<QString, QString>> attributes = {
        {QStringLiteral("RESTARTABLE"), QStringLiteral("TRUE")},
        {QStringLiteral("LOGGING_LEVEL"), QStringLiteral("SYS.DBMS_SCHEDULER.LOGGING_RUNS")},
        {QStringLiteral("MAX_FAILURES"), QStringLiteral("10")},
        {QStringLiteral("AUTO_DROP"), QStringLiteral("FALSE")},
        {QStringLiteral("RESTART_ON_RECOVERY"), QStringLiteral("TRUE")},
        {QStringLiteral("RESTART_ON_FAILURE"), QStringLiteral("FALSE")},
        {QStringLiteral("STOP_ON_WINDOW_CLOSE"), QStringLiteral("FALSE")}};
    // Gives one SET_ATTRIBUTE line per pair, in list order. The three-argument arg fills %1, %2
    // and %3 in a single pass.
    for (const auto& [attribute, value] : attributes)
        block << QStringLiteral("    SYS.DBMS_SCHEDULER.SET_ATTRIBUTE(name => '%1', attribute => '%2', value => %3);")
                     .arg(job, attribute, value);
    // ENABLE comes after every attribute is set; then :rez is 'OK', and the create branch and the
    // block are closed.
    block << QStringLiteral("    SYS.DBMS_SCHEDULER.ENABLE(name => '%1');").arg(job) << QStringLiteral("    :rez := 'OK';")
          << QStringLiteral("  end if;") << QStringLiteral("end;");
    return lines(block);
}

QString ServerJobStatements::schedulerStopJob(const QString& jobName) {
    // The count checks for a RUNNING job by bare name. Only then is it force-stopped, disabled so
    // it does not run again, and committed. A job that is not running makes the block do nothing
    // and raise nothing.
    const QString job = QStringLiteral("PLOM.") + jobName;
    return lines({QStringLiteral("declare"),
                  QStringLiteral("  ret number;"),
                  QStringLiteral("begin"),
                  QStringLiteral("  select count(*) into ret from all_scheduler_jobs where job_name = '%1' AND state = 'RUNNING';").arg(jobName),
                  QStringLiteral("  if ret > 0 then"),
                  QStringLiteral("    dbms_scheduler.stop_job(job_name=>'%1', force=>TRUE);").arg(job),
                  QStringLiteral("    DBMS_SCHEDULER.DISABLE(name => '%1');").arg(job),
                  QStringLiteral("    COMMIT;"),
                  QStringLiteral("  end if;"),
                  QStringLiteral("end;")});
}

} // namespace maintenance
