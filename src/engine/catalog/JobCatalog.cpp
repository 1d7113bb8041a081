// SQL over JOB$, JOBS_RUNNING$ and SCHEDULER_JOB$; booleans are kept as Oracle shows them.
#include "engine/catalog/JobCatalog.h"

#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <utility>

namespace engine::catalog {

using sqlite::SqliteStatement;

namespace {

// readJob reads these by index 0 to 11 and insert binds them as ?1 to ?12, so the order here,
// readJob and the binds must change together.
constexpr const char* kJobColumns =
    R"("JOB", "LOWNER", "POWNER", "COWNER", "LAST_DATE", "THIS_DATE", "NEXT_DATE", "TOTAL", "INTERVAL#", "FAILURES", "BROKEN", "WHAT")";

// readSchedulerJob reads by index 0 to 22 and bindSchedulerJob binds ?1 to ?23 in this order;
// insert appends CTIME after these.
constexpr const char* kSchedulerColumns =
    R"("OWNER", "JOB_NAME", "JOB_TYPE", "JOB_ACTION", "START_DATE", "REPEAT_INTERVAL", "END_DATE", "JOB_CLASS", "ENABLED",
"AUTO_DROP", "STATE", "RUN_COUNT", "FAILURE_COUNT", "LAST_START_DATE", "LAST_RUN_DURATION", "NEXT_RUN_DATE", "COMMENTS",
"RESTARTABLE", "MAX_FAILURES", "LOGGING_LEVEL", "STOP_ON_WINDOW_CLOSE", "RESTART_ON_RECOVERY", "RESTART_ON_FAILURE")";

// Nullable date and duration columns become an empty optional on NULL, the stored real otherwise.
std::optional<double> optionalReal(const SqliteStatement& q, int column) {
    if (q.isNull(column)) return std::nullopt;
    return q.real(column);
}

Value dateValue(const std::optional<double>& day) { return day ? Value::date(*day) : Value::null(); }

// Scheduler booleans are stored as the text TRUE or FALSE and read back by comparing with exactly
// TRUE, so any other text reads as false.
std::string flag(bool on) { return on ? "TRUE" : "FALSE"; }

JobRow readJob(const SqliteStatement& q) {
    JobRow row;
    row.job = q.integer(0);
    row.logUser = q.text(1);
    // A NULL POWNER or COWNER falls back to LOWNER, so a row stored with only LOWNER reads as if
    // all three were the same user.
    row.privUser = q.isNull(2) ? row.logUser : q.text(2);
    row.schemaUser = q.isNull(3) ? row.logUser : q.text(3);
    row.lastDate = optionalReal(q, 4);
    row.thisDate = optionalReal(q, 5);
    row.nextDate = q.real(6);
    row.totalSeconds = q.real(7);
    row.interval = q.text(8);
    row.failures = q.optionalInteger(9);
    // Only Y reads as broken; insert and update write Y or N.
    row.broken = q.text(10) == "Y";
    row.what = q.text(11);
    return row;
}

SchedulerJobRow readSchedulerJob(const SqliteStatement& q) {
    SchedulerJobRow row;
    row.owner = q.text(0);
    row.name = q.text(1);
    row.jobType = q.text(2);
    row.jobAction = q.text(3);
    row.startDate = optionalReal(q, 4);
    row.repeatInterval = q.text(5);
    row.endDate = optionalReal(q, 6);
    row.jobClass = q.text(7);
    row.enabled = q.text(8) == "TRUE";
    row.autoDrop = q.text(9) == "TRUE";
    row.state = q.text(10);
    row.runCount = q.integer(11);
    row.failureCount = q.integer(12);
    row.lastStartDate = optionalReal(q, 13);
    row.lastRunDuration = optionalReal(q, 14);
    row.nextRunDate = optionalReal(q, 15);
    row.comments = q.text(16);
    row.restartable = q.text(17) == "TRUE";
    row.maxFailures = q.optionalInteger(18);
    row.loggingLevel = q.integer(19);
    row.stopOnWindowClose = q.text(20) == "TRUE";
    row.restartOnRecovery = q.text(21) == "TRUE";
    row.restartOnFailure = q.text(22) == "TRUE";
    return row;
}

// Binds every column of the row in kSchedulerColumns' order, from parameter 1.
void bindSchedulerJob(SqliteStatement& q, const SchedulerJobRow& row) {
    q.bind(1, row.owner).bind(2, row.name).bind(3, row.jobType).bind(4, row.jobAction);
    q.bind(5, dateValue(row.startDate)).bind(6, row.repeatInterval).bind(7, dateValue(row.endDate));
    q.bind(8, row.jobClass).bind(9, flag(row.enabled)).bind(10, flag(row.autoDrop)).bind(11, row.state);
    q.bind(12, row.runCount).bind(13, row.failureCount).bind(14, dateValue(row.lastStartDate));
    // LAST_RUN_DURATION is a plain real, not a date, so it does not go through dateValue.
    q.bind(15, row.lastRunDuration ? Value::real(*row.lastRunDuration) : Value::null());
    q.bind(16, dateValue(row.nextRunDate)).bind(17, row.comments).bind(18, flag(row.restartable));
    q.bind(19, row.maxFailures).bind(20, row.loggingLevel).bind(21, flag(row.stopOnWindowClose));
    q.bind(22, flag(row.restartOnRecovery)).bind(23, flag(row.restartOnFailure));
}

} // namespace

