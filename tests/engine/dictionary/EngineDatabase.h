// A new embedded database in a temporary file, with helpers that run statements on its sessions;
// for the dictionary and seed tests that go through the whole engine.
#pragma once

#include "engine/Database.h"
#include "engine/Session.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

class EngineDatabase {
public:
    EngineDatabase();
    ~EngineDatabase();

    std::unique_ptr<Session> logon(const std::string& user, const std::string& password);

    static void exec(Session& session, const std::string& sql);
    // Rows of a query, values as text ("" for NULL), columns joined by '|'.
    static std::vector<std::string> rows(Session& session, const std::string& sql);
    static std::string scalar(Session& session, const std::string& sql);
    static std::vector<ColumnDescription> describe(Session& session, const std::string& sql);

private:
    std::filesystem::path folder_;
    std::unique_ptr<Server> server_;
    std::shared_ptr<Database> database_;
};

} // namespace engine::testing
