// A connection with the ORA_* functions registered, a fixed clock and NLS format, and a way to show results.
#pragma once

#include "engine/builtins/DateTime.h"
#include "engine/builtins/FunctionHost.h"
#include "engine/builtins/SqlFunctions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace engine::builtins::testing {

// A FunctionHost that gives fixed answers. nlsFormat and clock are public, so a test can change
// them between calls and registered functions see the change.
class FixedSessionHost : public FunctionHost {
public:
    std::string nlsFormat = "DD.MM.YYYY";
    // Julian day of 15 March 2026 at 10:20:30, the value the session tests expect from SYSDATE.
    double clock = toJulianDay({2026, 3, 15, 10, 20, 30});

    std::string nlsDateFormat() override { return nlsFormat; }
    double now() override { return clock; }
    std::string user() override { return "PLOM"; }
    std::int64_t uid() override { return 42; }
    // Only these exact upper-case names are recognised; any other parameter gets an empty string.
    std::string userenv(const std::string& parameter) override {
        if (parameter == "SESSIONID") return "1234";
        if (parameter == "TERMINAL") return "WS-17";
        return {};
    }
};

class SqlFunctionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh in-memory database, so functions and tables from one test never
        // reach another.
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        // The functions are registered against host_, and changes to its fields later in a test
        // are visible to them.
        registerSqlFunctions(db_, host_);
    }
    void TearDown() override { sqlite3_close(db_); }

    // The value of `SELECT expression`: 'text' quoted, integers plain, reals with a point
    // (so 2.0 is a REAL and 2 an INTEGER), NULL, or the ORA-nnnnn code of the failure.
    std::string show(const std::string& expression) {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = "SELECT " + expression;
        // A prepare failure is returned as the compared value, so the test reports it instead of
        // crashing on a null statement.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return std::string("prepare failed: ") + sqlite3_errmsg(db_);
        std::string result;
        // Only the first row is read. A step that yields no row is reported by the first nine
        // characters of the error message, the length of a code such as ORA-01722.
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            switch (sqlite3_column_type(stmt, 0)) {
            case SQLITE_NULL: result = "NULL"; break;
            case SQLITE_INTEGER: result = std::to_string(sqlite3_column_int64(stmt, 0)); break;
            case SQLITE_FLOAT: {
                char buf[64];
                // %.15g prints 2.0 as "2", so ".0" is appended when there is neither a point nor
                // an exponent; 0.5 stays "0.5".
                std::snprintf(buf, sizeof buf, "%.15g", sqlite3_column_double(stmt, 0));
                result = buf;
                if (result.find_first_of(".e") == std::string::npos) result += ".0";
                break;
            }
            // Text, and anything else SQLite can give, is read as text and wrapped in quotes with
            // no escaping, so CHR(39) shows as '''.
            default: result = "'" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + "'";
            }
        } else {
            result = std::string(sqlite3_errmsg(db_)).substr(0, 9);
        }
        sqlite3_finalize(stmt);
        return result;
    }

    // The full message of a failing expression.
    std::string errorOf(const std::string& expression) {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = "SELECT " + expression;
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
        // "no error" stands for an expression whose first step yields a row.
        std::string message = sqlite3_step(stmt) == SQLITE_ROW ? "no error" : sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        return message;
    }

    struct Case {
        const char* expression;
        const char* expected;
    };

    void expectAll(std::initializer_list<Case> cases) {
        // Each failing case is labelled with its expression, so one bad case does not hide the
        // others.
        for (const auto& c : cases) EXPECT_EQ(show(c.expression), c.expected) << c.expression;
    }

    sqlite3* db_ = nullptr;
    FixedSessionHost host_;
};

} // namespace engine::builtins::testing
