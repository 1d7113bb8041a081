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
#include "engine/catalog/CatalogFile.h"
#include "engine/catalog/CatalogSchema.h"
#include "engine/catalog/CatalogUpgrade.h"
#include "engine/catalog/DatabaseProperties.h"
#include "engine/catalog/PipeRows.h"
#include "engine/catalog/PlannerStatistics.h"
#include "engine/catalog/SessionRows.h"
#include "engine/catalog/StorageNames.h"
#include "engine/catalog/UndoRows.h"
#include "engine/catalog/dictionary/Dictionary.h"
#include "engine/server/PlSqlEngineImpl.h"
#include "engine/seed/Seed.h"
#include "engine/seed/servercode/ServerCode.h"
#include "engine/server/DatabaseFile.h"
#include "engine/server/IdleCommitter.h"
#include "engine/server/NewDatabase.h"
#include "engine/server/QueryCursor.h"
#include "engine/server/RowCodec.h"
#include "engine/server/ServerFunctions.h"
#include "engine/server/SessionFunctionHost.h"
#include "engine/sqlite/SqliteLibrary.h"
#include "engine/server/SessionState.h"
#include "engine/server/UndoLog.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine::server {

namespace {

// How long the group may stay open without a commit: it bounds how far the write-ahead log
// grows and how long another connection waits. The idle committer looks this often, so a group
// is committed 50 to 100 ms after its last statement, and a busy one within about a second.
constexpr int kIdlePeriodMs = 50;
constexpr int kLongestGroupMs = 1000;

// The page cache: 64 MB, so that the working set of a large table stays in memory.
constexpr int kCachePages = -65536;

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
    committer_.reset();
    checkLockOwner_ = false;
    if (db_ && group_.isOpen()) {
        try {
            group_.commit();
        } catch (const OraError&) {
            // What is lost is what no session committed; the undo rows left are applied at the next open.
        }
    }
    prepared_.clear();
    if (db_) sqlite3_close_v2(db_);
    // The file is given up only once SQLite has let go of it.
    file_.reset();
}

void DatabaseState::open() {
    // Claimed before SQLite sees the file, so that a second program changes nothing in it: no
    // recovery, no journal mode, no seed.
    file_ = std::make_unique<DatabaseFile>(path_);
    created_ = file_->isNew();
    sqlite::configureLibrary();
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | (created_ ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        OraError error = db_ ? sqlite::oraErrorFromSqlite(db_, rc) : sqlite::oraErrorFromSqlite(rc, sqlite3_errstr(rc), path_);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw error;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another connection's lock (a link's, or a foreign program's) is waited for from the very
    // first statement on.
    sqlite3_busy_timeout(db_, 10000);
    // Before the check at open: a table's CHECK constraints call them.
    registerFunctions();
    if (!created_) checkExistingFile();
    prepared_.attach(db_);
    links_.attach(db_);
    if (!created_) sqlite::execSql(db_, "PRAGMA journal_mode=WAL");
    // A file an earlier version made gets the catalog tables and columns this version reads.
    if (!created_) {
        catalog::upgradeCatalog(db_);
        catalog::upgradeDictionary(db_);
    }
    // Every SQLite commit is synced, so that a COMMIT survives a power loss; statements between
    // commits pay nothing for it. Constraints are DDL's triggers, not SQLite's foreign keys. The
    // log is cut back after a checkpoint once it grew past 64 MB.
    sqlite::execSql(db_, std::string("PRAGMA synchronous=FULL; PRAGMA case_sensitive_like=ON; PRAGMA foreign_keys=OFF; "
                                     "PRAGMA journal_size_limit=67108864; PRAGMA cache_size=") +
                             std::to_string(kCachePages));
    sqlite3_preupdate_hook(db_, &DatabaseState::preupdateHook, this);
    sqlite3_progress_handler(db_, 1000, &DatabaseState::progressHandler, this);

    setPlSqlEngine(plsql::createPlSqlEngine());
    // The job packages reach the queue through the engine; the queue outlives every call into it.
    jobQueue_ = std::make_unique<JobQueue>(*this);
    plsql_->databaseSlot(JobQueue::kSlot) = std::shared_ptr<plsql::JobQueueService>(jobQueue_.get(), [](auto*) {});
    if (created_) createCatalogFile();
    else recover();
    {
        // Session numbers go on from where the last opening of the file stopped, so that no undo
        // row can ever be taken for another session's.
        std::int64_t next = catalog::highestUndoSession(db_) + 1;
        if (auto kept = catalog::property(db_, "NEXT_SID")) next = std::max<std::int64_t>(next, std::strtoll(kept->c_str(), nullptr, 10));
        nextSid_ = static_cast<int>(next);
    }
    if (created_) seedNewDatabase();
    else seedWhatTheFileLacks();
    {
        StatementLock lock(*this, nullptr);
        // A new instance starts unrestricted.
        catalog::setProperty(db_, "RESTRICTED", "NO");
        if (auto limit = catalog::parameter(db_, "pga_aggregate_limit"))
            plsqlMemoryLimit_ = std::strtoll(limit->c_str(), nullptr, 10);
        catalog::describeCatalogShape(db_);
        group_.commit();
    }
    sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &DatabaseState::traceStatement, this);
    checkLockOwner_ = true;
    committer_ = std::make_unique<IdleCommitter>(std::chrono::milliseconds(kIdlePeriodMs), [this] {
        HeldStatementMutex lock(*this);
        group_.commitIfIdle(std::chrono::milliseconds(kIdlePeriodMs), std::chrono::milliseconds(kLongestGroupMs));
    });
    jobQueue_->start();
}

