// A new embedded database in a temporary file for the dictionary and seed tests.
#include "EngineDatabase.h"

#include <atomic>
#include <sstream>
#include <unistd.h>

namespace engine::testing {

namespace {

// Renders one value as text: NULL as "", text unchanged, integers in decimal, reals with default
// stream formatting, and anything else as "<blob>".
std::string text(const Value& value) {
    if (value.isNull()) return "";
    if (value.isText()) return value.asText();
    if (value.isInteger()) return std::to_string(value.asInteger());
    if (value.isReal()) {
        std::ostringstream out;
        out << value.asReal();
        return out.str();
    }
    return "<blob>";
}

} // namespace

EngineDatabase::EngineDatabase() {
    // The process id together with the per-process counter keeps each instance's folder apart,
    // both within one run and across parallel test processes.
    static std::atomic<int> counter{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("kalvendo-dict-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears whatever a previous run left under the same name before the folder is created again.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    server_ = std::make_unique<Server>();
    database_ = server_->open((folder_ / "db.kdb").string());
}

EngineDatabase::~EngineDatabase() {
    // The database is released before the server, and only then is the folder removed; the error
    // code keeps a failed removal from throwing in the destructor.
    database_.reset();
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::unique_ptr<Session> EngineDatabase::logon(const std::string& user, const std::string& password) {
    return database_->logon(user, password);
}

void EngineDatabase::exec(Session& session, const std::string& sql) {
    BindSet binds;
    session.execute(sql, binds);
}

std::vector<std::string> EngineDatabase::rows(Session& session, const std::string& sql) {
    BindSet binds;
    auto result = session.execute(sql, binds);
    std::vector<std::string> out;
    std::vector<Value> row;
    // A statement that returns no cursor, such as DDL, yields an empty list.
    while (result.cursor && result.cursor->fetch(row)) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + text(row[i]);
        out.push_back(line);
    }
    return out;
}

std::string EngineDatabase::scalar(Session& session, const std::string& sql) {
    auto result = rows(session, sql);
    // Gives the whole first row, with columns still '|'-joined, or "" when there is no row.
    return result.empty() ? std::string() : result.front();
}

std::vector<ColumnDescription> EngineDatabase::describe(Session& session, const std::string& sql) {
    BindSet binds;
    return session.describe(sql, binds);
}

} // namespace engine::testing
