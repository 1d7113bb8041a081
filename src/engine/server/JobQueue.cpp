// DBMS_JOB's changes are written at once (other sessions can read them, as they can read any
// uncommitted row here) and undone at a rollback; the runner leaves them alone until a commit.
// DBMS_SCHEDULER's calls commit first and change the job for good.
#include "engine/server/JobQueue.h"

#include "engine/OraError.h"
#include "engine/Session.h"
#include "engine/catalog/Privileges.h"
#include "engine/plsql/BuiltinPackage.h"
#include "engine/plsql/builtins/DbmsScheduler.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/JobExecution.h"
#include "engine/server/SessionState.h"
#include "engine/server/Transaction.h"

#include <algorithm>
#include <cctype>

namespace engine::server {

namespace {


std::string upper(std::string text) {
    // Each byte passes through unsigned char, so bytes above 127 never reach toupper as negative
    // values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // An all-whitespace string gives an empty result; otherwise the span from the first to the
    // last non-blank character is returned.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

OraError notAJob(std::int64_t job) {
    // ownJob reports another user's job with this same error it uses for a missing job.
    return oraError(23421, "job number " + std::to_string(job) + " is not a job in the job queue");
}

// Used only in messages, for example the pair SCOTT, J1 gives "SCOTT"."J1".
std::string quoted(const JobRunner::SchedulerName& name) { return "\"" + name.first + "\".\"" + name.second + "\""; }

OraError unknownJob(const JobRunner::SchedulerName& name) { return oraError(27475, "unknown job " + quoted(name)); }
OraError jobRunning(const JobRunner::SchedulerName& name) { return oraError(27478, "job " + quoted(name) + " is running"); }

// One part of a scheduler name: quoted as written, else in upper case.
std::string namePart(const std::string& part) {
    // For example, ' "MyJob" ' gives MyJob and ' my_job ' gives MY_JOB.
    std::string text = trim(part);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return upper(text);
}

// A REPEAT_INTERVAL that begins with FREQ, in any case, is calendaring syntax; anything else is
// treated as a PL/SQL date expression.
bool isCalendarExpression(const std::string& interval) { return upper(trim(interval)).rfind("FREQ", 0) == 0; }

} // namespace

SessionState& JobQueue::sessionOf(plsql::BuiltinContext& caller) {
    // A linear search by sid over the database's sessions; a caller with no matching session
    // raises an internal error.
    const int sid = caller.caller().sessionId;
    for (SessionState* session : db_.sessions())
        if (session->sid == sid) return *session;
    throw oraError(600, "no session " + std::to_string(sid) + " for a job queue call");
}

// The runner is handed uncommitted(), so it can tell which jobs still carry DBMS_JOB changes of an
// open transaction.
JobQueue::JobQueue(DatabaseState& db) : db_(db), runner_(db, [this](std::int64_t job) { return uncommitted(job); }) {}

JobQueue::~JobQueue() { shutdown(); }

void JobQueue::start() {
    int processes = 0;
    {
        // The catalog is brought up to date and interrupted runs are recovered under the statement
        // lock with no session; the process count is applied only after the lock is released.
        StatementLock lock(db_, nullptr);
        catalog::JobCatalog catalog(db_.connection());
        db_.runUnlogged("ORA$JOBQ", [&] {
            catalog.addMissingColumns();
            catalog.recoverRuns(db_.now());
        });
        processes = catalog.jobQueueProcesses();
    }
    runner_.setProcesses(processes);
}

void JobQueue::shutdown() { runner_.shutdown(); }

bool JobQueue::uncommitted(std::int64_t job) {
    std::lock_guard lock(pendingMutex_);
    // Every pending change of every open transaction is scanned for the job number.
    for (const auto& [sid, changes] : pending_)
        for (const auto& change : changes)
            if (change.job == job) return true;
    return false;
}

void JobQueue::transactionEnded(SessionState& session, bool committed) {
    std::vector<PendingChange> changes;
    {
        std::lock_guard lock(pendingMutex_);
        // The changes are moved out under pendingMutex_ and applied after it is released, so this
        // mutex is never held while the statement lock is awaited.
        auto it = pending_.find(session.txId);
        if (it == pending_.end()) return;
        changes = std::move(it->second);
        pending_.erase(it);
    }
    // Nothing is written on commit, because changeJob already wrote the rows; a rollback writes
    // back each job's earlier row, removing a job the transaction created and re-inserting one it
    // removed.
    if (!committed) {
        StatementLock lock(db_, &session);
        catalog::JobCatalog catalog(db_.connection());
        db_.runUnlogged("ORA$JOBQ", [&] {
            for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
                if (!it->before) catalog.remove(it->job);
                else if (catalog.job(it->job)) catalog.update(*it->before);
                else catalog.insert(*it->before);
            }
        });
    }
    // The runner is woken after a commit or a rollback, because jobs it held back as uncommitted
    // may now be runnable.
    runner_.wake();
}

catalog::JobRow JobQueue::ownJob(SessionState& session, std::int64_t job) {
    std::optional<catalog::JobRow> row;
    {
        StatementLock lock(db_, &session);
        // The lock covers only the read; the ownership check below runs without it.
        row = catalog::JobCatalog(db_.connection()).job(job);
    }
    if (!row || row->logUser != session.user) throw notAJob(job);
    return *row;
}

// The catalog row changes at once, and its earlier state is recorded so that transactionEnded can
// restore it on rollback.
void JobQueue::changeJob(SessionState& session, std::int64_t job, const std::optional<catalog::JobRow>& after) {
    StatementLock lock(db_, &session);
    catalog::JobCatalog catalog(db_.connection());
    std::optional<catalog::JobRow> before = catalog.job(job);
    db_.runUnlogged("ORA$JOBQ", [&] {
        if (!after) catalog.remove(job);
        else if (before) catalog.update(*after);
        else catalog.insert(*after);
    });
    // From here the change belongs to the caller's transaction until the session commits or rolls
    // back.
    session.inTransaction = true;
    // pendingMutex_ is taken here inside the statement lock, while transactionEnded releases
    // pendingMutex_ before taking the statement lock, so the two are never awaited in opposite
    // orders.
    std::lock_guard pending(pendingMutex_);
    auto& changes = pending_[session.txId];
    // The first change of a job in a transaction keeps the row as it was before it.
    const bool seen = std::any_of(changes.begin(), changes.end(), [job](const PendingChange& c) { return c.job == job; });
    // Example: a SUBMIT and then a CHANGE in one transaction keep only the SUBMIT's entry, with no
    // earlier row, so a rollback removes the job.
    if (!seen) changes.push_back(PendingChange{job, before});
}

void JobQueue::checkInterval(SessionState& session, const std::string& interval) {
    auto next = JobExecution::evaluateDate(*session.owner, interval);
    // A slack of one second (1/86400 of a day) lets an interval of SYSDATE pass even though it was
    // evaluated a moment before db_.now() is read; an empty interval always passes.
    if (next && *next < db_.now() - 1.0 / 86400.0) throw oraError(23420, "interval must evaluate to a time in the future");
}

std::int64_t JobQueue::submit(plsql::BuiltinContext& caller, const plsql::JobSubmission& job) {
    SessionState& session = sessionOf(caller);
    // WHAT is compiled on the caller's session unless the caller asked for no parse; a compile
    // error stops the submit before any row is written.
    if (!job.noParse) {
        BindSet binds;
        session.owner->execute(JobExecution::checkWhat(job.what), binds);
    }
    checkInterval(session, job.interval);
    catalog::JobRow row;
    row.logUser = session.user;
    row.privUser = session.rightsUser();
    row.schemaUser = session.schema;
    // A job without a next date is parked at kNever, and a blank interval is stored as "null",
    // which noInterval treats as no interval.
    row.nextDate = job.nextDate.value_or(JobExecution::kNever);
    row.interval = trim(job.interval).empty() ? "null" : job.interval;
    row.what = job.what;
    {
        StatementLock lock(db_, &session);
        // The job number is read under one lock, and changeJob takes the lock again to write the
        // row.
        row.job = catalog::JobCatalog(db_.connection()).nextJobNumber();
    }
    changeJob(session, row.job, row);
    return row.job;
}

void JobQueue::remove(plsql::BuiltinContext& caller, std::int64_t job) {
    SessionState& session = sessionOf(caller);
    // The row is not used; the call only checks that the job exists and belongs to the caller.
    ownJob(session, job);
    // A run under way goes on; it finds the job gone when it ends.
    changeJob(session, job, std::nullopt);
}

void JobQueue::broken(plsql::BuiltinContext& caller, std::int64_t job, bool broken, std::optional<double> nextDate) {
    SessionState& session = sessionOf(caller);
    catalog::JobRow row = ownJob(session, job);
    row.broken = broken;
    // Breaking a job parks it at kNever; unbreaking it clears the failure count and uses the given
    // date or kNever.
    if (broken) {
        row.nextDate = JobExecution::kNever;
    } else {
        row.nextDate = nextDate.value_or(JobExecution::kNever);
        row.failures = 0;
    }
    changeJob(session, job, row);
}

void JobQueue::change(plsql::BuiltinContext& caller, std::int64_t job, const std::optional<std::string>& what,
                      const std::optional<double>& nextDate, const std::optional<std::string>& interval) {
    SessionState& session = sessionOf(caller);
    catalog::JobRow row = ownJob(session, job);
    // Each argument left empty keeps that field as it is; a new WHAT must compile and a new
    // interval must pass checkInterval before anything is written.
    if (what) {
        BindSet binds;
        session.owner->execute(JobExecution::checkWhat(*what), binds);
        row.what = *what;
    }
    if (nextDate) row.nextDate = *nextDate;
    if (interval) {
        checkInterval(session, *interval);
        row.interval = trim(*interval).empty() ? "null" : *interval;
    }
    changeJob(session, job, row);
}

void JobQueue::run(plsql::BuiltinContext& caller, std::int64_t job) {
    SessionState& session = sessionOf(caller);
    catalog::JobRow row = ownJob(session, job);
    const double started = db_.now();
    // The run commits the caller's work with its own, as a run of the queue would.
    JobOutcome outcome = JobExecution::runJob(*session.owner, row);
    {
        StatementLock lock(db_, &session);
        catalog::JobCatalog catalog(db_.connection());
        db_.runUnlogged("ORA$JOBQ", [&] {
            // The row is read again after the run, because the job may have been changed or
            // removed meanwhile; a removed job is left gone.
            auto current = catalog.job(job);
            if (!current) return;
            if (!outcome.succeeded) current->nextDate = started;   // afterRun sets the retry
            if (JobExecution::afterRun(*current, outcome, started)) catalog.update(*current);
            else catalog.remove(job);
        });
    }
    runner_.wake();
    // The caller gets a single summary error; the job's own error stays in the outcome and is not
    // raised.
    if (!outcome.succeeded) throw oraError(12011, "execution of 1 jobs failed");
}

// Example: 'job1, hr."Job2"' gives (session schema, JOB1) and (HR, Job2); empty entries between
// commas are skipped, and a list with no names at all is an error.
std::vector<JobQueue::SchedulerName> JobQueue::schedulerNames(SessionState& session, const std::string& names) {
    std::vector<SchedulerName> list;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = names.find(',', start);
        const std::string one = trim(names.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!one.empty()) {
            // Only the first dot splits the owner from the name.
            const std::size_t dot = one.find('.');
            if (dot == std::string::npos) list.emplace_back(session.schema, namePart(one));
            else list.emplace_back(namePart(one.substr(0, dot)), namePart(one.substr(dot + 1)));
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (list.empty()) throw oraError(27452, "\"" + names + "\" is an invalid name for a database object.");
    return list;
}

catalog::SchedulerJobRow JobQueue::schedulerJob(SessionState& session, const SchedulerName& name) {
    StatementLock lock(db_, &session);
    auto row = catalog::JobCatalog(db_.connection()).schedulerJob(name.first, name.second);
    // A missing job is reported before privileges are checked, even when it is another schema's.
    if (!row) throw unknownJob(name);
    // Another owner's job needs CREATE ANY JOB; the rights user's own jobs need no privilege here.
    if (name.first != session.rightsUser()) {
        catalog::Privileges privileges(db_.connection(), session.rightsUserId(), session.rightsSysdba(), session.rolesEnabled);
        if (!privileges.hasSystemPrivilege("CREATE ANY JOB")) throw oraError(27486, "insufficient privileges");
    }
    return *row;
}

void JobQueue::store(const catalog::SchedulerJobRow& row) {
    // The whole row is written back under the statement lock with no session, outside the caller's
    // transaction.
    StatementLock lock(db_, nullptr);
    catalog::JobCatalog catalog(db_.connection());
    db_.runUnlogged("ORA$JOBQ", [&] { catalog.update(row); });
}

// Because scheduler calls commit first, a later error in the same call still leaves the caller's
// earlier work committed.
void JobQueue::commitCaller(SessionState& session) { Transaction::commit(db_, session); }

void JobQueue::createJob(plsql::BuiltinContext& caller, const plsql::SchedulerJobDefinition& job) {
    SessionState& session = sessionOf(caller);
    commitCaller(session);
    // Only the first name in a list is used.
    const auto names = schedulerNames(session, job.name);
    const SchedulerName& name = names.front();
    const std::string jobType = upper(trim(job.jobType));
    if (!JobExecution::actionBlock(jobType, job.jobAction)) throw unimplemented("job type " + jobType);
    if (isCalendarExpression(job.repeatInterval)) throw unimplemented("calendaring syntax in repeat_interval");
    // The expression is evaluated once only to surface its errors; the result is discarded.
    if (!trim(job.repeatInterval).empty()) JobExecution::evaluateDate(*session.owner, job.repeatInterval);

    catalog::SchedulerJobRow row;
    row.owner = name.first;
    row.name = name.second;
    row.jobType = jobType;
    row.jobAction = job.jobAction;
    row.startDate = job.startDate;
    row.repeatInterval = trim(job.repeatInterval);
    row.endDate = job.endDate;
    row.jobClass = job.jobClass.empty() ? "DEFAULT_JOB_CLASS" : upper(job.jobClass);
    row.autoDrop = job.autoDrop;
    row.comments = job.comments;
    // An enabled job is first due at its start date, or now when it has none.
    if (job.enabled) {
        row.enabled = true;
        row.state = "SCHEDULED";
        row.nextRunDate = job.startDate.value_or(db_.now());
    }
    {
        StatementLock lock(db_, &session);
        catalog::Privileges privileges(db_.connection(), session.rightsUserId(), session.rightsSysdba(), session.rolesEnabled);
        const bool own = name.first == session.rightsUser();
        // The privilege, owner and duplicate checks and the insert share one hold of the statement
        // lock, so no other statement can insert the same name between the check and the insert.
        if (!privileges.hasSystemPrivilege(own ? "CREATE JOB" : "CREATE ANY JOB")) throw oraError(27486, "insufficient privileges");
        catalog::JobCatalog catalog(db_.connection());
        if (!catalog.userId(name.first)) throw oraError(1435, "user does not exist");
        if (catalog.schedulerJob(name.first, name.second)) throw oraError(27477, quoted(name) + " already exists");
        db_.runUnlogged("ORA$JOBQ", [&] { catalog.insert(row); });
    }
    if (row.enabled) runner_.wake();
}

void JobQueue::setAttribute(plsql::BuiltinContext& caller, const std::string& name, const std::string& attribute,
                            const Value& value, OraType type) {
    SessionState& session = sessionOf(caller);
    commitCaller(session);
    const SchedulerName job = schedulerNames(session, name).front();
    catalog::SchedulerJobRow row = schedulerJob(session, job);
    const std::string what = upper(trim(attribute));
    const auto invalid = [&] { return oraError(27469, what + " is not a valid job attribute"); };
    // The value's type decides which attribute names are accepted, so a known name given with the
    // wrong type is still invalid; a NULL boolean counts as false.
    if (type == OraType::Boolean) {
        const bool on = !value.isNull() && value.asInteger() != 0;
        if (what == "RESTARTABLE") row.restartable = on;
        else if (what == "AUTO_DROP") row.autoDrop = on;
        else if (what == "RESTART_ON_RECOVERY") row.restartOnRecovery = on;
        else if (what == "RESTART_ON_FAILURE") row.restartOnFailure = on;
        else if (what == "STOP_ON_WINDOW_CLOSE") row.stopOnWindowClose = on;
        else throw invalid();
    } else if (type == OraType::Number) {
        std::optional<std::int64_t> number;
        if (!value.isNull()) number = value.asInteger();
        if (what == "MAX_FAILURES") {
            // NULL clears the limit, and any number below 1 is rejected.
            if (number && *number < 1) throw oraError(27465, "invalid value " + std::to_string(*number) + " for attribute MAX_FAILURES");
            row.maxFailures = number;
        } else if (what == "LOGGING_LEVEL") {
            using plsql::DbmsScheduler;
            // A NULL level is checked and reported as -1.
            const std::int64_t level = number.value_or(-1);
            if (level != DbmsScheduler::kLoggingOff && level != DbmsScheduler::kLoggingRuns &&
                level != DbmsScheduler::kLoggingFailedRuns && level != DbmsScheduler::kLoggingFull)
                throw oraError(27465, "invalid value " + std::to_string(level) + " for attribute LOGGING_LEVEL");
            row.loggingLevel = level;
        } else {
            throw invalid();
        }
    } else if (type == OraType::Date) {
        std::optional<double> date;
        if (!value.isNull()) date = value.asReal();
        if (what == "START_DATE") row.startDate = date;
        else if (what == "END_DATE") row.endDate = date;
        else throw invalid();
    } else {
        // A value that is not text is stored as an empty string.
        const std::string text = value.isText() ? value.asText() : std::string();
        if (what == "COMMENTS") row.comments = text;
        else if (what == "JOB_ACTION") row.jobAction = text;
        else if (what == "REPEAT_INTERVAL") {
            if (isCalendarExpression(text)) throw unimplemented("calendaring syntax in repeat_interval");
            if (!trim(text).empty()) JobExecution::evaluateDate(*session.owner, text);
            row.repeatInterval = trim(text);
        } else {
            throw invalid();
        }
    }
    // nextRunDate is not recomputed, so a new START_DATE or REPEAT_INTERVAL does not move a run
    // that is already scheduled.
    store(row);
}

void JobQueue::enable(plsql::BuiltinContext& caller, const std::string& names) {
    SessionState& session = sessionOf(caller);
    commitCaller(session);
    for (const auto& name : schedulerNames(session, names)) {
        catalog::SchedulerJobRow row = schedulerJob(session, name);
        row.enabled = true;
        // A job that is running or already scheduled keeps its next run; any other job is due at
        // its start date if that is still ahead, else at once, and a BROKEN job starts its failure
        // count again from zero.
        if (row.state != "RUNNING" && row.state != "SCHEDULED") {
            if (row.state == "BROKEN") row.failureCount = 0;
            row.state = "SCHEDULED";
            const double now = db_.now();
            row.nextRunDate = row.startDate && *row.startDate > now ? *row.startDate : now;
        }
        // Each name is stored on its own, so an error on a later name leaves the earlier ones
        // enabled; this holds in disable as well.
        store(row);
    }
    runner_.wake();
}

void JobQueue::disable(plsql::BuiltinContext& caller, const std::string& names, bool force) {
    SessionState& session = sessionOf(caller);
    commitCaller(session);
    for (const auto& name : schedulerNames(session, names)) {
        catalog::SchedulerJobRow row = schedulerJob(session, name);
        if (row.state == "RUNNING" && !force) throw jobRunning(name);
        row.enabled = false;
        // A run under way goes on; the job is disabled once it ends.
        if (row.state != "RUNNING") row.state = "DISABLED";
        store(row);
    }
}

void JobQueue::runJob(plsql::BuiltinContext& caller, const std::string& name, bool useCurrentSession) {
    SessionState& session = sessionOf(caller);
    commitCaller(session);
    const SchedulerName job = schedulerNames(session, name).front();
    catalog::SchedulerJobRow row = schedulerJob(session, job);
    // The catalog's state and the runner's own record are both checked.
    if (row.state == "RUNNING" || runner_.isRunning(job)) throw jobRunning(job);
    if (useCurrentSession) {
        runInSession(session, row);
        return;
    }
    // A background run needs at least one job queue process; the run is only requested here, and
    // the call returns without waiting for it.
    if (runner_.processes() == 0)
        throw oraError(27492, "unable to run job " + quoted(job) + ": scheduler unavailable");
    runner_.requestRun(job);
}

void JobQueue::runInSession(SessionState& session, const catalog::SchedulerJobRow& job) {
    const SchedulerName name{job.owner, job.name};
    {
        StatementLock lock(db_, &session);
        catalog::JobCatalog catalog(db_.connection());
        bool claimed = false;
        // The claim runs under the statement lock, so two callers cannot both claim the same job;
        // the loser gets "is running".
        db_.runUnlogged("ORA$JOBQ", [&] { claimed = catalog.claim(job.owner, job.name, db_.now()); });
        if (!claimed) throw jobRunning(name);
    }
    // For the whole run the job is registered with the runner together with the session that runs
    // it.
    runner_.enterForeground(name, session);
    const double started = db_.now();
    JobOutcome outcome;
    try {
        outcome = JobExecution::runSchedulerJob(*session.owner, job, started);
    } catch (const OraError& e) {
        outcome.errorCode = e.code();
        outcome.error = e.message();
    }
    runner_.leaveForeground(name);
    {
        StatementLock lock(db_, &session);
        catalog::JobCatalog catalog(db_.connection());
        db_.runUnlogged("ORA$JOBQ", [&] {
            auto row = catalog.schedulerJob(job.owner, job.name);
            if (!row) return;
            // A run on demand leaves the schedule as it was: only what the run counts changes.
            catalog::SchedulerJobRow after = *row;
            // afterRun works on a copy, and its return value is ignored, so an AUTO_DROP job run
            // on demand is never dropped here.
            JobExecution::afterRun(after, outcome, false, started);
            row->runCount = after.runCount;
            row->lastRunDuration = after.lastRunDuration;
            if (!outcome.succeeded) row->failureCount = after.failureCount;
            // An enabled job goes back to SCHEDULED whatever the result; a disabled one shows how
            // the run ended.
            row->state = row->enabled ? "SCHEDULED" : (outcome.succeeded ? "SUCCEEDED" : "FAILED");
            catalog.update(*row);
        });
    }
    // Unlike DBMS_JOB.RUN, the caller gets the job's own error code and message.
    if (!outcome.succeeded) throw OraError(outcome.errorCode, outcome.error);
}

void JobQueue::stopJob(plsql::BuiltinContext& caller, const std::string& names, bool force) {
    (void)force;   // every stop here is a break of the job's session
    SessionState& session = sessionOf(caller);
    commitCaller(session);
    for (const auto& name : schedulerNames(session, names)) {
        // Only the existence and privilege check is wanted here; the row is discarded.
        schedulerJob(session, name);
        // The runner gets a callback that checks the caller for a break; false means the job was
        // not running.
        if (!runner_.stop(name, [&caller] { caller.checkBreak(); }))
            throw oraError(27366, "job " + quoted(name) + " is not running");
    }
}

void JobQueue::dropJob(plsql::BuiltinContext& caller, const std::string& names, bool force) {
    SessionState& session = sessionOf(caller);
    commitCaller(session);
    for (const auto& name : schedulerNames(session, names)) {
        catalog::SchedulerJobRow row = schedulerJob(session, name);
        // A running job needs FORCE and is stopped first; the row is then removed under the
        // statement lock, one name at a time.
        if (runner_.isRunning(name)) {
            if (!force) throw jobRunning(name);
            runner_.stop(name, [&caller] { caller.checkBreak(); });
        }
        StatementLock lock(db_, &session);
        catalog::JobCatalog catalog(db_.connection());
        db_.runUnlogged("ORA$JOBQ", [&] { catalog.remove(name.first, name.second); });
    }
}

} // namespace engine::server
