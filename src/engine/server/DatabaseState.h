// The inner state of one open database: its SQLite connection, the statement lock, sessions,
// locks, caches and the hooks SQLite calls back into.
#pragma once

#include "engine/Database.h"
#include "engine/catalog/UniqueKeys.h"
#include "engine/server/CachedLookup.h"
#include "engine/server/GroupTransaction.h"
#include "engine/server/JobQueue.h"
#include "engine/server/LinkAttachments.h"
#include "engine/server/LockManager.h"
#include "engine/server/PlSqlEngine.h"
#include "engine/server/PreparedPool.h"
#include "engine/server/StatementCache.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace engine::builtins { class FunctionHost; }

namespace engine::server {

class DatabaseFile;
class IdleCommitter;
class QueryCursor;
class SessionState;

class DatabaseState {
public:
    DatabaseState(Server& server, Database& database, std::string path);
    ~DatabaseState();

    // Claims the file for this process, opens it (building and seeding a new one where nothing
    // was) and rolls back what the previous owner left in the undo log. Throws OraError, leaving
    // a file it refuses untouched.
    void open();
    // The file did not exist: this open built the database.
    bool created() const { return created_; }

    Server& server() { return server_; }
    Database& database() { return database_; }
    const std::string& path() const { return path_; }
    sqlite3* connection() { return db_; }

    // Held for one SQLite statement at a time, never across a wait. The connection runs without
    // SQLite's own mutex: every SQLite call is made under this lock, and a trace hook checks
    // that the thread making it holds it (see HeldStatementMutex).
    std::mutex& statementMutex() { return statementMutex_; }
    void setLockOwner(std::thread::id owner) { lockOwner_ = owner; }
    // The session whose statement holds the statement lock (null for the server's own work).
    SessionState* current() { return current_; }
    void setCurrent(SessionState* session) { current_ = session; }

    // Undo a session keeps in memory before it goes to SYS.UNDO$: a loop that changes millions
    // of rows in one transaction does not grow without bound.
    std::size_t undoMemoryCap() const { return undoMemoryCap_; }
    void setUndoMemoryCap(std::size_t bytes) { undoMemoryCap_ = bytes; }

    // The SQLite transaction that holds every session's work between commits.
    GroupTransaction& group() { return group_; }
    // Whether a break or a lock conflict may interrupt the running SQLite statement. A short
    // statement runs in the group uninterrupted (SQLite rolls the whole transaction back when
    // it interrupts a write); its break or conflict is handled after it.
    bool interruptible() const { return interruptible_; }
    void setInterruptible(bool on) { interruptible_ = on; }

    LockManager& locks() { return locks_; }
    StatementCache& compiled() { return compiled_; }
    LookupCache& lookupCache() { return lookupCache_; }
    PreparedPool& prepared() { return prepared_; }
    LinkAttachments& links() { return links_; }
    TestHooks& hooks() { return *hooks_; }

    // The job queue: DBMS_JOB's and DBMS_SCHEDULER's jobs and the runner.
    JobQueue& jobQueue() { return *jobQueue_; }

    // Sessions. A session keeps the database open unless `keepsOpen` is false (the job runner's).
    std::unique_ptr<Session> createSession(const std::string& user, std::int64_t userId, bool sysdba,
                                           const ClientInfo& client, bool keepsOpen = true);
    void sessionEnded(SessionState& session);
    std::vector<SessionState*> sessions();
    // True while a session is logged on as `user` (upper case).
    bool userConnected(const std::string& user);

    bool restricted() const { return restricted_.load(); }
    // Bytes each session's PL/SQL collections may take (pga_aggregate_limit; 0: no limit).
    static constexpr std::int64_t kDefaultPlsqlMemoryLimit = 512LL * 1024 * 1024;
    const std::atomic<std::int64_t>& plsqlMemoryLimit() const { return plsqlMemoryLimit_; }
    void setPlsqlMemoryLimit(std::int64_t bytes) { plsqlMemoryLimit_ = bytes; }
    void setRestricted(bool on) { restricted_ = on; }

