// A fresh seeded database per test and a runner for tables of PL/SQL cases: block text and
// binds in; binds, server output or the error text (with its ORA-06512 stack) out.
#pragma once

#include "engine/Database.h"
#include "engine/OraError.h"
#include "engine/Session.h"
#include "engine/builtins/NumberText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::testing {

struct BindIn {
    const char* name;
    OraType type;
    std::optional<std::string> value;   // nullopt: NULL
    int maxSize = 0;
};

struct BlockCase {
    const char* what;
    const char* block;
    std::vector<BindIn> binds;
    // "OK", then " NAME=value" for each bind in order, then " out:" and the server output lines
    // joined by '/'; or the error text with its lines joined by " | ".
    const char* expected;
};

class PlSqlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  (std::string("kalvendo-plsql-") + info->test_suite_name() + "-" + info->name() + "-" +
                   std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        server_ = std::make_unique<Server>();
        db_ = server_->open((folder_ / "db.kdb").string());
        plom_ = db_->logon("PLOM", "PLOM");
    }

    void TearDown() override {
        plom_.reset();
        db_.reset();
        server_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::unique_ptr<Session> logon(const std::string& user, const std::string& password) {
        return db_->logon(user, password);
    }

    static std::string text(const Value& v) {
        if (v.isNull()) return "";
        if (v.isText()) return v.asText();
        if (v.isNumeric()) return builtins::numberToText(v);
        return "?";
    }

    static std::string joined(const std::string& message, const char* separator) {
        std::string out;
        for (char c : message) {
            if (c == '\n') out += separator;
            else out += c;
        }
        return out;
    }

    // Runs `block` with the binds and renders the outcome as BlockCase::expected spells it.
    static std::string outcome(Session& s, const std::string& block, const std::vector<BindIn>& in) {
        BindSet binds;
        for (const auto& b : in) {
            auto& v = binds.declare(b.name, b.type, b.maxSize);
            if (b.value) {
                if (b.type == OraType::Number) v.value = *builtins::textToNumber(*b.value);
                else v.value = Value::text(*b.value);
            }
        }
        s.enableOutput(1000000);
        try {
            s.execute(block, binds);
        } catch (const OraError& e) {
            std::string line;
            while (s.getOutputLine(line)) {
            }
            return joined(e.message(), " | ");
        }
        std::string result = "OK";
        for (const auto& b : in) result += " " + std::string(b.name) + "=" + text(binds.find(b.name)->value);
        std::string line, output;
        bool any = false;
        while (s.getOutputLine(line)) {
            output += (any ? "/" : "") + line;
            any = true;
        }
        if (any) result += " out:" + output;
        return result;
    }

    void runCases(Session& s, const std::vector<BlockCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(outcome(s, c.block, c.binds), c.expected);
        }
    }

    static long long exec(Session& s, const std::string& sql) {
        BindSet binds;
        return s.execute(sql, binds).rowsProcessed;
    }

    static int errorOf(Session& s, const std::string& sql) {
        try {
            exec(s, sql);
            return 0;
        } catch (const OraError& e) {
            return e.code();
        }
    }

    // Every row of a query, columns joined by '|', NULL as "".
    static std::vector<std::string> rows(Session& s, const std::string& sql) {
        BindSet binds;
        auto result = s.execute(sql, binds);
        std::vector<std::string> out;
        std::vector<Value> row;
        while (result.cursor->fetch(row)) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + text(row[i]);
            out.push_back(line);
        }
        return out;
    }

    static std::string value(Session& s, const std::string& sql) {
        auto all = rows(s, sql);
        return all.empty() ? std::string("<no row>") : all.front();
    }

    std::filesystem::path folder_;
    std::unique_ptr<Server> server_;
    std::shared_ptr<Database> db_;
    std::unique_ptr<Session> plom_;
};

} // namespace engine::testing
