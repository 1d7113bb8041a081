// The place where the PL/SQL interpreter plugs into the server; until one is installed,
// blocks and stored units fail with ORA-03001.
#pragma once

#include "engine/Binds.h"
#include "engine/Value.h"
#include "engine/sql/CompiledStatement.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {
class Session;
}

namespace engine::server {

class SessionState;
class RowRejects;

// A DDL statement as the DDL triggers it fires see it (ORA_SYSEVENT, ORA_DICT_OBJ_TYPE, ...).
struct DdlEvent {
    std::string event;        // CREATE, ALTER or DROP
    std::string objectType;   // TABLE, PACKAGE BODY, ...
    std::string owner;
    std::string name;
};

class PlSqlEngine {
public:
    virtual ~PlSqlEngine() = default;

    // An anonymous block (DECLARE/BEGIN) or CALL; every bind is IN OUT. Runs without the
    // database's statement lock: the block's SQL goes through Session::execute.
    virtual void executeBlock(std::string_view text, BindSet& binds, Session& session) = 0;

    // CREATE [OR REPLACE] PROCEDURE/FUNCTION/PACKAGE [BODY]/TRIGGER/TYPE. Called with the
    // session's transaction committed, like every DDL.
    virtual void executeUnitDdl(std::string_view text, Session& session) = 0;

    // A stored function called from SQL (ORA_CALL): runs inside the calling SQLite statement,
    // with the statement lock held by `session`.
    virtual Value callFunction(const std::string& name, const std::vector<Value>& args, SessionState& session) = 0;
    // What a supplied package's function returns when SQL may call it (see SchemaLookup).
    virtual std::optional<OraType> suppliedFunction(const std::string& package, const std::string& member) {
        (void)package;
        (void)member;
        return std::nullopt;
    }

    // DML on a table or view with triggers (`statement.rowPlan` set): runs it row by row and
    // fires the triggers around it. Returns false when none of them applies to the statement,
    // which the caller then runs itself. Called with the statement lock held and the changes
    // being recorded; the rows changed come back in `rows`, RETURNING values in `returned`.
    // With `rejects` (LOG ERRORS), a row whose change or row trigger fails is undone and logged.
    virtual bool runTriggered(const sql::CompiledStatement& statement, BindSet& binds, SessionState& session,
                              long long& rows, std::vector<std::vector<Value>>& returned,
                              RowRejects* rejects = nullptr) {
        (void)statement, (void)binds, (void)session, (void)rows, (void)returned, (void)rejects;
        return false;
    }

    // The session's DDL and database event triggers of `event`, BEFORE or AFTER it; called
    // without the statement lock, outside the DDL's own transaction.
    virtual void fireEventTriggers(const DdlEvent& event, bool before, SessionState& session) {
        (void)event, (void)before, (void)session;
    }

    // Rewrites "SYS.X$DB_PIPES" from the live pipes; called with the statement lock held.
    virtual void refreshPipes(sqlite3* db) { (void)db; }

    // The session logged off: its package state goes.
    virtual void sessionEnded(int sid) { (void)sid; }

    // State the built-in packages keep per database; the server offers its services there too
    // (the job queue).
    virtual std::shared_ptr<void>& databaseSlot(const std::string& name) = 0;
};

} // namespace engine::server