void DatabaseState::checkExistingFile() {
    switch (catalog::fileContents(db_)) {
    case catalog::FileContents::Catalog:
        break;
    case catalog::FileContents::Empty:
        file_->refuseForeign("it is an empty SQLite database, not a database of this program");
    case catalog::FileContents::Foreign:
        file_->refuseForeign("it is an SQLite database of another program, not a database of this program");
    }
    if (catalog::property(db_, "CREATION") == "INCOMPLETE")
        file_->refuseForeign("building it was cut short; delete the file to have it built anew");
    // A damaged page shows at open rather than in the middle of someone's work.
    sqlite::SqliteStatement check(db_, "PRAGMA quick_check(1)");
    std::string verdict = check.step() ? check.text(0) : std::string("ok");
    if (verdict != "ok") throw sqlite::corruptionError(path_, verdict);
}

void DatabaseState::registerFunctions() {
    builtins::registerSqlFunctions(db_, *functionHost_);
    registerServerFunctions(db_, *this);
    // Constraint triggers and CHECK constraints call these: a reopened file has them before any DDL runs.
    ddl::registerEnforcementFunctions(db_);
}

void DatabaseState::createCatalogFile() {
    // The catalog goes in as one transaction with a rollback journal, so that a crash leaves an
    // empty file (which is built anew) rather than a bare SQLite file. Until the seed is complete
    // the file says so, and is refused rather than used half built.
    sqlite::execSql(db_, "PRAGMA auto_vacuum=INCREMENTAL; BEGIN");
    try {
        createCatalog(db_);
        catalog::setProperty(db_, "CREATION", "INCOMPLETE");
        sqlite::execSql(db_, "COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    sqlite::execSql(db_, "PRAGMA journal_mode=WAL");
}

void DatabaseState::seedNewDatabase() {
    // The seed's many commits need no sync each: until the last one clears the mark, a crash
    // leaves a file that is refused anyway. That last commit, synced, makes all of it durable
    // (the log is written in order).
    sqlite::execSql(db_, "PRAGMA synchronous=OFF");
    auto sys = createSession("SYS", catalog::kSysUserId, true, ClientInfo{"", "", "kalvendo seed"});
    seed::seedSchemas(*sys);
    seed::seedServerCode(*sys);
    sys->commit();
    StatementLock lock(*this, nullptr);
    group_.commit();
    sqlite::execSql(db_, "PRAGMA synchronous=FULL");
    catalog::deleteProperty(db_, "CREATION");
    group_.commit();
}

void DatabaseState::seedWhatTheFileLacks() {
    auto sys = createSession("SYS", catalog::kSysUserId, true, ClientInfo{"", "", "kalvendo seed"});
    seed::seedMissingSuppliedTypes(*sys);
}

void DatabaseState::recover() {
    catalog::addUndoRangeColumn(db_);
    if (UndoLog::recoverAll(*this) > 0) sqlite::execSql(db_, "PRAGMA incremental_vacuum");
}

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
        StatementLock statement(*this, nullptr);
        std::lock_guard lock(sessionsMutex_);
        raw->sid = nextSid_++;
        raw->txId = raw->sid;
        raw->serial = nextSerial_++;
        catalog::setProperty(db_, "NEXT_SID", std::to_string(nextSid_));
        sessions_[raw->sid] = raw;
    }
    auto session = std::unique_ptr<Session>(new Session(std::move(state)));
    raw->owner = session.get();
    return session;
}

