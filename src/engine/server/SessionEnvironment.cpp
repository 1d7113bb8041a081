// A session's SQL, transactions and names as PL/SQL uses them. A call made from inside a SQL
// statement (a stored function in a query) already holds the statement lock, so its SQL runs
// straight on SQLite within that statement.
#include "engine/server/SessionEnvironment.h"

#include "engine/Database.h"
#include "engine/OraError.h"
#include "engine/Session.h"
#include "engine/catalog/CatalogLookup.h"
#include "engine/server/AutonomousTransaction.h"
#include "engine/server/CachedLookup.h"
#include "engine/server/PlSqlEngineImpl.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"
#include "engine/server/SqlCompilation.h"
#include "engine/server/StatementRunner.h"
#include "engine/server/Transaction.h"
#include "engine/server/TriggeredDml.h"
#include "engine/sql/Compiler.h"
#include "engine/sql/StatementClassifier.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

namespace engine::plsql {

namespace {

[[noreturn]] void notInsideSql() {
    throw OraError(14552, "ORA-14552: cannot perform a DDL, commit or rollback inside a query or DML ");
}

// A statement of a call made from inside SQL, taken from the database's prepared statements and
// given back however the call ends: a function called once per row prepares its SQL only once.
class NestedStatement {
public:
    NestedStatement(server::DatabaseState& db, const std::string& sql)
        : db_(db), sql_(sql), stmt_(db.prepared().take(sql)) {}
    ~NestedStatement() { db_.prepared().giveBack(sql_, stmt_); }
    NestedStatement(const NestedStatement&) = delete;
    NestedStatement& operator=(const NestedStatement&) = delete;

    sqlite3_stmt* handle() const { return stmt_; }
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw sqlite::oraErrorFromSqlite(db_.connection(), rc);
    }

private:
    server::DatabaseState& db_;
    const std::string& sql_;
    sqlite3_stmt* stmt_;
};

} // namespace

SessionEnvironment::SessionEnvironment(PlSqlEngineImpl& engine, server::SessionState& session, SessionPlState& state,
                                       bool nested)
    : engine_(engine), session_(session), state_(state), nested_(nested) {}

server::DatabaseState& SessionEnvironment::db() { return session_.db; }

void SessionEnvironment::locked(const std::function<void()>& work) {
    if (nested_ || lockDepth_ > 0) {
        work();
        return;
    }
    server::StatementLock lock(session_.db, &session_);
    ++lockDepth_;
    try {
        work();
    } catch (...) {
        --lockDepth_;
        throw;
    }
    --lockDepth_;
}

namespace {

// The rights, roles and default schema a definer's unit changed; restored when the unit is left.
struct SavedRights {
    server::SessionState& session;
    std::optional<server::SessionState::Definer> definer;
    std::string schema;
    bool rolesEnabled;
    ~SavedRights() {
        session.definer = definer;
        session.schema = schema;
        session.rolesEnabled = rolesEnabled;
    }
};

} // namespace

std::shared_ptr<void> SessionEnvironment::runAs(const std::string& owner) {
    if (owner.empty()) return nullptr;
    // Roles are disabled inside a definer's unit, also one the session's own user owns: the
    // owner's direct grants (and PUBLIC's) are all its code may use.
    if (owner == session_.rightsUser() && owner == session_.schema && !session_.rolesEnabled) return nullptr;
    std::optional<std::int64_t> ownerId;
    locked([&] {
        auto& known = db().lookupCache().userIds;
        if (auto it = known.find(owner); it != known.end()) {
            ownerId = it->second;
            return;
        }
        ownerId = UnitCatalog(db().connection()).userId(owner);
        known.emplace(owner, ownerId);
    });
    if (!ownerId) return nullptr;
    std::shared_ptr<SavedRights> saved(new SavedRights{session_, session_.definer, session_.schema, session_.rolesEnabled});
    session_.definer = server::SessionState::Definer{owner, *ownerId};
    session_.schema = owner;
    session_.rolesEnabled = false;
    return saved;
}

void SessionEnvironment::autonomous(const std::function<void()>& unit) {
    std::unique_ptr<server::AutonomousTransaction> transaction;
    locked([&] { transaction = std::make_unique<server::AutonomousTransaction>(db(), session_, nested_); });
    try {
        unit();
    } catch (...) {
        locked([&] { transaction.reset(); });
        throw;
    }
    locked([&] { transaction->leave(); });
}