std::optional<JobRow> JobCatalog::job(std::int64_t job) {
    SqliteStatement q(db_, std::string("SELECT ") + kJobColumns + R"( FROM "SYS.JOB$" WHERE "JOB" = ?1)");
    q.bind(1, job);
    if (!q.step()) return std::nullopt;
    return readJob(q);
}

std::int64_t JobCatalog::nextJobNumber() {
    // Numbers continue from the highest JOB present, with 1 on an empty table; removing the
    // highest job lets its number be handed out again.
    SqliteStatement q(db_, R"(SELECT coalesce(max("JOB"), 0) + 1 FROM "SYS.JOB$")");
    return q.queryInteger(1);
}

void JobCatalog::insert(const JobRow& row) {
    SqliteStatement q(db_, std::string(R"(INSERT INTO "SYS.JOB$" ()") + kJobColumns +
                               ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    q.bind(1, row.job).bind(2, row.logUser).bind(3, row.privUser).bind(4, row.schemaUser);
    q.bind(5, dateValue(row.lastDate)).bind(6, dateValue(row.thisDate)).bind(7, Value::date(row.nextDate));
    q.bind(8, Value::real(row.totalSeconds)).bind(9, row.interval).bind(10, row.failures);
    q.bind(11, std::string(row.broken ? "Y" : "N")).bind(12, row.what);
    q.run();
}

void JobCatalog::update(const JobRow& row) {
    // JOB in ?1 only selects the row; every other column is overwritten from row.
    SqliteStatement q(db_, R"(UPDATE "SYS.JOB$" SET "LOWNER" = ?2, "POWNER" = ?3, "COWNER" = ?4, "LAST_DATE" = ?5,
"THIS_DATE" = ?6, "NEXT_DATE" = ?7, "TOTAL" = ?8, "INTERVAL#" = ?9, "FAILURES" = ?10, "BROKEN" = ?11, "WHAT" = ?12
WHERE "JOB" = ?1)");
    q.bind(1, row.job).bind(2, row.logUser).bind(3, row.privUser).bind(4, row.schemaUser);
    q.bind(5, dateValue(row.lastDate)).bind(6, dateValue(row.thisDate)).bind(7, Value::date(row.nextDate));
    q.bind(8, Value::real(row.totalSeconds)).bind(9, row.interval).bind(10, row.failures);
    q.bind(11, std::string(row.broken ? "Y" : "N")).bind(12, row.what);
    q.run();
}

void JobCatalog::remove(std::int64_t job) {
    SqliteStatement q(db_, R"(DELETE FROM "SYS.JOB$" WHERE "JOB" = ?1)");
    q.bind(1, job).run();
}

std::vector<JobRow> JobCatalog::dueJobs(double now) {
    // Due means not broken, not claimed (THIS_DATE is set only between claim and release) and
    // NEXT_DATE at or before now; earliest first, job number breaking ties.
    SqliteStatement q(db_, std::string("SELECT ") + kJobColumns + R"( FROM "SYS.JOB$"
WHERE "BROKEN" = 'N' AND "THIS_DATE" IS NULL AND "NEXT_DATE" <= ?1 ORDER BY "NEXT_DATE", "JOB")");
    q.bind(1, now);
    std::vector<JobRow> due;
    while (q.step()) due.push_back(readJob(q));
    return due;
}

std::optional<double> JobCatalog::nextDue() {
    // Earliest NEXT_DATE among the jobs dueJobs could return; min over no rows gives NULL, which
    // becomes none.
    SqliteStatement q(db_, R"(SELECT min("NEXT_DATE") FROM "SYS.JOB$" WHERE "BROKEN" = 'N' AND "THIS_DATE" IS NULL)");
    if (!q.step() || q.isNull(0)) return std::nullopt;
    return q.real(0);
}

bool JobCatalog::claim(std::int64_t job, double now, int sid) {
    // The conditional update decides the claim: it changes one row only when the job exists and
    // THIS_DATE is unset, so a second claim before release, or an unknown job, returns false. The
    // JOBS_RUNNING$ row then copies FAILURES and the dates, including the THIS_DATE just written,
    // from JOB$.
    SqliteStatement take(db_, R"(UPDATE "SYS.JOB$" SET "THIS_DATE" = ?2 WHERE "JOB" = ?1 AND "THIS_DATE" IS NULL)");
    take.bind(1, job).bind(2, Value::date(now)).run();
    if (sqlite3_changes(db_) != 1) return false;
    SqliteStatement running(db_, R"(INSERT OR REPLACE INTO "SYS.JOBS_RUNNING$" ("JOB", "SID", "FAILURES", "LAST_DATE", "THIS_DATE")
SELECT "JOB", ?2, "FAILURES", "LAST_DATE", "THIS_DATE" FROM "SYS.JOB$" WHERE "JOB" = ?1)");
    running.bind(1, job).bind(2, sid).run();
    return true;
}

void JobCatalog::release(std::int64_t job) {
    // Undoes both halves of claim; THIS_DATE back to NULL makes the job visible to dueJobs and
    // nextDue again. NEXT_DATE, FAILURES and LAST_DATE are left as they are, for update to set.
    SqliteStatement running(db_, R"(DELETE FROM "SYS.JOBS_RUNNING$" WHERE "JOB" = ?1)");
    running.bind(1, job).run();
    SqliteStatement free(db_, R"(UPDATE "SYS.JOB$" SET "THIS_DATE" = NULL WHERE "JOB" = ?1)");
    free.bind(1, job).run();
}

std::optional<SchedulerJobRow> JobCatalog::schedulerJob(const std::string& owner, const std::string& name) {
    SqliteStatement q(db_, std::string("SELECT ") + kSchedulerColumns +
                               R"( FROM "SYS.SCHEDULER_JOB$" WHERE "OWNER" = ?1 AND "JOB_NAME" = ?2)");
    q.bind(1, owner).bind(2, name);
    if (!q.step()) return std::nullopt;
    return readSchedulerJob(q);
}

void JobCatalog::insert(const SchedulerJobRow& row) {
    // CTIME is not a field of the row; it is filled from SQLite's current time at insert and never
    // rewritten by update.
    SqliteStatement q(db_, std::string(R"(INSERT INTO "SYS.SCHEDULER_JOB$" ()") + kSchedulerColumns +
                               R"(, "CTIME") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16,
?17, ?18, ?19, ?20, ?21, ?22, ?23, julianday('now')))");
    bindSchedulerJob(q, row);
    q.run();
}

