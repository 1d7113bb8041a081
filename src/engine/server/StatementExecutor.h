// Dispatches one statement text of a session to the part of the server that runs it.
#pragma once

#include "engine/Session.h"

#include <string>
#include <string_view>

namespace engine::server {

class DatabaseState;
class SessionState;

class StatementExecutor {
public:
    StatementExecutor(DatabaseState& db, SessionState& session) : db_(db), session_(session) {}

    // The caller holds the session's call.
    ExecResult execute(std::string_view text, BindSet& binds);
    std::vector<ColumnDescription> describe(std::string_view text, BindSet& binds);

    // CREATE [OR REPLACE] PROCEDURE / FUNCTION / PACKAGE / TRIGGER / TYPE.
    static bool isStoredUnitDdl(std::string_view text);
    // "PROCEDURE", "FUNCTION", "PACKAGE", "TRIGGER" or "TYPE" for DDL of a stored unit, else "".
    static std::string storedUnitKind(std::string_view text);
    static bool isExplainPlan(std::string_view text);

private:
    ExecResult runSql(std::string_view text, BindSet& binds);
    void runDdl(std::string_view text);
    void runExplainPlan(std::string_view text);
    void runPlSql(std::string_view text, BindSet& binds, bool unitDdl);

    DatabaseState& db_;
    SessionState& session_;
};

} // namespace engine::server
