// A fresh seeded database per test in its own temporary folder, with the helpers that run
// statements on its sessions; the engine's test fixtures build on it.
#pragma once

#include "engine/Database.h"
#include "engine/OraError.h"
#include "engine/Session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::testing {

class EngineTestDatabase : public ::testing::Test {
protected:
    // `prefix` starts the folder's name, so that a folder left behind shows which tests made it.
    explicit EngineTestDatabase(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  (prefix_ + info->test_suite_name() + "-" + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        server_ = std::make_unique<Server>();
        db_ = server_->open(file("db.kdb"));
    }

    void TearDown() override {
        db_.reset();
        server_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::string file(const std::string& name) const { return (folder_ / name).string(); }

    std::unique_ptr<Session> logon(const std::string& user, const std::string& password) {
        return db_->logon(user, password);
    }

    static long long exec(Session& s, const std::string& sql) {
        BindSet binds;
        return s.execute(sql, binds).rowsProcessed;
    }

    static long long exec(Session& s, const std::string& sql, BindSet& binds) {
        return s.execute(sql, binds).rowsProcessed;
    }

    // A value as text: "" for NULL, numbers as std::to_string writes them.
    static std::string text(const Value& v) {
        if (v.isText()) return v.asText();
        if (v.isInteger()) return std::to_string(v.asInteger());
        if (v.isReal()) return std::to_string(v.asReal());
        return "";
    }

    // Every row of a query, each value rendered by `render`, columns joined by '|'.
    static std::vector<std::string> rows(Session& s, const std::string& sql,
                                         std::string (*render)(const Value&) = &EngineTestDatabase::text) {
        BindSet binds;
        auto result = s.execute(sql, binds);
        std::vector<std::string> out;
        std::vector<Value> row;
        while (result.cursor->fetch(row)) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i) line += '|';
                line += render(row[i]);
            }
            out.push_back(line);
        }
        return out;
    }

    // The Oracle error a statement fails with (fetching all its rows), or nothing when it succeeds.
    static std::optional<OraError> failureOf(Session& s, const std::string& sql) {
        try {
            BindSet binds;
            auto result = s.execute(sql, binds);
            std::vector<Value> row;
            if (result.cursor)
                while (result.cursor->fetch(row)) {
                }
            return std::nullopt;
        } catch (const OraError& e) {
            return e;
        }
    }

    // The Oracle error number a statement fails with (fetching all its rows), or 0 when it succeeds.
    static int errorOf(Session& s, const std::string& sql) {
        auto failure = failureOf(s, sql);
        return failure ? failure->code() : 0;
    }

    // The message a statement fails with (fetching all its rows), or "" when it succeeds.
    static std::string messageOf(Session& s, const std::string& sql) {
        auto failure = failureOf(s, sql);
        return failure ? failure->message() : std::string();
    }

    std::filesystem::path folder_;
    std::unique_ptr<Server> server_;
    std::shared_ptr<Database> db_;

private:
    std::string prefix_;
};

} // namespace engine::testing