void JobCatalog::update(const SchedulerJobRow& row) {
    // All 23 parameters are bound, but ?1 and ?2 only select the row, so owner and name never
    // change here.
    SqliteStatement q(db_, R"(UPDATE "SYS.SCHEDULER_JOB$" SET "JOB_TYPE" = ?3, "JOB_ACTION" = ?4, "START_DATE" = ?5,
"REPEAT_INTERVAL" = ?6, "END_DATE" = ?7, "JOB_CLASS" = ?8, "ENABLED" = ?9, "AUTO_DROP" = ?10, "STATE" = ?11,
"RUN_COUNT" = ?12, "FAILURE_COUNT" = ?13, "LAST_START_DATE" = ?14, "LAST_RUN_DURATION" = ?15, "NEXT_RUN_DATE" = ?16,
"COMMENTS" = ?17, "RESTARTABLE" = ?18, "MAX_FAILURES" = ?19, "LOGGING_LEVEL" = ?20, "STOP_ON_WINDOW_CLOSE" = ?21,
"RESTART_ON_RECOVERY" = ?22, "RESTART_ON_FAILURE" = ?23 WHERE "OWNER" = ?1 AND "JOB_NAME" = ?2)");
    bindSchedulerJob(q, row);
    q.run();
}

void JobCatalog::remove(const std::string& owner, const std::string& name) {
    SqliteStatement q(db_, R"(DELETE FROM "SYS.SCHEDULER_JOB$" WHERE "OWNER" = ?1 AND "JOB_NAME" = ?2)");
    q.bind(1, owner).bind(2, name).run();
}

std::vector<SchedulerJobRow> JobCatalog::dueSchedulerJobs(double now) {
    // A NULL NEXT_RUN_DATE counts as day 0, so an enabled scheduled job with no next run date is
    // due at once; SQLite sorts such NULLs first.
    SqliteStatement q(db_, std::string("SELECT ") + kSchedulerColumns + R"( FROM "SYS.SCHEDULER_JOB$"
WHERE "ENABLED" = 'TRUE' AND "STATE" = 'SCHEDULED' AND coalesce("NEXT_RUN_DATE", 0) <= ?1
ORDER BY "NEXT_RUN_DATE", "OWNER", "JOB_NAME")");
    q.bind(1, now);
    std::vector<SchedulerJobRow> due;
    while (q.step()) due.push_back(readSchedulerJob(q));
    return due;
}

