// One table-driven case: an Oracle statement and what it must give (rows, "rows=N" or "ORA-nnnnn@offset").
#pragma once

#include "SqlTestDatabase.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::sql::testing {

struct SqlCase {
    const char* statement;
    const char* expected;
};

// Runs every case on a fresh database, reporting each mismatch with its statement.
inline void runCases(const std::vector<SqlCase>& cases, const BindSet& binds = {}) {
    for (const auto& c : cases) {
        SqlTestDatabase db;
        EXPECT_EQ(db.run(c.statement, binds), c.expected) << c.statement;
    }
}

} // namespace engine::sql::testing
