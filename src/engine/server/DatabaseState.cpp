// Opening a database file, the SQLite hooks that feed undo, locks and breaks, and the
// bookkeeping shared by all sessions of the file.

// The system SQLite is built with the pre-update hook; its declarations need this switch,
// defined before anything can include sqlite3.h.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "engine/server/DatabaseState.h"

#include "engine/ddl/Enforcement.h"

#include "engine/Session.h"
#include "engine/TestHooks.h"
#include "engine/builtins/SqlFunctions.h"
#include "engine/catalog/CatalogSchema.h"
#include "engine/server/PlSqlEngineImpl.h"
#include "engine/seed/Seed.h"
#include "engine/seed/servercode/ServerCode.h"
#include "engine/server/NewDatabase.h"
#include "engine/server/RowCodec.h"
#include "engine/server/ServerFunctions.h"
#include "engine/server/SessionFunctionHost.h"
#include "engine/server/SessionState.h"
#include "engine/server/UndoLog.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <filesystem>

namespace engine::server {

namespace {

// The catalog's own tables ("SYS.OBJ$", "SYS.UNDO$", the X$ tables) are not undone: DDL is
// not transactional, and the undo log must not log itself.
bool isCatalogTable(const char* name) {
    if (std::strncmp(name, "sqlite_", 7) == 0) return true;
    return std::strncmp(name, "SYS.", 4) == 0 && std::strchr(name, '$') != nullptr;
}

} // namespace

DatabaseState::DatabaseState(Server& server, Database& database, std::string path)
    : server_(server), database_(database), path_(std::move(path)), hooks_(std::make_unique<TestHooks>(*this)),
      functionHost_(std::make_unique<SessionFunctionHost>(*this)) {}

DatabaseState::~DatabaseState() {
    // Running jobs end first: they use everything below.
    if (jobQueue_) jobQueue_->shutdown();
    prepared_.clear();
    if (db_) sqlite3_close_v2(db_);
}

void DatabaseState::open() {
    bool existed = std::filesystem::exists(path_) && std::filesystem::file_size(path_) > 0;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string text = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        throw sqlite::oraErrorFromSqlite(rc, text);
    }
    prepared_.attach(db_);
    links_.attach(db_);
    // Constraints are DDL's triggers, not SQLite's foreign keys. Every Oracle statement is its
    // own SQLite transaction; NORMAL keeps WAL consistent without a sync per statement.
    sqlite::execSql(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA case_sensitive_like=ON; "
                    "PRAGMA foreign_keys=OFF;");
    sqlite3_busy_timeout(db_, 10000);
    registerFunctions();
    sqlite3_preupdate_hook(db_, &DatabaseState::preupdateHook, this);
    sqlite3_progress_handler(db_, 1000, &DatabaseState::progressHandler, this);