std::optional<double> JobCatalog::nextSchedulerDue() {
    // Uses the same coalesce, so one scheduled job with no next run date makes the result 0, that
    // is, due now.
    SqliteStatement q(db_, R"(SELECT min(coalesce("NEXT_RUN_DATE", 0)) FROM "SYS.SCHEDULER_JOB$"
WHERE "ENABLED" = 'TRUE' AND "STATE" = 'SCHEDULED')");
    if (!q.step() || q.isNull(0)) return std::nullopt;
    return q.real(0);
}

bool JobCatalog::claim(const std::string& owner, const std::string& name, double now) {
    // Any state other than RUNNING, not only SCHEDULED, can be claimed; a change count of one
    // means this call won. Unlike the other claim, no JOBS_RUNNING$ row is written.
    SqliteStatement q(db_, R"(UPDATE "SYS.SCHEDULER_JOB$" SET "STATE" = 'RUNNING', "LAST_START_DATE" = ?3
WHERE "OWNER" = ?1 AND "JOB_NAME" = ?2 AND "STATE" <> 'RUNNING')");
    q.bind(1, owner).bind(2, name).bind(3, Value::date(now)).run();
    return sqlite3_changes(db_) == 1;
}

void JobCatalog::addMissingColumns() {
    static const std::pair<const char*, const char*> columns[] = {
        {"RESTARTABLE", "TEXT NOT NULL DEFAULT 'FALSE'"},         {"MAX_FAILURES", "INTEGER"},
        {"LOGGING_LEVEL", "INTEGER NOT NULL DEFAULT 64"},          {"STOP_ON_WINDOW_CLOSE", "TEXT NOT NULL DEFAULT 'FALSE'"},
        {"RESTART_ON_RECOVERY", "TEXT NOT NULL DEFAULT 'FALSE'"}, {"RESTART_ON_FAILURE", "TEXT NOT NULL DEFAULT 'FALSE'"},
    };
    std::set<std::string> present;
    {
        SqliteStatement q(db_, R"(SELECT name FROM pragma_table_info('SYS.SCHEDULER_JOB$'))");
        while (q.step()) present.insert(q.text(0));
    }
    for (const auto& [name, declaration] : columns)
        if (!present.count(name))
            sqlite::execSql(db_, std::string(R"(ALTER TABLE "SYS.SCHEDULER_JOB$" ADD COLUMN ")") + name + "\" " + declaration);
}

void JobCatalog::recoverRuns(double now) {
    // Clears claims left by runs that never released: every JOBS_RUNNING$ row goes and every
    // claimed job becomes visible to dueJobs again.
    sqlite::execSql(db_, R"(DELETE FROM "SYS.JOBS_RUNNING$"; UPDATE "SYS.JOB$" SET "THIS_DATE" = NULL WHERE "THIS_DATE" IS NOT NULL)");
    // A scheduler job left RUNNING returns to SCHEDULED with its next run at now only when it is
    // enabled and RESTART_ON_RECOVERY is TRUE; otherwise it becomes STOPPED and keeps its
    // NEXT_RUN_DATE.
    SqliteStatement restart(db_, R"(UPDATE "SYS.SCHEDULER_JOB$" SET
  "STATE" = CASE WHEN "RESTART_ON_RECOVERY" = 'TRUE' AND "ENABLED" = 'TRUE' THEN 'SCHEDULED' ELSE 'STOPPED' END,
  "NEXT_RUN_DATE" = CASE WHEN "RESTART_ON_RECOVERY" = 'TRUE' AND "ENABLED" = 'TRUE' THEN ?1 ELSE "NEXT_RUN_DATE" END
WHERE "STATE" = 'RUNNING')");
    restart.bind(1, Value::date(now)).run();
}

std::optional<std::int64_t> JobCatalog::userId(const std::string& user) {
    // Only USER$ rows whose TYPE# is 1 match; a name present under another TYPE# gives none.
    SqliteStatement q(db_, R"(SELECT "USER#" FROM "SYS.USER$" WHERE "NAME" = ?1 AND "TYPE#" = 1)");
    q.bind(1, user);
    if (!q.step()) return std::nullopt;
    return q.integer(0);
}

int JobCatalog::jobQueueProcesses() {
    // A missing row, a NULL value or text stoi cannot parse gives 0, and a negative number is
    // raised to 0. stoi reads a leading number, so text such as 4x gives 4.
    SqliteStatement q(db_, R"(SELECT "VALUE" FROM "SYS.PARAMETER$" WHERE "NAME" = 'job_queue_processes')");
    if (!q.step() || q.isNull(0)) return 0;
    try {
        return std::max(0, std::stoi(q.text(0)));
    } catch (const std::exception&) {
        return 0;   // a value stored before ALTER SYSTEM checked it
    }
}

} // namespace engine::catalog
