// The inner state of one open database: its SQLite connection, the statement lock, sessions,
// locks, caches and the hooks SQLite calls back into.
#pragma once

#include "engine/Database.h"
#include "engine/server/JobQueue.h"
#include "engine/server/LinkAttachments.h"
#include "engine/server/LockManager.h"
#include "engine/server/PlSqlEngine.h"
#include "engine/server/PreparedPool.h"
#include "engine/server/StatementCache.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::builtins { class FunctionHost; }

namespace engine::server {

class QueryCursor;
class SessionState;

class DatabaseState {
public:
    DatabaseState(Server& server, Database& database, std::string path);
    ~DatabaseState();

    // Opens the file (creating and seeding a new one) and rolls back what a previous
    // process left in the undo log. Throws OraError.
    void open();

    Server& server() { return server_; }
    Database& database() { return database_; }
    const std::string& path() const { return path_; }
    sqlite3* connection() { return db_; }

    // Held for one SQLite statement at a time, never across a wait.
    std::mutex& statementMutex() { return statementMutex_; }
    // The session whose statement holds the statement lock (null for the server's own work).
    SessionState* current() { return current_; }
    void setCurrent(SessionState* session) { current_ = session; }

    LockManager& locks() { return locks_; }
    StatementCache& compiled() { return compiled_; }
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
    void setRestricted(bool on) { restricted_ = on; }

    PlSqlEngine* plsql() { return plsql_.get(); }
    void setPlSqlEngine(std::unique_ptr<PlSqlEngine> engine) { plsql_ = std::move(engine); }

    // SYSDATE as a Julian day: the test clock when one is set, else the system's.
    double now();

    // Bumped by every DDL: compiled statements and name caches are dropped.
    std::int64_t schemaGeneration() const { return generation_.load(); }
    void schemaChanged();

    // OBJ# <-> SQLite table of schema objects (statement lock held).
    std::string sqliteNameOf(std::int64_t objectId);
    std::int64_t objectIdOf(const std::string& sqliteName);

    // Before a statement that reads the V$ views over live state: rewrite those tables.
    void refreshLiveState(const std::vector<std::int64_t>& referencedObjects);

    // Queries part-way through their rows, each holding a running SQLite statement; SQLite will
    // not change the schema of a table under one, so DDL reads them out first (statement lock held).
    std::set<QueryCursor*>& steppingCursors() { return steppingCursors_; }

    // Undo is not recorded while DDL or a rollback runs.
    void setRecordingSuspended(bool suspended) { recordingSuspended_ = suspended; }
    // Runs the server's own work (DDL, applying undo) under the SQLite savepoint `savepoint` with
    // undo recording off: all of it or, when it throws, none of it (statement lock held).
    void runUnlogged(const char* savepoint, const std::function<void()>& work);

private:
    static void preupdateHook(void* self, sqlite3* db, int op, const char* dbName, const char* table,
                              long long oldRowid, long long newRowid);
    static int progressHandler(void* self);
    void onPreupdate(int op, const char* dbName, const char* table, std::int64_t oldRowid, std::int64_t newRowid);
    void lockTouchedRow(SessionState& session, const std::string& table, std::int64_t rowid);
    void createNewDatabase();
    void registerFunctions();
    void recover();
    void refreshSessions();
    const std::set<std::int64_t>& liveObjects(const char* liveTable, std::set<std::int64_t>& cache);

    Server& server_;
    Database& database_;
    std::string path_;
    sqlite3* db_ = nullptr;
    std::mutex statementMutex_;
    SessionState* current_ = nullptr;
    LockManager locks_;
    StatementCache compiled_;
    PreparedPool prepared_;
    LinkAttachments links_;
    std::unique_ptr<TestHooks> hooks_;
    std::unique_ptr<builtins::FunctionHost> functionHost_;
    std::unique_ptr<PlSqlEngine> plsql_;
    std::unique_ptr<JobQueue> jobQueue_;

    std::mutex sessionsMutex_;
    std::map<int, SessionState*> sessions_;
    int nextSerial_ = 1;

    std::atomic<bool> restricted_{false};
    std::atomic<std::int64_t> generation_{1};
    bool recordingSuspended_ = false;

    std::map<std::int64_t, std::string> namesById_;
    std::map<std::string, std::int64_t> idsByName_;
    std::int64_t liveCacheGeneration_ = 0;
    std::set<std::int64_t> sessionViews_;
    std::set<std::int64_t> pipeViews_;
    std::set<QueryCursor*> steppingCursors_;
};

// Holds the statement lock for one SQLite statement on behalf of a session; the functions and
// hooks SQLite calls meanwhile answer for that session.
class StatementLock {
public:
    StatementLock(DatabaseState& db, SessionState* session);
    ~StatementLock();
    StatementLock(const StatementLock&) = delete;
    StatementLock& operator=(const StatementLock&) = delete;

private:
    DatabaseState& db_;
    std::unique_lock<std::mutex> lock_;
    SessionState* previous_;
};

} // namespace engine::server
