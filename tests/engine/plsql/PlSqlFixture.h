// A fresh seeded database per test with PLOM logged on, and query helpers that write numbers as
// Oracle does. The PL/SQL blocks themselves are cases of tests/engine/cases.
#pragma once

#include "../EngineTestDatabase.h"
#include "engine/builtins/NumberText.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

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

    // Numbers as Oracle writes them, so that expectations read like SQL*Plus output.
    static std::string text(const Value& v) {
        if (v.isNull()) return "";
        if (v.isText()) return v.asText();
        if (v.isNumeric()) return builtins::numberToText(v);
        return "?";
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
