// The statements of a server-job row (the lock or audit server's job): one set per window class,
// with the fields the row's edits show.
#pragma once

#include <QString>

namespace maintenance {

// The fields of quJobs that the job row shows, by the kind of job.
struct JobRowFields {
    QString job;        // JOB, or JOB_NAME
    QString user;       // LOG_USER, or OWNER
    QString start;      // NEXT_DATE, or LAST_START_DATE
    QString broken;     // BROKEN, or STATE
    QString what;       // WHAT, or JOB_ACTION
    QString failures;   // FAILURES, or FAILURE_COUNT
};

struct ServerJobStatements {
    bool scheduler = false;   // DBMS_SCHEDULER jobs (servers above version 18), else DBMS_JOB
    QString jobs;             // quJobs
    QString start;            // quStart, with the text bind :rez
    QString stop;             // quStop
    QString stopJob;          // quStopJob (scheduler windows)
    QString logJob;           // the JOB_START_LOG insert (:ACTION, :PRIIMEKINIME, :RAZLOG)
    QString grant;            // quGrant (:upor)
    JobRowFields fields;

    // "begin dbms_job.broken(job,true); commit; dbms_job.remove(job); commit; end;"
    static QString killDbmsJob(const QString& job);
    static JobRowFields dbmsJobFields();
    static JobRowFields schedulerFields();

    // The texts both windows share, with their own job name, server call and comment.
    static QString logInsert(const QString& jobName);
    static QString grantCount();
    static QString dbmsJobs(const QString& whereLine);
    static QString schedulerJobs(const QString& jobName);
    // `pattern` and `what` are SQL literals, quotes included.
    static QString dbmsJobStart(const QString& pattern, const QString& what);
    static QString schedulerStart(const QString& jobName, const QString& action, const QString& comment);
    static QString schedulerStopJob(const QString& jobName);
};

} // namespace maintenance