    bool hasCatalog = false;
    {
        sqlite::SqliteStatement q(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'SYS.OBJ$'");
        hasCatalog = q.step();
    }
    setPlSqlEngine(plsql::createPlSqlEngine());
    // The job packages reach the queue through the engine; the queue outlives every call into it.
    jobQueue_ = std::make_unique<JobQueue>(*this);
    plsql_->databaseSlot(JobQueue::kSlot) = std::shared_ptr<plsql::JobQueueService>(jobQueue_.get(), [](auto*) {});
    if (!existed || !hasCatalog) createNewDatabase();
    else recover();
    // A new instance starts unrestricted.
    sqlite::execSql(db_, "INSERT OR REPLACE INTO \"SYS.PROPS$\" (\"NAME\", \"VALUE$\") VALUES ('RESTRICTED', 'NO')");
    jobQueue_->start();
}

void DatabaseState::registerFunctions() {
    builtins::registerSqlFunctions(db_, *functionHost_);
    registerServerFunctions(db_, *this);
    // Constraint triggers call these: a reopened file has triggers before any DDL runs.
    ddl::registerEnforcementFunctions(db_);
}

void DatabaseState::createNewDatabase() {
    sqlite::execSql(db_, "BEGIN");
    try {
        createCatalog(db_);
        sqlite::execSql(db_, "COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    auto sys = createSession("SYS", catalog::kSysUserId, true, ClientInfo{"", "", "kalvendo seed"});
    seed::seedSchemas(*sys);
    seed::seedServerCode(*sys);
    sys->commit();
}

void DatabaseState::recover() { UndoLog::recoverAll(*this); }

std::unique_ptr<Session> DatabaseState::createSession(const std::string& user, std::int64_t userId, bool sysdba,
                                                      const ClientInfo& client, bool keepsOpen) {
    auto state = std::make_unique<SessionState>(database_, *this);
    state->user = user;
    state->userId = userId;
    state->schema = user;
    state->sysdba = sysdba;
    state->client = client;
    state->logonTime = now();
    if (keepsOpen) state->keepOpen = database_.shared_from_this();
    SessionState* raw = state.get();
    {
        std::lock_guard lock(sessionsMutex_);
        int sid = 1;
        while (sessions_.count(sid)) ++sid;
        raw->sid = sid;
        raw->serial = nextSerial_++;
        sessions_[sid] = raw;
    }
    auto session = std::unique_ptr<Session>(new Session(std::move(state)));
    raw->owner = session.get();
    return session;
}

void DatabaseState::sessionEnded(SessionState& session) {
    {
        std::lock_guard lock(sessionsMutex_);
        sessions_.erase(session.sid);
    }
    locks_.releaseAll(session.sid);
    if (plsql_) plsql_->sessionEnded(session.sid);
}

std::vector<SessionState*> DatabaseState::sessions() {
    std::lock_guard lock(sessionsMutex_);
    std::vector<SessionState*> all;
    for (auto& [sid, s] : sessions_) all.push_back(s);
    return all;
}

bool DatabaseState::userConnected(const std::string& user) {
    std::lock_guard lock(sessionsMutex_);
    for (auto& [sid, s] : sessions_)
        if (s->user == user) return true;
    return false;
}

double DatabaseState::now() {
    if (auto fixed = hooks_->fixedClock()) return *fixed;
    // A DATE holds whole seconds. The day and the second of the day are added as a client adds
    // them when it binds a date, so that the same second gives the same value both ways and a
    // time read back compares equal to the time stored.
    using namespace std::chrono;
    const std::int64_t seconds = duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count();
    const std::int64_t days = seconds / 86400;
    return (2440587.5 + static_cast<double>(days)) + static_cast<double>(seconds % 86400) / 86400.0;   // from the Unix epoch
}

void DatabaseState::schemaChanged() {
    ++generation_;
    compiled_.clear();
    prepared_.clear();
    namesById_.clear();
    idsByName_.clear();
}

std::string DatabaseState::sqliteNameOf(std::int64_t objectId) {
    if (auto it = namesById_.find(objectId); it != namesById_.end()) return it->second;
    sqlite::SqliteStatement q(db_, "SELECT coalesce(o.\"SQLITE_NAME\", u.\"NAME\" || '.' || o.\"NAME\") FROM \"SYS.OBJ$\" o "
                      "JOIN \"SYS.USER$\" u ON u.\"USER#\" = o.\"OWNER#\" WHERE o.\"OBJ#\" = ?1");
    q.bind(1, objectId);
    std::string name = q.step() ? q.text(0) : std::string();
    namesById_[objectId] = name;
    return name;
}

std::int64_t DatabaseState::objectIdOf(const std::string& sqliteName) {
    if (auto it = idsByName_.find(sqliteName); it != idsByName_.end()) return it->second;
    sqlite::SqliteStatement q(db_, "SELECT o.\"OBJ#\" FROM \"SYS.OBJ$\" o JOIN \"SYS.USER$\" u ON u.\"USER#\" = o.\"OWNER#\" "
                      "WHERE coalesce(o.\"SQLITE_NAME\", u.\"NAME\" || '.' || o.\"NAME\") = ?1 AND o.\"TYPE#\" IN (2, 4)");
    q.bind(1, sqliteName);
    std::int64_t id = q.step() ? q.integer(0) : 0;
    idsByName_[sqliteName] = id;
    return id;
}

const std::set<std::int64_t>& DatabaseState::liveObjects(const char* liveTable, std::set<std::int64_t>& cache) {
    // Views over views: keep adding views whose definition names one already found.
    std::vector<std::pair<std::string, std::string>> views;
    {
        sqlite::SqliteStatement q(db_, "SELECT name, upper(sql) FROM sqlite_master WHERE type = 'view'");
        while (q.step()) views.emplace_back(q.text(0), q.text(1));
    }
    std::set<std::string> names{liveTable};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, sql] : views) {
            if (names.count(name)) continue;
            for (const auto& found : names)
                if (sql.find(found) != std::string::npos) {
                    names.insert(name);
                    grew = true;
                    break;
                }
        }
    }
    cache.clear();
    for (const auto& name : names)
        if (std::int64_t id = objectIdOf(name)) cache.insert(id);
    return cache;
}

void DatabaseState::refreshLiveState(const std::vector<std::int64_t>& referencedObjects) {
    if (referencedObjects.empty()) return;
    if (liveCacheGeneration_ != generation_) {
        liveObjects("SYS.X$SESSION", sessionViews_);
        liveObjects("SYS.X$DB_PIPES", pipeViews_);
        liveCacheGeneration_ = generation_;
    }
    bool sessions = false, pipes = false;
    for (auto id : referencedObjects) {
        sessions = sessions || sessionViews_.count(id);
        pipes = pipes || pipeViews_.count(id);
    }
    bool suspended = recordingSuspended_;
    recordingSuspended_ = true;
    try {
        if (sessions) refreshSessions();
        if (pipes && plsql_) plsql_->refreshPipes(db_);
    } catch (...) {
        recordingSuspended_ = suspended;
        throw;
    }
    recordingSuspended_ = suspended;
}

