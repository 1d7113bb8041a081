// Division at the edge of SQLite's integers, where a plain integer division would trap; the other
// numeric functions are in tests/engine/cases/numberfunctions.case.
#include "SqlFunctionFixture.h"

namespace engine::builtins::testing {

using NumberFunctions = SqlFunctionTest;

TEST_F(NumberFunctions, DivisionOfTheLeastIntegerAndByZero) {
    expectAll({
        {"ORA_DIV(-9223372036854775808, -1)", "9.22337203685478e+18"},
        {"ORA_DIV(5, 0)", "ORA-01476"},
        {"ORA_DIV(5, 0.0)", "ORA-01476"},
    });
    EXPECT_EQ(errorOf("ORA_DIV(1, 0)"), "ORA-01476: divisor is equal to zero");
}

} // namespace engine::builtins::testing