void DatabaseState::sessionEnded(SessionState& session) {
    {
        // The idle committer walks the sessions under the statement lock.
        HeldStatementMutex statement(*this);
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
    ++relationsGeneration_;
    unitsChanged();
    namesById_.clear();
    idsByName_.clear();
    forgetRecentKeys();
    highestRowids_.clear();
}

void DatabaseState::unitsChanged() {
    ++generation_;
    compiled_.clear();
    lookupCache_.clear();
    prepared_.clear();
}

std::int64_t DatabaseState::newRowid(std::int64_t objectId) {
    auto it = highestRowids_.find(objectId);
    if (it == highestRowids_.end()) {
        sqlite::SqliteStatement q(db_, "SELECT max(rowid) FROM " + sqlite::quoteIdentifier(tableName(objectId)));
        it = highestRowids_.emplace(objectId, q.step() ? q.integer(0) : 0).first;
    }
    // The mark moves when the row goes in (onPreupdate): SQLite may evaluate the row id of one
    // row more than once (for a BEFORE trigger and for the insert).
    return it->second + 1;
}

std::string DatabaseState::sqliteNameOf(std::int64_t objectId) {
    if (auto it = namesById_.find(objectId); it != namesById_.end()) return it->second;
    std::string name = catalog::storageNameOf(db_, objectId);
    namesById_[objectId] = name;
    return name;
}

std::int64_t DatabaseState::objectIdOf(const std::string& sqliteName) {
    if (auto it = idsByName_.find(sqliteName); it != idsByName_.end()) return it->second;
    std::int64_t id = catalog::tableOrViewStoredAs(db_, sqliteName);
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
    if (liveCacheGeneration_ != relationsGeneration_) {
        liveObjects(catalog::kSessionRowsTable, sessionViews_);
        liveObjects(catalog::kPipeRowsTable, pipeViews_);
        liveCacheGeneration_ = relationsGeneration_;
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
    auto nowSteady = std::chrono::steady_clock::now();
    std::vector<catalog::SessionRow> rows;
    {
        std::lock_guard lock(sessionsMutex_);
        for (auto& [sid, s] : sessions_) {
            catalog::SessionRow row;
            row.sid = sid;
            row.serial = s->serial;
            row.userId = s->userId;
            row.userName = s->user;
            row.schemaName = s->schema;
            row.osUser = s->client.osUser;
            // The client names its machine only as its terminal.
            row.machine = s->client.terminal;
            row.terminal = s->client.terminal;
            row.program = s->client.program;
            row.status = s->callActive ? "ACTIVE" : "INACTIVE";
            row.logonTime = Value::date(s->logonTime);
            row.lastCallSeconds = std::chrono::duration_cast<std::chrono::seconds>(nowSteady - s->lastCallChange).count();
            row.blockGets = s->io.blockGets;
            row.consistentGets = s->io.consistentGets;
            row.physicalReads = s->io.physicalReads;
            row.blockChanges = s->io.blockChanges;
            row.consistentChanges = s->io.consistentChanges;
            row.clientIdentifier = s->contexts.clientIdentifier();
            rows.push_back(std::move(row));
        }
    }
    auto runOnce = [this](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw sqlite::oraErrorFromSqlite(db_, rc);
    };
    runOnce(PooledStatement(prepared_, catalog::kClearSessionRowsSql).get());
    PooledStatement insert(prepared_, catalog::kInsertSessionRowSql);
    for (const auto& row : rows) {
        catalog::bindSessionRow(insert.get(), row);
        runOnce(insert.get());
    }
}

void DatabaseState::protectConsistentCursors(const sql::CompiledStatement* dml) {
    if (steppingCursors_.empty()) return;
    loadTableKeys();
    auto isView = [this](std::int64_t id) { return viewKeys_.count(id) > 0; };
    std::vector<QueryCursor*> stale;
    for (auto* cursor : steppingCursors_)
        if (cursor->mustReadOutBefore(dml, isView)) stale.push_back(cursor);
    for (auto* cursor : stale) cursor->readOutLocked();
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

int DatabaseState::traceStatement(unsigned, void* self, void*, void* text) {
    auto* db = static_cast<DatabaseState*>(self);
    if (db->checkLockOwner_ && db->lockOwner_.load() != std::this_thread::get_id()) {
        // Without SQLite's own mutex this would be a data race on the connection.
        std::fprintf(stderr, "KALVENDO: SQLite called without the statement lock: %s\n", static_cast<const char*>(text));
        std::abort();
    }
    return 0;
}

int DatabaseState::progressHandler(void* self) {
    auto* db = static_cast<DatabaseState*>(self);
    auto* s = db->current_;
    if (!s || !db->interruptible_) return 0;
    // Only the session running this statement is interrupted; others are left alone.
    return (s->breakRequested.load() || s->work.conflict) ? 1 : 0;
}

void DatabaseState::onPreupdate(int op, const char* dbName, const char* table, std::int64_t oldRowid,
                                std::int64_t newRowid) {
    if (op == SQLITE_INSERT && !highestRowids_.empty() && std::strcmp(dbName, "main") == 0) {
        // Every insert raises the mark newRowid hands out above, whoever makes it.
        if (auto key = knownKey(table))
            if (auto it = highestRowids_.find(*key); it != highestRowids_.end() && newRowid > it->second)
                it->second = newRowid;
    }
    // Changes are recorded past a lock conflict too: a statement that is not interrupted runs on,
    // and what it did is undone from them.
    SessionState* s = current_;
    if (!s || recordingSuspended_ || !s->work.recording) return;
    if (std::strcmp(dbName, "main") != 0 || isCatalogTable(table)) return;
    UndoEntry change;
    change.table = tableKey(table);
    if (op == SQLITE_INSERT) {
        change.op = 'I';
        change.rowid = change.lastRowid = newRowid;
        lockTouchedRow(*s, change.table, newRowid);
    } else {
        change.op = op == SQLITE_DELETE ? 'D' : 'U';
        change.rowid = op == SQLITE_DELETE ? oldRowid : newRowid;
        lockTouchedRow(*s, change.table, oldRowid);
        if (op == SQLITE_UPDATE && newRowid != oldRowid) lockTouchedRow(*s, change.table, newRowid);
        change.oldRow = packOldRow(db_, oldRowid);
    }
    s->io.blockChanges += 1;
    const std::int64_t key = change.table;
    s->work.changes.push_back(std::move(change));
    lockKeyValues(*s, op, key);
}

// Key values live in SQLite's unique indexes, where one session's uncommitted delete frees a
// value at once. So a session holds each key value it takes away from a row until it ends, and
// a row given a value another session holds waits for that session, as on Oracle's index. Lock
// numbers for key values lie far below those of tables.
void DatabaseState::lockKeyValues(SessionState& s, int op, std::int64_t table) {
    if (table <= 0 || s.work.conflict) return;
    auto keys = uniqueKeys_.find(table);
    if (keys == uniqueKeys_.end()) return;
    for (std::size_t k = 0; k < keys->second.size(); ++k) {
        const std::int64_t space = -(std::int64_t{1} << 60) + table * 64 + static_cast<std::int64_t>(k % 64);
        const auto& columns = keys->second[k];
        const auto taken = op != SQLITE_INSERT ? keyValueHash(columns, false) : std::nullopt;
        const auto given = op != SQLITE_DELETE ? keyValueHash(columns, true) : std::nullopt;
        if (taken && given && *taken == *given) continue;
        if (taken && !s.work.lockRow(locks_, s.txId, RowKey{space, *taken}, TableLockMode::RowExclusive)) return;
        if (given)
            if (int holder = locks_.otherHolder(s.txId, RowKey{space, *given})) {
                s.work.conflict = LockConflict{holder, false, RowKey{space, *given}, TableLockMode::RowExclusive};
                return;
            }
    }
}

// The key's values in the row as it was (or will be); none when one is NULL, which no key
// refuses twice.
std::optional<std::int64_t> DatabaseState::keyValueHash(const std::vector<int>& columns, bool newValues) {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](std::uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
    for (int column : columns) {
        sqlite3_value* v = nullptr;
        if ((newValues ? sqlite3_preupdate_new(db_, column, &v) : sqlite3_preupdate_old(db_, column, &v)) != SQLITE_OK || !v)
            return std::nullopt;
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return std::nullopt;
        case SQLITE_INTEGER: mix(static_cast<std::uint64_t>(sqlite3_value_int64(v))); break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(v);
            const auto whole = static_cast<std::int64_t>(d);
            if (static_cast<double>(whole) == d) mix(static_cast<std::uint64_t>(whole));
            else mix(std::hash<double>()(d));
            break;
        }
        default: {
            const auto* bytes = static_cast<const char*>(sqlite3_value_blob(v));
            mix(std::hash<std::string_view>()(std::string_view(bytes ? bytes : "", sqlite3_value_bytes(v))));
        }
        }
        mix(0x9e3779b97f4a7c15ull);
    }
    return static_cast<std::int64_t>(hash);
}

void DatabaseState::lockTouchedRow(SessionState& s, std::int64_t table, std::int64_t rowid) {
    if (!s.work.conflict) s.work.lockRow(locks_, s.txId, RowKey{table, rowid}, TableLockMode::RowExclusive);
}

void DatabaseState::loadTableKeys() {
    if (keysGeneration_ == relationsGeneration_) return;
    keysByName_.clear();
    namesByKey_.clear();
    viewKeys_.clear();
    for (const auto& relation : catalog::tablesAndViews(db_)) {
        keysByName_.emplace(relation.storageName, relation.id);
        namesByKey_.emplace(relation.id, relation.storageName);
        if (relation.isView) viewKeys_.insert(relation.id);
    }
    for (std::size_t i = 0; i < outsideTables_.size(); ++i) keysByName_.emplace(outsideTables_[i], -static_cast<std::int64_t>(i) - 1);
    uniqueKeys_ = catalog::uniqueKeyColumns(db_);
    forgetRecentKeys();
    keysGeneration_ = relationsGeneration_;
}

std::optional<std::int64_t> DatabaseState::knownKey(const char* sqliteName) {
    for (const auto& recent : recentKeys_)
        if (recent.key != 0 && std::strcmp(recent.name.c_str(), sqliteName) == 0) return recent.key;
    auto it = keysByName_.find(std::string_view(sqliteName));
    if (it == keysByName_.end()) return std::nullopt;
    RecentKey& recent = recentKeys_[nextRecentKey_];
    nextRecentKey_ = (nextRecentKey_ + 1) % recentKeys_.size();
    recent.name = it->first;
    recent.key = it->second;
    return recent.key;
}

std::int64_t DatabaseState::tableKey(const char* sqliteName) {
    // Called from the pre-update hook, where SQLite allows no statement: the keys are loaded
    // before the statement runs (loadTableKeys), and a table not among them is outside the
    // dictionary.
    if (auto key = knownKey(sqliteName)) return *key;
    std::string_view name(sqliteName);
    outsideTables_.emplace_back(name);
    const std::int64_t key = -static_cast<std::int64_t>(outsideTables_.size());
    keysByName_.emplace(outsideTables_.back(), key);
    return key;
}

const std::string& DatabaseState::tableName(std::int64_t key) {
    if (key < 0) return outsideTables_.at(static_cast<std::size_t>(-key - 1));
    loadTableKeys();
    if (auto it = namesByKey_.find(key); it != namesByKey_.end()) return it->second;
    return noTable_;
}

StatementLock::StatementLock(DatabaseState& db, SessionState* session)
    : db_(db), held_(db), previous_(db.current()) {
    db_.setCurrent(session);
    try {
        db_.group().begin();
    } catch (...) {
        db_.setCurrent(previous_);
        throw;
    }
}

StatementLock::~StatementLock() { db_.setCurrent(previous_); }

} // namespace engine::server
