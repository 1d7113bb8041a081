// The PL/SQL engine the server calls: anonymous blocks, stored-unit DDL, stored functions
// called from SQL; it owns the built-in packages and each session's PL/SQL state.
#pragma once

#include "engine/plsql/BuiltinPackage.h"
#include "engine/server/CompiledUnits.h"
#include "engine/server/SessionPlState.h"
#include "engine/server/PlSqlEngine.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::plsql {

class PlSqlEngineImpl : public server::PlSqlEngine {
public:
    PlSqlEngineImpl();
    ~PlSqlEngineImpl() override;

    void executeBlock(std::string_view text, BindSet& binds, Session& session) override;
    void executeUnitDdl(std::string_view text, Session& session) override;
    Value callFunction(const std::string& name, const std::vector<Value>& args, server::SessionState& session) override;
    std::optional<OraType> suppliedFunction(const std::string& package, const std::string& member) override;
    void sessionEnded(int sid) override;
    void refreshPipes(sqlite3* db) override;
    bool runTriggered(const sql::CompiledStatement& statement, BindSet& binds, server::SessionState& session,
                      long long& rows, std::vector<std::vector<Value>>& returned,
                      server::RowRejects* rejects = nullptr) override;
    void fireEventTriggers(const server::DdlEvent& event, bool before, server::SessionState& session) override;   // EventTriggerFiring.cpp

    // Adds a built-in package (DBMS_OUTPUT, ...); the engine owns it from then on.
    void addBuiltin(std::unique_ptr<BuiltinPackage> package);
    BuiltinPackage* builtin(const std::string& name);

    SessionPlState& stateFor(int sid);

    // Bumped whenever a unit is created, compiled or dropped: a session's compiled copy of a
    // unit is current while the versions agree (times may stand still under a test clock).
    std::int64_t unitVersion(std::int64_t objectId);
    void unitChanged(std::int64_t objectId);
    std::shared_ptr<void>& databaseSlot(const std::string& package) override;
    CompiledUnits& compiledUnits() { return units_; }

private:
    std::map<std::string, std::unique_ptr<BuiltinPackage>> builtins_;
    std::mutex mutex_;
    std::map<int, std::unique_ptr<SessionPlState>> sessions_;
    std::map<std::string, std::shared_ptr<void>> databaseSlots_;
    std::map<std::int64_t, std::int64_t> unitVersions_;
    std::int64_t nextVersion_ = 1;
    CompiledUnits units_;
};

// The engine with every built-in package of this code base, ready for DatabaseState::setPlSqlEngine.
std::unique_ptr<server::PlSqlEngine> createPlSqlEngine();

} // namespace engine::plsql