std::shared_ptr<const sql::CompiledStatement> SessionEnvironment::compileSql(const std::string& text, const BindSet& binds,
                                                                             sql::NameScope* scope) {
    std::shared_ptr<const sql::CompiledStatement> compiled;
    locked([&] {
        server::CachedLookup lookup(db(), server::lookupIdentity(db(), session_));
        sql::CompileOptions options;
        options.nlsDateFormat = session_.nlsDateFormat;
        sql::Compiler compiler(lookup, options);
        compiler.setNameScope(scope);
        compiled = std::make_shared<const sql::CompiledStatement>(compiler.compile(text, binds));
    });
    return compiled;
}

std::optional<sql::ObjectInfo> SessionEnvironment::findObject(const std::string& owner, const std::string& name,
                                                              const std::string& link) {
    std::optional<sql::ObjectInfo> found;
    locked([&] {
        server::CachedLookup lookup(db(), server::lookupIdentity(db(), session_));
        found = lookup.findObject(owner, name, link);
    });
    return found;
}

std::shared_ptr<const CompiledUnit> SessionEnvironment::storedUnit(const sql::ObjectInfo& object) {
    return loadUnit(object.owner, object.name, object.type);
}

BuiltinPackage* SessionEnvironment::builtinPackage(const std::string& name) { return engine_.builtin(name); }

ConversionContext SessionEnvironment::conversion() {
    ConversionContext c;
    c.nlsDateFormat = session_.nlsDateFormat;
    c.now = db().now();
    c.nlsDateLanguage = session_.nls.dateLanguage;
    c.decimalCharacter = session_.nls.decimalCharacter();
    return c;
}

void SessionEnvironment::checkBreak() {
    if (session_.breakRequested.load()) throw oraError(1013);
}

std::shared_ptr<PlMemoryAccount> SessionEnvironment::memoryAccount() {
    if (!state_.memory) state_.memory = std::make_shared<PlMemoryAccount>(db().plsqlMemoryLimit());
    return state_.memory;
}

std::int64_t SessionEnvironment::schemaGeneration() { return db().schemaGeneration(); }

std::shared_ptr<OpenCursor> SessionEnvironment::query(std::shared_ptr<const sql::CompiledStatement> statement,
                                                      BindSet& binds, std::size_t maxRows) {
    checkMutating(*statement);
    auto rows = std::make_shared<OpenCursor>();
    rows->columns = statement->columns;
    std::size_t width = statement->columns.size();
    if (nested_) {
        NestedStatement stmt(db(), statement->sqliteSql);
        server::bindParameters(stmt.handle(), *statement, binds);
        while ((maxRows == 0 || rows->rows.size() < maxRows) && stmt.step()) {
            std::vector<Value> row;
            row.reserve(width);
            for (std::size_t i = 0; i < width; ++i) row.push_back(sqlite::columnValue(stmt.handle(), static_cast<int>(i)));
            rows->rows.push_back(std::move(row));
        }
        return rows;
    }
    ExecResult result = server::StatementRunner(db(), session_).run(statement, binds, maxRows == 0);
    if (maxRows == 0) {
        // A cursor streams its rows; the server keeps them as of now.
        rows->source = std::move(result.cursor);
        return rows;
    }
    std::vector<Value> row;
    while (rows->rows.size() < maxRows && result.cursor->fetch(row)) rows->rows.push_back(row);
    return rows;
}

void SessionEnvironment::checkMutating(const sql::CompiledStatement& statement) const {
    if (state_.mutating.empty()) return;
    for (std::int64_t id : statement.referencedObjects) {
        auto it = state_.mutating.find(id);
        if (it != state_.mutating.end())
            throw OraError(4091, "ORA-04091: table " + it->second + " is mutating, trigger/function may not see it");
    }
}

long long SessionEnvironment::dml(std::shared_ptr<const sql::CompiledStatement> statement, BindSet& binds) {
    checkMutating(*statement);
    if (nested_) {
        if (statement->errorLog) return errorLoggedDml(*statement, binds);
        if (statement->verb == sql::Verb::Merge) {
            long long rows = 0;
            for (const auto& part : statement->parts) rows += dml(part, binds);
            return rows;
        }
        if (statement->rowPlan) {
            long long rows = 0;
            std::vector<std::vector<Value>> returned;
            if (TriggeredDml(*this, *statement).run(binds, rows, returned)) return rows;
        }
        const std::size_t changesBefore = session_.work.changes.size();
        NestedStatement stmt(db(), statement->sqliteSql);
        server::bindParameters(stmt.handle(), *statement, binds);
        while (stmt.step()) {
        }
        const long long rows = sqlite3_changes64(db().connection());
        if (session_.insideSql) server::AutonomousTransaction::checkConflict(db(), session_, changesBefore);
        return rows;
    }
    return server::StatementRunner(db(), session_).run(statement, binds).rowsProcessed;
}