void DatabaseState::refreshSessions() {
    sqlite::execSql(db_, "DELETE FROM \"SYS.X$SESSION\"");
    sqlite::SqliteStatement ins(db_, "INSERT INTO \"SYS.X$SESSION\" (\"SID\", \"SERIAL#\", \"USER#\", \"USERNAME\", \"SCHEMANAME\", "
                        "\"OSUSER\", \"MACHINE\", \"TERMINAL\", \"PROGRAM\", \"STATUS\", \"LOGON_TIME\", \"LAST_CALL_ET\", "
                        "\"BLOCK_GETS\", \"CONSISTENT_GETS\", \"PHYSICAL_READS\", \"BLOCK_CHANGES\", \"CONSISTENT_CHANGES\") "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)");
    auto nowSteady = std::chrono::steady_clock::now();
    std::lock_guard lock(sessionsMutex_);
    for (auto& [sid, s] : sessions_) {
        ins.reset();
        ins.bind(1, static_cast<std::int64_t>(sid)).bind(2, static_cast<std::int64_t>(s->serial)).bind(3, s->userId);
        ins.bind(4, s->user).bind(5, s->schema).bind(6, s->client.osUser).bind(7, s->client.terminal);
        ins.bind(8, s->client.terminal).bind(9, s->client.program);
        ins.bind(10, std::string(s->callActive ? "ACTIVE" : "INACTIVE"));
        ins.bind(11, Value::date(s->logonTime));
        auto idle = std::chrono::duration_cast<std::chrono::seconds>(nowSteady - s->lastCallChange).count();
        ins.bind(12, static_cast<std::int64_t>(idle));
        ins.bind(13, s->io.blockGets).bind(14, s->io.consistentGets).bind(15, s->io.physicalReads);
        ins.bind(16, s->io.blockChanges).bind(17, s->io.consistentChanges);
        ins.run();
    }
}

void DatabaseState::runUnlogged(const char* savepoint, const std::function<void()>& work) {
    const std::string name = sqlite::quoteIdentifier(savepoint);
    recordingSuspended_ = true;
    sqlite::execSql(db_, "SAVEPOINT " + name);
    try {
        work();
        sqlite::execSql(db_, "RELEASE " + name);
    } catch (...) {
        const std::string undo = "ROLLBACK TO " + name + "; RELEASE " + name;
        sqlite3_exec(db_, undo.c_str(), nullptr, nullptr, nullptr);
        recordingSuspended_ = false;
        throw;
    }
    recordingSuspended_ = false;
}

void DatabaseState::preupdateHook(void* self, sqlite3*, int op, const char* dbName, const char* table,
                                  sqlite3_int64 oldRowid, sqlite3_int64 newRowid) {
    static_cast<DatabaseState*>(self)->onPreupdate(op, dbName, table, oldRowid, newRowid);
}

int DatabaseState::progressHandler(void* self) {
    auto* s = static_cast<DatabaseState*>(self)->current_;
    if (!s) return 0;
    // Only the session running this statement is interrupted; others are left alone.
    return (s->breakRequested.load() || s->work.conflict) ? 1 : 0;
}

void DatabaseState::onPreupdate(int op, const char* dbName, const char* table, std::int64_t oldRowid,
                                std::int64_t newRowid) {
    SessionState* s = current_;
    if (!s || recordingSuspended_ || !s->work.recording || s->work.conflict) return;
    if (std::strcmp(dbName, "main") != 0 || isCatalogTable(table)) return;
    PendingChange change;
    change.table = table;
    if (op == SQLITE_INSERT) {
        change.op = 'I';
        change.rowid = newRowid;
        lockTouchedRow(*s, change.table, newRowid);
    } else {
        change.op = op == SQLITE_DELETE ? 'D' : 'U';
        change.rowid = op == SQLITE_DELETE ? oldRowid : newRowid;
        lockTouchedRow(*s, change.table, oldRowid);
        if (op == SQLITE_UPDATE && newRowid != oldRowid) lockTouchedRow(*s, change.table, newRowid);
        std::vector<Value> old;
        int count = sqlite3_preupdate_count(db_);
        old.reserve(count + 1);
        old.push_back(Value::integer(oldRowid));
        for (int i = 0; i < count; ++i) {
            sqlite3_value* v = nullptr;
            sqlite3_preupdate_old(db_, i, &v);
            old.push_back(v ? sqlite::valueOf(v) : Value::null());
        }
        change.oldRow = packRow(old);
    }
    if (s->work.conflict) return;
    s->io.blockChanges += 1;
    s->work.changes.push_back(std::move(change));
}

void DatabaseState::lockTouchedRow(SessionState& s, const std::string& table, std::int64_t rowid) {
    if (!s.work.conflict) s.work.lockRow(locks_, s.sid, RowKey{table, rowid}, TableLockMode::RowExclusive);
}

StatementLock::StatementLock(DatabaseState& db, SessionState* session)
    : db_(db), lock_(db.statementMutex()), previous_(db.current()) {
    db_.setCurrent(session);
}

StatementLock::~StatementLock() { db_.setCurrent(previous_); }

} // namespace engine::server
