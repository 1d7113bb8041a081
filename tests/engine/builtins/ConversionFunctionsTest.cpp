// What only the functions themselves show: a DATE arriving as its day number, and the implicit
// conversion SQL applies to text where a number is due. The conversions' masks and errors are in
// tests/engine/cases/conversion.case.
#include "SqlFunctionFixture.h"

namespace engine::builtins::testing {

using ConversionFunctions = SqlFunctionTest;

#define SHOW_DATE(expr) "ORA_TO_CHAR_DATE(" expr ",'DD.MM.YYYY HH24:MI:SS')"

TEST_F(ConversionFunctions, ToDateTakesANumberAsADateAlready) {
    expectAll({
        {SHOW_DATE("ORA_TO_DATE(2455563.25)"), "'01.01.2011 18:00:00'"},
        {"ORA_TO_DATE(NULL,'DD.MM.YYYY')", "NULL"},
        {"ORA_TO_DATE('','DD.MM.YYYY')", "NULL"},
    });
}

TEST_F(ConversionFunctions, ImplicitNumberConversionPassesNumbersAndReadsText) {
    expectAll({
        {"ORA_TEXT_TO_NUMBER(5)", "5"},
        {"ORA_TEXT_TO_NUMBER(2.5)", "2.5"},
        {"ORA_TEXT_TO_NUMBER(' 17 ')", "17"},
        {"ORA_TEXT_TO_NUMBER('2.0')", "2"},
        {"ORA_TEXT_TO_NUMBER(NULL)", "NULL"},
        {"ORA_TEXT_TO_NUMBER('A1')", "ORA-01722"},
        {"ORA_TEXT_TO_NUMBER(x'01')", "ORA-00932"},
    });
}

} // namespace engine::builtins::testing