    PlSqlEngine* plsql() { return plsql_.get(); }
    void setPlSqlEngine(std::unique_ptr<PlSqlEngine> engine) { plsql_ = std::move(engine); }

    // SYSDATE as a Julian day: the test clock when one is set, else the system's.
    double now();

    // Bumped by every DDL: compiled statements and name caches are dropped.
    std::int64_t schemaGeneration() const { return generation_.load(); }
    void schemaChanged();
    // DDL of stored code only (procedures, functions, packages, triggers): tables, views and
    // their keys stay as they were, so the table keys, the views over live state and the row-id
    // marks are kept; what names may resolve to is dropped as after any DDL.
    void unitsChanged();

    // OBJ# <-> SQLite table of schema objects (statement lock held).
    std::string sqliteNameOf(std::int64_t objectId);
    std::int64_t objectIdOf(const std::string& sqliteName);
    // The number undo and row locks know an SQLite table by: its OBJ#, or for a table outside
    // the dictionary a negative number that stays its own while the database is open. The keys
    // are read before a statement that changes rows runs (the pre-update hook may run no query).
    void loadTableKeys();
    // The row id for the next row inserted into table OBJ# `objectId`: above every row id the
    // table held while the database is open. SQLite would hand out the id of the table's last row
    // again once it is deleted, while the deleting session's lock (and its undo) still holds
    // that id; another session's insert would then wait for it.
    std::int64_t newRowid(std::int64_t objectId);
    std::int64_t tableKey(const char* sqliteName);
    const std::string& tableName(std::int64_t key);   // "" for a table that is gone

    // Before a statement that reads the V$ views over live state: rewrite those tables.
    void refreshLiveState(const std::vector<std::int64_t>& referencedObjects);

    // Queries part-way through their rows, each holding a running SQLite statement; SQLite will
    // not change the schema of a table under one, so DDL reads them out first (statement lock held).
    std::set<QueryCursor*>& steppingCursors() { return steppingCursors_; }
    // Before a change (`dml`, or null for any change such as applying undo): the consistent
    // cursors whose rows still to come it could alter read them out first (statement lock held).
    void protectConsistentCursors(const sql::CompiledStatement* dml);

    // Undo is not recorded while DDL or a rollback runs.
    void setRecordingSuspended(bool suspended) { recordingSuspended_ = suspended; }
    // Runs the server's own work (DDL, applying undo) under the SQLite savepoint `savepoint` with
    // undo recording off: all of it or, when it throws, none of it (statement lock held).
    void runUnlogged(const char* savepoint, const std::function<void()>& work);

private:
    static void preupdateHook(void* self, sqlite3* db, int op, const char* dbName, const char* table,
                              long long oldRowid, long long newRowid);
    static int progressHandler(void* self);
    static int traceStatement(unsigned type, void* self, void* statement, void* text);
    void onPreupdate(int op, const char* dbName, const char* table, std::int64_t oldRowid, std::int64_t newRowid);
    void lockTouchedRow(SessionState& session, std::int64_t table, std::int64_t rowid);
    void lockKeyValues(SessionState& session, int op, std::int64_t table);
    std::optional<std::int64_t> keyValueHash(const std::vector<int>& columns, bool newValues);
    void checkExistingFile();
    void createCatalogFile();
    void seedNewDatabase();
    // A file an earlier version made gets the supplied objects this version seeds.
    void seedWhatTheFileLacks();
    void registerFunctions();
    void recover();
    void refreshSessions();
    const std::set<std::int64_t>& liveObjects(const char* liveTable, std::set<std::int64_t>& cache);

