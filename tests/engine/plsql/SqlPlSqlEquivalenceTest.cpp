// SQL and PL/SQL share one semantics: every expression of the table gives the same answer, or
// the same error, as `SELECT e FROM dual` and as `:r := e`.
#include "PlSqlFixture.h"

#include "engine/builtins/OracleDateFormat.h"

namespace engine::testing {

namespace {

// The answer as text (dates in the session's default format), or the error's code. A failed
// implicit conversion is ORA-01722 in SQL and ORA-06502 in PL/SQL, as in Oracle: one error.
std::string errorCode(const OraError& e) {
    int code = e.code() == 6502 ? 1722 : e.code();
    return oraPrefix(code);
}

class SqlPlSqlEquivalence : public PlSqlFixture {
protected:
    std::string inSql(const std::string& expr) {
        try {
            BindSet binds;
            auto result = plom_->execute("SELECT " + expr + " FROM dual", binds);
            std::vector<Value> row;
            if (!result.cursor->fetch(row)) return "no row";
            if (result.cursor->columns()[0].type == OraType::Date && row[0].isNumeric())
                return builtins::OracleDateFormat::compile("DD-MON-RR").format(row[0].asReal());
            return text(row[0]);
        } catch (const OraError& e) {
            return errorCode(e);
        }
    }

    std::string inPlSql(const std::string& expr) {
        try {
            BindSet binds;
            binds.declare("R", OraType::Varchar2, 4000);
            plom_->execute("BEGIN :r := " + expr + "; END;", binds);
            return text(binds.find("R")->value);
        } catch (const OraError& e) {
            return errorCode(e);
        }
    }
};

TEST_F(SqlPlSqlEquivalence, EveryExpressionGivesOneAnswerOrOneError) {
    const char* expressions[] = {
        // NUMBER arithmetic, its precision and its errors
        "1/3*3", "0.1 + 0.2", "7/2", "-7/2", "2 * 3.5", "10 - 0.1", "1e3", "1.50", "-(-5)", "- 0.5",
        "(-9223372036854775807 - 1) / -1", "9223372036854775807 + 1", "-9223372036854775807 - 10",
        "3037000500 * 3037000500", "100000000000000000000 * 10", "1e125 * 100", "1/0", "0/0", "1/3",
        "2/3 + 1/3", "MOD(-7, 3)", "MOD(7, 0)", "MOD(7.5, 2)", "POWER(2, 10)", "POWER(2, 0.5)", "POWER(-8, 1/3)",
        "ROUND(2.5)", "ROUND(-2.5)", "TRUNC(-2.5)", "ABS(-3)", "SQRT(2)", "123456789012345678 + 0.5",
        // conversions
        "'1' + 1", "'x' + 1", "' 12 ' * 2", "TO_NUMBER('12.5') * 2", "1 || 2", "1/4 || ''", "TO_CHAR(1/3)",
        // text
        "'a' || NULL || 'b'", "NULL || NULL", "SUBSTR('hello', 2, 3)", "LENGTH('abc')", "UPPER('x') || LOWER('Y')",
        "NVL(NULL, 3)", "NVL('', 'empty')",
        // dates
        "TO_DATE('03.01.2016', 'DD.MM.YYYY') + 1", "TO_DATE('03.01.2016', 'DD.MM.YYYY') - 1.5",
        "TO_DATE('03.01.2016 12:00', 'DD.MM.YYYY HH24:MI') - TO_DATE('01.01.2016', 'DD.MM.YYYY')",
        "TO_CHAR(TO_DATE('03.01.2016', 'DD.MM.YYYY') + 1/3, 'DD.MM.YYYY HH24:MI:SS')",
        "TO_CHAR(TO_DATE('03.01.2016', 'DD.MM.YYYY') + 1/7, 'HH24:MI:SS')",
        "1 + TO_DATE('31.12.9999', 'DD.MM.YYYY')",
        // CAST
        "CAST('12.345' AS NUMBER(5,2))", "CAST(2.5 AS INTEGER)", "CAST(12 AS VARCHAR2(2))", "CAST(123 AS VARCHAR2(2))",
        "'[' || CAST('a' AS CHAR(3)) || ']'", "TO_CHAR(CAST(TO_DATE('03.01.2016', 'DD.MM.YYYY') AS DATE), 'DD.MM.YYYY')",
        "CAST('x' AS NUMBER)",
        // comparisons and CASE
        "CASE WHEN 10 > '9' THEN 'num' ELSE 'text' END", "CASE WHEN '10' > '9' THEN 'num' ELSE 'text' END",
        "CASE WHEN NULL = NULL THEN 1 ELSE 0 END", "CASE WHEN 'abc' < 'abd' THEN 1 ELSE 0 END",
        "CASE 2 WHEN 1 THEN 'one' WHEN 2 THEN 'two' END", "CASE WHEN 1 = 1.0 THEN 'y' END",
        "CASE WHEN 1 BETWEEN 0 AND 2 AND 3 IN (1, 2, 3) AND 'ab' LIKE 'a%' THEN 'y' ELSE 'n' END",
        "CASE WHEN 2 = ANY (1, 2) THEN 'y' ELSE 'n' END", "CASE WHEN 2 > ALL (1, NULL) THEN 'y' ELSE 'n' END",
        "CASE WHEN 3 >= ALL (1, 2, 3) THEN 'y' ELSE 'n' END", "CASE WHEN 'b' < SOME ('a', 'c') THEN 'y' ELSE 'n' END",
    };
    for (const char* e : expressions) EXPECT_EQ(inPlSql(e), inSql(e)) << e;
}

TEST_F(SqlPlSqlEquivalence, AnswersAreOracles) {
    struct Case {
        const char* expr;
        const char* expected;
    };
    const Case cases[] = {
        {"0.1 + 0.2", ".3"},
        // past 64-bit whole numbers a NUMBER keeps 15 significant digits (a known difference)
        {"(-9223372036854775807 - 1) / -1", "9223372036854780000"},
        {"7/2", "3.5"},
        {"1/0", "ORA-01476"},
        {"1e125 * 100", "ORA-01426"},
        {"'x' + 1", "ORA-01722"},
        {"TO_CHAR(TO_DATE('03.01.2016', 'DD.MM.YYYY') + 1/7, 'HH24:MI:SS')", "03:25:43"},
        {"CASE WHEN '10' > '9' THEN 'num' ELSE 'text' END", "text"},
    };
    for (const auto& c : cases) EXPECT_EQ(inSql(c.expr), c.expected) << c.expr;
}

} // namespace

} // namespace engine::testing
