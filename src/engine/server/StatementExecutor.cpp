// Queries and DML go to the compiler and the statement runner, DDL to the DDL executor with a
// commit before and after, blocks to the PL/SQL engine, the rest to the server's own handlers.
#include "engine/server/StatementExecutor.h"
#include "engine/server/DdlEventOf.h"

#include "engine/OraError.h"
#include "engine/TestHooks.h"
#include "engine/ddl/DdlExecutor.h"
#include "engine/server/ControlExecutor.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/QueryCursor.h"
#include "engine/server/SessionDdlContext.h"
#include "engine/server/SessionState.h"
#include "engine/server/SqlCompilation.h"
#include "engine/server/StatementRunner.h"
#include "engine/server/Transaction.h"
#include "engine/server/UndoLog.h"
#include "engine/sql/Lexer.h"
#include "engine/sqlite/SqliteError.h"

#include <sqlite3.h>

namespace engine::server {

bool StatementExecutor::isStoredUnitDdl(std::string_view text) { return !storedUnitKind(text).empty(); }

std::string StatementExecutor::storedUnitKind(std::string_view text) {
    try {
        sql::Lexer lexer(text);
        sql::Token first = lexer.next();
        auto kindOf = [](const sql::Token& t) -> std::string {
            for (const char* kind : {"PROCEDURE", "FUNCTION", "PACKAGE", "TRIGGER", "TYPE"})
                if (t.isWord(kind)) return kind;
            return "";
        };
        if (first.isWord("DROP") || first.isWord("ALTER")) return kindOf(lexer.next());
        if (!first.isWord("CREATE")) return "";
        sql::Token t = lexer.next();
        if (t.isWord("OR")) {
            if (!lexer.next().isWord("REPLACE")) return "";
            t = lexer.next();
        }
        if (t.isWord("EDITIONABLE") || t.isWord("NONEDITIONABLE")) t = lexer.next();
        return kindOf(t);
    } catch (const OraError&) {
        return "";
    }
}

bool StatementExecutor::isExplainPlan(std::string_view text) {
    try {
        sql::Lexer lexer(text);
        return lexer.next().isWord("EXPLAIN");
    } catch (const OraError&) {
        return false;
    }
}

ExecResult StatementExecutor::execute(std::string_view text, BindSet& binds) {
    db_.hooks().checkFault(text);
    // Only queries and DML are compiled: a text compiled before runs without being classified again.
    if (auto compiled = compiledBefore(db_, session_, text, binds)) return StatementRunner(db_, session_).run(std::move(compiled), binds);
    StatementKind kind = Session::classify(text);
    switch (kind) {
    case StatementKind::Query:
    case StatementKind::Dml: return runSql(text, binds);
    case StatementKind::PlSql: runPlSql(text, binds, false); break;
    case StatementKind::Ddl: {
        // DDL triggers fire around CREATE, ALTER and DROP, in transactions of their own.
        const auto event = db_.plsql() ? ddlEventOf(text, session_.schema) : std::nullopt;
        if (event) db_.plsql()->fireEventTriggers(*event, true, session_);
        if (isStoredUnitDdl(text) && db_.plsql()) runPlSql(text, binds, true);
        else if (isExplainPlan(text)) runExplainPlan(text);
        else if (ddl::DdlExecutor::handles(text)) runDdl(text);
        else throw oraError(900);
        if (event) {
            db_.plsql()->fireEventTriggers(*event, false, session_);
            Transaction::commit(db_, session_);
        }
        break;
    }
    case StatementKind::Other: {
        auto control = parseControlStatement(text);
        if (!control) throw oraError(900);
        ControlExecutor(db_, session_).run(*control);
        break;
    }
    }
    ExecResult result;
    result.kind = kind;
    return result;
}

ExecResult StatementExecutor::runSql(std::string_view text, BindSet& binds) {
    std::shared_ptr<const sql::CompiledStatement> compiled;
    {
        StatementLock lock(db_, &session_);
        compiled = compileStatement(db_, session_, text, binds);
    }
    return StatementRunner(db_, session_).run(std::move(compiled), binds);
}

std::vector<ColumnDescription> StatementExecutor::describe(std::string_view text, BindSet& binds) {
    if (Session::classify(text) != StatementKind::Query) return {};
    StatementLock lock(db_, &session_);
    return compileStatement(db_, session_, text, binds)->columns;
}

void StatementExecutor::runDdl(std::string_view text) {
    Transaction::commit(db_, session_);
    {
        StatementLock lock(db_, &session_);
        db_.group().holdAlone();
        SessionDdlContext context(db_, session_);
        // SQLite will not rewrite a table that an open query is still reading
        std::vector<QueryCursor*> stepping(db_.steppingCursors().begin(), db_.steppingCursors().end());
        for (auto* cursor : stepping) cursor->readOutLocked();
        try {
            db_.runUnlogged("ORA$DDL", [&] { ddl::DdlExecutor().execute(text, context); });
        } catch (...) {
            // Undone to its savepoint: the group holds nothing of it, and others may join it.
            db_.group().shareAgain();
            db_.schemaChanged();
            throw;
        }
        db_.schemaChanged();
        // Durable before anyone else's work joins the group.
        db_.group().commit();
    }
    Transaction::commit(db_, session_);
}

// EXPLAIN PLAN is DML: its plan rows join the session's transaction and go with its rollback,
// and nothing the session had open is committed by it.
void StatementExecutor::runExplainPlan(std::string_view text) {
    StatementLock lock(db_, &session_);
    Transaction::checkLost(db_, session_);
    auto& work = session_.work;
    work.clear();
    // A few plan rows: the statement joins the group under a savepoint, as a short DML does.
    sqlite::execSql(db_.connection(), "SAVEPOINT \"ORA$STMT\"");
    auto undo = [&] {
        work.recording = false;
        sqlite3_exec(db_.connection(), "ROLLBACK TO \"ORA$STMT\"; RELEASE \"ORA$STMT\"", nullptr, nullptr, nullptr);
        work.changes.clear();
        work.releaseLocks(db_.locks(), session_.txId);
        work.clear();
    };
    try {
        SessionDdlContext context(db_, session_);
        work.recording = true;
        ddl::DdlExecutor().execute(text, context);
        work.recording = false;
        if (work.conflict) throw oraError(54);
        UndoLog::keep(db_, session_);
        sqlite::execSql(db_.connection(), "RELEASE \"ORA$STMT\"");
    } catch (const OraError& error) {
        undo();
        throw db_.group().afterFailure(error);
    } catch (...) {
        undo();
        throw;
    }
    session_.inTransaction = true;
    work.clear();
}

void StatementExecutor::runPlSql(std::string_view text, BindSet& binds, bool unitDdl) {
    auto* engine = db_.plsql();
    if (!engine) throw unimplemented("PL/SQL");
    Session& session = *session_.owner;
    if (unitDdl) {
        Transaction::commit(db_, session_);
        engine->executeUnitDdl(text, session);
        {
            StatementLock lock(db_, &session_);
            // A type may stand behind tables and their columns; code stands behind none.
            if (storedUnitKind(text) == "TYPE")
                db_.schemaChanged();
            else
                db_.unitsChanged();
        }
        Transaction::commit(db_, session_);
        return;
    }
    // A block that ends in an unhandled error leaves nothing of its own work behind.
    std::int64_t mark = session_.undoMark();
    try {
        engine->executeBlock(text, binds, session);
    } catch (...) {
        Transaction::rollbackToMark(db_, session_, mark);
        throw;
    }
}

} // namespace engine::server