    Server& server_;
    Database& database_;
    std::string path_;
    std::unique_ptr<DatabaseFile> file_;
    bool created_ = false;
    sqlite3* db_ = nullptr;
    std::mutex statementMutex_;
    std::atomic<std::thread::id> lockOwner_{};
    bool checkLockOwner_ = false;   // from the end of open to the start of close
    SessionState* current_ = nullptr;
    GroupTransaction group_{*this};
    std::size_t undoMemoryCap_ = 16 * 1024 * 1024;
    bool interruptible_ = true;
    std::unique_ptr<IdleCommitter> committer_;
    LockManager locks_;
    StatementCache compiled_;
    LookupCache lookupCache_;
    PreparedPool prepared_;
    LinkAttachments links_;
    std::unique_ptr<TestHooks> hooks_;
    std::unique_ptr<builtins::FunctionHost> functionHost_;
    std::unique_ptr<PlSqlEngine> plsql_;
    std::unique_ptr<JobQueue> jobQueue_;

    std::mutex sessionsMutex_;
    std::map<int, SessionState*> sessions_;
    int nextSid_ = 1;   // persisted as NEXT_SID: unique over every opening of the file
    int nextSerial_ = 1;

    std::atomic<bool> restricted_{false};
    std::atomic<std::int64_t> plsqlMemoryLimit_{kDefaultPlsqlMemoryLimit};
    std::atomic<std::int64_t> generation_{1};
    bool recordingSuspended_ = false;

    std::map<std::int64_t, std::string> namesById_;
    std::map<std::string, std::int64_t> idsByName_;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::int64_t, NameHash, std::equal_to<>> keysByName_;
    std::unordered_map<std::int64_t, std::string> namesByKey_;
    std::unordered_map<std::int64_t, std::int64_t> highestRowids_;   // by table key
    std::set<std::int64_t> viewKeys_;
    catalog::UniqueKeyColumns uniqueKeys_;           // by table key
    std::int64_t keysGeneration_ = 0;
    std::int64_t relationsGeneration_ = 1;           // bumped by DDL that may change tables or views
    std::vector<std::string> outsideTables_;        // table key -1, -2, ...
    const std::string noTable_;
    // The tables the hook saw last and their keys (0: none): a loop's statements change a few
    // tables in turn, and comparing a short name is cheaper than hashing it.
    struct RecentKey {
        std::string name;
        std::int64_t key = 0;
    };
    std::array<RecentKey, 4> recentKeys_;
    std::size_t nextRecentKey_ = 0;
    void forgetRecentKeys() {
        for (auto& recent : recentKeys_) recent.key = 0;
    }
    // The key of a table of the dictionary (or one already met outside it); none for another.
    std::optional<std::int64_t> knownKey(const char* sqliteName);
    std::int64_t liveCacheGeneration_ = 0;
    std::set<std::int64_t> sessionViews_;
    std::set<std::int64_t> pipeViews_;
    std::set<QueryCursor*> steppingCursors_;
};

// The statement mutex held by this thread, which it says so while it holds it.
class HeldStatementMutex {
public:
    explicit HeldStatementMutex(DatabaseState& db) : db_(db), lock_(db.statementMutex()) {
        db_.setLockOwner(std::this_thread::get_id());
    }
    ~HeldStatementMutex() { db_.setLockOwner(std::thread::id()); }
    HeldStatementMutex(const HeldStatementMutex&) = delete;
    HeldStatementMutex& operator=(const HeldStatementMutex&) = delete;

private:
    DatabaseState& db_;
    std::lock_guard<std::mutex> lock_;
};

// Holds the statement lock for one SQLite statement on behalf of a session, inside the group;
// the functions and hooks SQLite calls meanwhile answer for that session.
class StatementLock {
public:
    StatementLock(DatabaseState& db, SessionState* session);
    ~StatementLock();
    StatementLock(const StatementLock&) = delete;
    StatementLock& operator=(const StatementLock&) = delete;

private:
    DatabaseState& db_;
    HeldStatementMutex held_;
    SessionState* previous_;
};

} // namespace engine::server
