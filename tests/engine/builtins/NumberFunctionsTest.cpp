// Numeric functions through SQLite: exact division, decimal rounding, INTEGER results where integral.
#include "SqlFunctionFixture.h"

namespace engine::builtins::testing {

using NumberFunctions = SqlFunctionTest;

TEST_F(NumberFunctions, DivisionIsExactAndNeverIntegerDivision) {
    expectAll({
        {"ORA_DIV(6, 3)", "2"},
        {"ORA_DIV(7, 2)", "3.5"},
        {"ORA_DIV(1, 3)", "0.333333333333333"},
        {"ORA_DIV(-7, 2)", "-3.5"},
        {"ORA_DIV(0.3, 0.1)", "3"},
        {"ORA_DIV(86400, 24 * 60 * 60)", "1"},
        {"ORA_DIV('9', '3')", "3"},
        {"ORA_DIV(-9223372036854775808, -1)", "9.22337203685478e+18"},
        {"ORA_DIV(NULL, 2)", "NULL"},
        {"ORA_DIV(5, 0)", "ORA-01476"},
        {"ORA_DIV(5, 0.0)", "ORA-01476"},
        {"ORA_DIV('x', 2)", "ORA-01722"},
    });
    EXPECT_EQ(errorOf("ORA_DIV(1, 0)"), "ORA-01476: divisor is equal to zero");
}

TEST_F(NumberFunctions, RoundGoesHalfAwayFromZeroInDecimal) {
    expectAll({
        {"ORA_ROUND_NUMBER(2.5)", "3"},
        {"ORA_ROUND_NUMBER(-2.5)", "-3"},
        {"ORA_ROUND_NUMBER(2.4999)", "2"},
        {"ORA_ROUND_NUMBER(2.675, 2)", "2.68"},
        {"ORA_ROUND_NUMBER(1.005, 2)", "1.01"},
        {"ORA_ROUND_NUMBER(9.995, 2)", "10"},
        {"ORA_ROUND_NUMBER(1234.5, -2)", "1200"},
        {"ORA_ROUND_NUMBER(1250, -2)", "1300"},
        {"ORA_ROUND_NUMBER(-1250, -2)", "-1300"},
        {"ORA_ROUND_NUMBER(49, -2)", "0"},
        {"ORA_ROUND_NUMBER(7, 2)", "7"},
        {"ORA_ROUND_NUMBER(0.5, 0)", "1"},
        {"ORA_ROUND_NUMBER('1.25', 1)", "1.3"},
        {"ORA_ROUND_NUMBER(1.25, NULL)", "NULL"},
    });
}

TEST_F(NumberFunctions, TruncCutsTowardZero) {
    expectAll({
        {"ORA_TRUNC_NUMBER(2.9)", "2"},
        {"ORA_TRUNC_NUMBER(-2.9)", "-2"},
        {"ORA_TRUNC_NUMBER(1.999, 2)", "1.99"},
        {"ORA_TRUNC_NUMBER(1999, -2)", "1900"},
        {"ORA_TRUNC_NUMBER(-1999, -3)", "-1000"},
        {"ORA_TRUNC_NUMBER(0.3 / 0.1)", "3"},
        {"ORA_TRUNC_NUMBER(15, 1)", "15"},
        {"ORA_TRUNC_NUMBER(NULL)", "NULL"},
    });
}

TEST_F(NumberFunctions, ModKeepsTheSignOfTheDividendAndModByZeroIsTheDividend) {
    expectAll({
        {"ORA_MOD(11, 4)", "3"},
        {"ORA_MOD(-11, 4)", "-3"},
        {"ORA_MOD(11, -4)", "3"},
        {"ORA_MOD(11, 0)", "11"},
        {"ORA_MOD(5.5, 2)", "1.5"},
        {"ORA_MOD(5.5, 0.1)", "0"},
        {"ORA_MOD(-9223372036854775808, -1)", "0"},
        {"ORA_MOD(NULL, 2)", "NULL"},
    });
}

TEST_F(NumberFunctions, SignMagnitudeAndIntegerNeighbours) {
    expectAll({
        {"ORA_ABS(-5)", "5"},
        {"ORA_ABS(-2.5)", "2.5"},
        {"ORA_ABS('-3')", "3"},
        {"ORA_SIGN(-0.1)", "-1"},
        {"ORA_SIGN(0)", "0"},
        {"ORA_SIGN(7)", "1"},
        {"ORA_FLOOR(2.7)", "2"},
        {"ORA_FLOOR(-2.1)", "-3"},
        {"ORA_CEIL(2.1)", "3"},
        {"ORA_CEIL(-2.7)", "-2"},
        {"ORA_CEIL(4)", "4"},
        {"ORA_FLOOR(NULL)", "NULL"},
        {"ORA_ABS('a')", "ORA-01722"},
    });
}

TEST_F(NumberFunctions, PowerAndSquareRoot) {
    expectAll({
        {"ORA_POWER(2, 10)", "1024"},
        {"ORA_POWER(10, 18)", "1000000000000000000"},
        {"ORA_POWER(2, -1)", "0.5"},
        {"ORA_POWER(4, 0.5)", "2"},
        {"ORA_POWER(-8, 3)", "-512"},
        {"ORA_POWER(1, 1000000000000)", "1"},
        {"ORA_POWER(-8, 0.5)", "ORA-01428"},
        {"ORA_POWER(10, 400)", "ORA-01426"},
        {"ORA_SQRT(16)", "4"},
        {"ORA_SQRT(2)", "1.4142135623731"},
        {"ORA_SQRT(-1)", "ORA-01428"},
        {"ORA_SQRT(NULL)", "NULL"},
    });
}

TEST_F(NumberFunctions, GreatestAndLeastCompareAsTheFirstArgument) {
    expectAll({
        {"ORA_GREATEST(1, 5, 3)", "5"},
        {"ORA_LEAST(1, 5, 3)", "1"},
        {"ORA_GREATEST(2, '10')", "10"},
        {"ORA_GREATEST('2', '10')", "'2'"},
        {"ORA_GREATEST('2', 10)", "'2'"},
        {"ORA_LEAST('b', 'a', 'c')", "'a'"},
        {"ORA_GREATEST(1.5, 1)", "1.5"},
        {"ORA_GREATEST(1, NULL, 3)", "NULL"},
        {"ORA_LEAST(1, 'x')", "ORA-01722"},
        {"ORA_GREATEST(9223372036854775807, 9223372036854775806)", "9223372036854775807"},
        {"ORA_LEAST(9223372036854775807, 9223372036854775806)", "9223372036854775806"},
    });
}

} // namespace engine::builtins::testing