ExecResult SessionEnvironment::executeText(const std::string& text, BindSet& binds) {
    if (!nested_) return session_.owner->execute(text, binds);
    StatementKind kind = sql::classifyStatement(text);
    if (kind != StatementKind::Query && kind != StatementKind::Dml) notInsideSql();
    auto compiled = server::compileStatement(db(), session_, text, binds);
    ExecResult result;
    result.kind = kind;
    if (kind == StatementKind::Dml) {
        result.rowsProcessed = dml(compiled, binds);
        return result;
    }
    auto rows = query(compiled, binds, 0);
    rows->open = true;
    result.cursor = std::make_unique<RowsCursor>(rows);
    return result;
}

void SessionEnvironment::commit() {
    if (nested_ && session_.insideSql) return server::AutonomousTransaction::commitInsideSql(db(), session_);
    if (nested_) notInsideSql();
    server::Transaction::commit(db(), session_);
}

void SessionEnvironment::rollback() {
    if (nested_ && session_.insideSql) return server::AutonomousTransaction::rollbackInsideSql(db(), session_);
    if (nested_) notInsideSql();
    server::Transaction::rollback(db(), session_);
}

void SessionEnvironment::savepoint(const std::string& name) {
    if (nested_) notInsideSql();
    server::Transaction::savepoint(session_, name);
}

void SessionEnvironment::rollbackTo(const std::string& name) {
    if (nested_) notInsideSql();
    server::Transaction::rollbackTo(db(), session_, name);
}

std::vector<ColumnDescription> SessionEnvironment::describeText(const std::string& text, BindSet& binds) {
    if (!nested_) return session_.owner->describe(text, binds);
    if (sql::classifyStatement(text) != StatementKind::Query) return {};
    return server::compileStatement(db(), session_, text, binds)->columns;
}

OutputBuffer& SessionEnvironment::output() { return session_.output; }

double SessionEnvironment::now() { return db().now(); }

BuiltinContext::Caller SessionEnvironment::caller() {
    return Caller{session_.sid, session_.rightsUserId(), session_.rightsSysdba(), session_.serial};
}

builtins::SessionContexts& SessionEnvironment::sessionContexts() { return session_.contexts; }

void SessionEnvironment::resetPackagesAfterCall() { state_.resetPackages = true; }

catalog::DirectoryAccess SessionEnvironment::directory(const std::string& name) {
    catalog::DirectoryAccess access;
    locked([&] {
        access = catalog::directoryAccess(db().connection(), name, session_.rightsUserId(), session_.rightsSysdba(),
                                           session_.rolesEnabled);
    });
    if (access.exists) access.path = db().server().resolveDirectoryPath(access.path);
    return access;
}

std::shared_ptr<void>& SessionEnvironment::sessionSlot(const std::string& package) { return state_.builtinSlots[package]; }

std::shared_ptr<void>& SessionEnvironment::databaseSlot(const std::string& package) { return engine_.databaseSlot(package); }

std::vector<catalog::BlockState> SessionEnvironment::damagedBlocks(std::int64_t tableId) {
    std::vector<catalog::BlockState> blocks;
    locked([&] { blocks = catalog::damagedBlocks(db().connection(), tableId); });
    return blocks;
}

// Marks and the skip flag are the storage's, as in Oracle: no rollback takes them back.
bool SessionEnvironment::markBlockCorrupt(std::int64_t tableId, std::int64_t block) {
    bool marked = false;
    locked([&] { db().runUnlogged("dbms_repair", [&] { marked = catalog::markBlockCorrupt(db().connection(), tableId, block); }); });
    return marked;
}

void SessionEnvironment::setSkipCorruptBlocks(std::int64_t tableId, bool skip) {
    locked([&] { db().runUnlogged("dbms_repair", [&] { catalog::setSkipCorrupt(db().connection(), tableId, skip); }); });
}

} // namespace engine::plsql
