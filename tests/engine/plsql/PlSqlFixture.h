// A fresh seeded database per test and a runner for tables of PL/SQL cases: block text and
// binds in; binds, server output or the error text (with its ORA-06512 stack) out.
#pragma once

#include "../EngineTestDatabase.h"
#include "engine/OraError.h"
#include "engine/Session.h"
#include "engine/builtins/NumberText.h"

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

class PlSqlFixture : public EngineTestDatabase {
protected:
    PlSqlFixture() : EngineTestDatabase("kalvendo-plsql-") {}

    void SetUp() override {
        EngineTestDatabase::SetUp();
        plom_ = db_->logon("PLOM", "PLOM");
    }

    void TearDown() override {
        plom_.reset();
        EngineTestDatabase::TearDown();
    }

    // Numbers as Oracle writes them, so that cases read like SQL*Plus output.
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

    // Every row of a query, columns joined by '|', NULL as "".
    static std::vector<std::string> rows(Session& s, const std::string& sql) {
        return EngineTestDatabase::rows(s, sql, &PlSqlFixture::text);
    }

    static std::string value(Session& s, const std::string& sql) {
        auto all = rows(s, sql);
        return all.empty() ? std::string("<no row>") : all.front();
    }

    std::unique_ptr<Session> plom_;
};

} // namespace engine::testing
