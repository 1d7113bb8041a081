// The ExecEnvironment of one session: SQL through the server (or straight on SQLite when the
// call comes from inside a SQL statement), stored units from the catalog, package state.
#pragma once

#include "engine/plsql/BuiltinPackage.h"
#include "engine/plsql/ConditionalCompilation.h"
#include "engine/plsql/ExecEnvironment.h"
#include "engine/server/SessionPlState.h"
#include "engine/catalog/CatalogSchema.h"
#include "engine/catalog/UnitCatalog.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace engine::server {
class DatabaseState;
class SessionState;
}

namespace engine::plsql {

using catalog::kStatusInvalid;
using catalog::kStatusValid;
using catalog::TriggerRow;
using catalog::UnitCatalog;
using catalog::UnitError;
using catalog::UnitRow;

class PlSqlEngineImpl;
class Interpreter;

class SessionEnvironment : public ExecEnvironment, public BuiltinContext {
public:
    // `nested`: the call runs inside a SQL statement of the session, which holds the statement lock.
    SessionEnvironment(PlSqlEngineImpl& engine, server::SessionState& session, SessionPlState& state, bool nested);

    void setBlockBinds(const BindSet* binds) { blockBinds_ = binds; }
    bool nested() const { return nested_; }
    bool insideStatement() const override { return nested_; }
    SessionPlState& plState() { return state_; }
    server::DatabaseState& db();

    // CheckEnvironment (SessionEnvironment.cpp)
    std::shared_ptr<const sql::CompiledStatement> compileSql(const std::string& text, const BindSet& binds,
                                                             sql::NameScope* scope) override;
    std::optional<sql::ObjectInfo> findObject(const std::string& owner, const std::string& name,
                                              const std::string& link = {}) override;
    std::shared_ptr<const CompiledUnit> storedUnit(const sql::ObjectInfo& object) override;
    BuiltinPackage* builtinPackage(const std::string& name) override;
    const BindSet* blockBinds() override { return blockBinds_; }

    // ExecEnvironment (SessionEnvironment.cpp)
    server::SessionState& sessionState() { return session_; }
    ConversionContext conversion() override;
    void checkBreak() override;
    std::shared_ptr<PlMemoryAccount> memoryAccount() override;
    std::int64_t schemaGeneration() override;
    PreparedStatements& preparedStatements() override { return state_.prepared; }
    std::shared_ptr<OpenCursor> query(std::shared_ptr<const sql::CompiledStatement> statement, BindSet& binds,
                                      std::size_t maxRows) override;
    long long dml(std::shared_ptr<const sql::CompiledStatement> statement, BindSet& binds) override;
    // LOG ERRORS in a statement a trigger or a function called from SQL runs (NestedErrorLoggedDml.cpp)
    long long errorLoggedDml(const sql::CompiledStatement& statement, BindSet& binds);
    ExecResult executeText(const std::string& text, BindSet& binds) override;
    void commit() override;
    void rollback() override;
    void savepoint(const std::string& name) override;
    void rollbackTo(const std::string& name) override;

    // stored units (SessionUnits.cpp)
    std::shared_ptr<const CompiledUnit> subprogramUnit(const std::string& qualifiedName) override;
    PackageInstance& package(const std::string& qualifiedName, Interpreter& interpreter) override;
    std::shared_ptr<const CompiledUnit> objectTypeUnit(const std::string& qualifiedName, bool body) override;
    BuiltinContext& builtinContext() override { return *this; }
    // Loads and compiles a stored unit, or returns the compiled unit all sessions share while it is current.
    // Null when there is no such unit; PlCompileError (PLS-00905) when it does not compile.
    std::shared_ptr<const CompiledUnit> loadUnit(const std::string& owner, const std::string& name, catalog::ObjectType type);

    // Compiles a stored unit's source (as SOURCE$ keeps it: from PROCEDURE/PACKAGE/... on) with
    // its owner's rights. On failure `errors` holds every error, positioned as Oracle reports
    // them for the unit (for a trigger, from the body's DECLARE or BEGIN).
    struct Compilation {
        std::shared_ptr<const CompiledUnit> unit;
        std::vector<UnitError> errors;
        Unit parsed;               // the parsed header, when the text parses at all
        bool parsedOk = false;
        std::string ccflags;       // the PLSQL_CCFLAGS it was compiled with
    };
    // `objectId`: the stored unit's OBJ#, which the compiled unit carries (0 before it is stored).
    // `ccflags`: the PLSQL_CCFLAGS to compile with; nullopt reuses the unit's recorded ones (an
    // automatic recompilation), or the session's when none are recorded.
    Compilation compileSource(const std::string& owner, catalog::ObjectType type, const std::string& source,
                              std::int64_t objectId = 0, std::optional<std::string> ccflags = std::nullopt);
    // The PLSQL_CCFLAGS this session compiles with: its ALTER SESSION value, else the system's.
    std::string sessionCcflags();
    // What a conditional compilation's condition reads of a package's constant ([owner.]pkg.name;
    // the package looked for in `owner`'s schema): its value when a literal gives it.
    std::optional<CcflagValue> packageConstant(const std::string& owner, const std::vector<std::string>& parts);
    // A unit's text after conditional compilation, as DBMS_PREPROCESSOR gives it.
    std::string postProcessedSource(const std::string& type, const std::string& schema, const std::string& name) override;
    std::string postProcessedText(const std::string& source) override;
    // Writes the outcome of a compilation into the dictionary (statement lock held by the caller).
    void recordOutcome(const UnitRow& row, const Compilation& compilation, std::set<std::int64_t> extra = {});

    // BuiltinContext
    std::vector<ColumnDescription> describeText(const std::string& text, BindSet& binds) override;
    OutputBuffer& output() override;
    double now() override;
    Caller caller() override;
    builtins::SessionContexts& sessionContexts() override;
    void resetPackagesAfterCall() override;
    std::optional<ServerParameter> serverParameter(const std::string& name) override;
    catalog::DirectoryAccess directory(const std::string& name) override;
    std::shared_ptr<void>& sessionSlot(const std::string& package) override;
    std::shared_ptr<void>& databaseSlot(const std::string& package) override;
    std::vector<catalog::BlockState> damagedBlocks(std::int64_t tableId) override;
    bool markBlockCorrupt(std::int64_t tableId, std::int64_t block) override;
    void setSkipCorruptBlocks(std::int64_t tableId, bool skip) override;

    // A unit's object is gone: compiled copies of it are no longer current.
    void unitDropped(std::int64_t objectId);

    // Runs `work` with the statement lock held (taken unless the call is nested or the lock is
    // already ours: the SQL compiler asks the checker about names while it holds the lock).
    void locked(const std::function<void()>& work);

    // ORA-04091 when `statement` touches a table whose row triggers run now.
    void checkMutating(const sql::CompiledStatement& statement) const;
    // Stored code runs with its owner's rights and default schema (definer's rights).
    std::shared_ptr<void> runAs(const std::string& owner) override;
    void autonomous(const std::function<void()>& unit) override;

private:
    PlSqlEngineImpl& engine_;
    server::SessionState& session_;
    SessionPlState& state_;
    bool nested_;
    const BindSet* blockBinds_ = nullptr;
    int lockDepth_ = 0;
};

} // namespace engine::plsql
