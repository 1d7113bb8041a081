// TO_CHAR, TO_DATE and TO_NUMBER through SQLite, with the masks the tool writes and reads.
#include "SqlFunctionFixture.h"

#include <string>
#include <vector>

namespace engine::builtins::testing {

using ConversionFunctions = SqlFunctionTest;

#define SHOW_DATE(expr) "ORA_TO_CHAR_DATE(" expr ",'DD.MM.YYYY HH24:MI:SS')"

TEST_F(ConversionFunctions, ToDateReadsTheToolsMasksLeniently) {
    expectAll({
        {SHOW_DATE("ORA_TO_DATE('1.1.2011','DD.MM.YYYY')"), "'01.01.2011 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('01.01.2011','DD.MM.YYYY')"), "'01.01.2011 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('1/1/2011','DD.MM.YYYY')"), "'01.01.2011 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('01012011','DD.MM.YYYY')"), "'01.01.2011 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE(' 5.3.2011 ','DD.MM.YYYY')"), "'05.03.2011 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('24.12.2010 18:05','DD.MM.YYYY HH24:MI')"), "'24.12.2010 18:05:00'"},
        {SHOW_DATE("ORA_TO_DATE('24.12.2010 18:05:59','DD.MM.YYYY HH24:MI:SS')"), "'24.12.2010 18:05:59'"},
        {SHOW_DATE("ORA_TO_DATE('24.12.2010','DD.MM.YYYY HH24:MI:SS')"), "'24.12.2010 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('2010-12-24:07:08:09','YYYY-MM-DD:HH24:MI:SS')"), "'24.12.2010 07:08:09'"},
        {SHOW_DATE("ORA_TO_DATE('07-FEB-11','DD-MON-RR')"), "'07.02.2011 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('07-feb-99','DD-MON-RR')"), "'07.02.1999 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('07-February-2011','DD-MON-RR')"), "'07.02.2011 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('07FEB2011','DD-MON-YYYY')"), "'07.02.2011 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('Mon 07-feb-11','DY DD-MON-RR')"), "'07.02.2011 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('7.3.11','DD.MM.YY')"), "'07.03.2011 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('07.MAR.2011','DD.MM.YYYY')"), "'07.03.2011 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('11:30 PM','HH:MI AM')"), "'01.03.2026 23:30:00'"},
        {SHOW_DATE("ORA_TO_DATE('12:30 a.m.','HH:MI AM')"), "'01.03.2026 00:30:00'"},
        {SHOW_DATE("ORA_TO_DATE('2455563','J')"), "'01.01.2011 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('3600','SSSSS')"), "'01.03.2026 01:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('07-FEB-11','DD-MON-RR','NLS_DATE_LANGUAGE=AMERICAN')"), "'07.02.2011 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('Dan 5','\"Dan\" DD')"), "'05.03.2026 00:00:00'"},
    });
}

TEST_F(ConversionFunctions, ToDateDefaultsToFirstDayOfCurrentMonthAndYear) {
    expectAll({
        {SHOW_DATE("ORA_TO_DATE('17','HH24')"), "'01.03.2026 17:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('20','DD')"), "'20.03.2026 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('06','MM')"), "'01.06.2026 00:00:00'"},
        {SHOW_DATE("ORA_TO_DATE('1999','YYYY')"), "'01.03.1999 00:00:00'"},
    });
}

TEST_F(ConversionFunctions, ToDateWithoutMaskUsesTheSessionFormat) {
    host_.nlsFormat = "DD.MM.YYYY HH24:MI";
    expectAll({
        {SHOW_DATE("ORA_TO_DATE('2.1.2011 10:15')"), "'02.01.2011 10:15:00'"},
        {SHOW_DATE("ORA_TO_DATE('2.1.2011 10:15', NULL)"), "'02.01.2011 10:15:00'"},
        {"ORA_TO_CHAR_DATE(ORA_TO_DATE('2.1.2011 10:15'))", "'02.01.2011 10:15'"},
    });
}

TEST_F(ConversionFunctions, ToDateTakesANumberAsADateAlready) {
    expectAll({
        {SHOW_DATE("ORA_TO_DATE(2455563.25)"), "'01.01.2011 18:00:00'"},
        {"ORA_TO_DATE(NULL,'DD.MM.YYYY')", "NULL"},
        {"ORA_TO_DATE('','DD.MM.YYYY')", "NULL"},
    });
}

TEST_F(ConversionFunctions, ToDateRefusesTextThatDoesNotFitTheMask) {
    expectAll({
        {"ORA_TO_DATE('x.1.2011','DD.MM.YYYY')", "ORA-01858"},
        {"ORA_TO_DATE('1.1.20a1','DD.MM.YYYY')", "ORA-01830"},
        {"ORA_TO_DATE('1x1.2011','DD.MM.YYYY')", "ORA-01861"},
        {"ORA_TO_DATE('Dne 5','\"Dan\" DD')", "ORA-01861"},
        {"ORA_TO_DATE('1.13.2011','DD.MM.YYYY')", "ORA-01843"},
        {"ORA_TO_DATE('01-XYZ-11','DD-MON-RR')", "ORA-01843"},
        {"ORA_TO_DATE('32.1.2011','DD.MM.YYYY')", "ORA-01847"},
        {"ORA_TO_DATE('30.2.2011','DD.MM.YYYY')", "ORA-01839"},
        {"ORA_TO_DATE('1.1.2011 24:00','DD.MM.YYYY HH24:MI')", "ORA-01850"},
        {"ORA_TO_DATE('1.1.2011 23:60','DD.MM.YYYY HH24:MI')", "ORA-01851"},
        {"ORA_TO_DATE('1.1.2011 23:59:60','DD.MM.YYYY HH24:MI:SS')", "ORA-01852"},
        {"ORA_TO_DATE('13:00','HH:MI')", "ORA-01849"},
        {"ORA_TO_DATE('1.1.2011 12:00','DD.MM.YYYY HH24:MI:SSX')", "ORA-01821"},
        {"ORA_TO_DATE('1.1.0000','DD.MM.YYYY')", "ORA-01841"},
        {"ORA_TO_DATE('1.1.2011','FXDD.MM.YYYY')", "ORA-01862"},
        {"ORA_TO_DATE('01.01','FXDD.MM.YYYY')", "ORA-01840"},
        {"ORA_TO_DATE('01.01.2011 1','DD.MM.YYYY')", "ORA-01830"},
        {"ORA_TO_DATE('Xyz 07-feb-11','DY DD-MON-RR')", "ORA-01846"},
        {"ORA_TO_DATE('11:30 XM','HH:MI AM')", "ORA-01855"},
        {"ORA_TO_DATE('366 2023','DDD YYYY')", "ORA-01848"},
    });
    EXPECT_EQ(errorOf("ORA_TO_DATE('x','DD')"),
              "ORA-01858: a non-numeric character was found where a numeric was expected");
}

TEST_F(ConversionFunctions, ToCharWritesDatesWithTheToolsMasks) {
    const char* date = "ORA_TO_DATE('07.02.2011 09:05:03','DD.MM.YYYY HH24:MI:SS')";
    struct MaskCase {
        const char* mask;
        const char* expected;
    };
    for (auto c : {MaskCase{"DD.MM.YYYY", "'07.02.2011'"}, MaskCase{"DD.MM.YYYY HH24:MI", "'07.02.2011 09:05'"},
                   MaskCase{"DD.MM.YYYY HH24:MI:SS", "'07.02.2011 09:05:03'"}, MaskCase{"HH24", "'09'"},
                   MaskCase{"MI", "'05'"}, MaskCase{"YYYY-MM-DD:HH24:MI:SS", "'2011-02-07:09:05:03'"},
                   MaskCase{"DD-MON-RR", "'07-FEB-11'"}, MaskCase{"dd-Mon-yy", "'07-Feb-11'"},
                   MaskCase{"DD-mon-YYYY", "'07-feb-2011'"}, MaskCase{"MONTH YYYY", "'FEBRUARY  2011'"},
                   MaskCase{"FMMonth YYYY", "'February 2011'"}, MaskCase{"FMDD.MM.YYYY", "'7.2.2011'"},
                   MaskCase{"DY DAY", "'MON MONDAY   '"}, MaskCase{"Dy fmDay", "'Mon Monday'"},
                   MaskCase{"D DDD J", "'1 038 2455600'"}, MaskCase{"HH:MI AM", "'09:05 AM'"},
                   MaskCase{"HH12 p.m.", "'09 a.m.'"}, MaskCase{"SSSSS", "'32703'"},
                   MaskCase{"\"Datum:\" DD/MM/Y,YY;", "'Datum: 07/02/1,11;'"}}) {
        EXPECT_EQ(show(std::string("ORA_TO_CHAR_DATE(") + date + ",'" + c.mask + "')"), c.expected) << c.mask;
    }
}

TEST_F(ConversionFunctions, ToCharOfDateFollowsSessionFormatAndNulls) {
    host_.nlsFormat = "DD-MON-RR";
    expectAll({
        {"ORA_TO_CHAR_DATE(2455562.5)", "'01-JAN-11'"},
        {"ORA_TO_CHAR_DATE(2455562.5, NULL)", "'01-JAN-11'"},
        {"ORA_TO_CHAR_DATE(NULL, 'DD')", "NULL"},
        {"ORA_TO_CHAR_DATE('05-MAR-11', 'DD.MM.YYYY')", "'05.03.2011'"},
        {"ORA_TO_CHAR_DATE(2455563.5, 'DD.MM.YYYY HH24:MI:SSX')", "ORA-01821"},
        {"ORA_TO_CHAR_DATE(2455563.5, '\"\"')", "NULL"},
    });
}

TEST_F(ConversionFunctions, ToCharRoundsADateToTheNearestSecond) {
    expectAll({
        {"ORA_TO_CHAR_DATE(2455563.5 + 1.0/24 - 0.0000001, 'HH24:MI:SS')", "'01:00:00'"},
        {"ORA_TO_CHAR_DATE(2455563.5 + 0.75, 'HH24:MI:SS')", "'18:00:00'"},
    });
}

TEST_F(ConversionFunctions, MasksApplyPerRowWhetherConstantOrFromAColumn) {
    ASSERT_EQ(sqlite3_exec(db_,
                           "CREATE TABLE t(n INTEGER, txt TEXT, mask TEXT);"
                           "INSERT INTO t VALUES (1, '1.2.2011', 'DD.MM.YYYY'), (2, '2011-03-04', 'YYYY-MM-DD'),"
                           "                     (3, '5.6.2011 7:08', 'DD.MM.YYYY HH24:MI');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_,
                                 "SELECT ORA_TO_CHAR_DATE(ORA_TO_DATE(txt, mask), 'DD.MM.YYYY HH24:MI'),"
                                 "       ORA_TO_CHAR_DATE(2455562.5 + n, 'FMDD.MM.') FROM t ORDER BY n",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + " " +
                       reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    sqlite3_finalize(stmt);
    EXPECT_EQ(rows, (std::vector<std::string>{"01.02.2011 00:00 2.1.", "04.03.2011 00:00 3.1.", "05.06.2011 07:08 4.1."}));
}

TEST_F(ConversionFunctions, ToCharWritesNumbersWithoutMaskAsOracleDoes) {
    expectAll({
        {"ORA_TO_CHAR_NUMBER(42)", "'42'"},
        {"ORA_TO_CHAR_NUMBER(-7)", "'-7'"},
        {"ORA_TO_CHAR_NUMBER(0)", "'0'"},
        {"ORA_TO_CHAR_NUMBER(0.5)", "'.5'"},
        {"ORA_TO_CHAR_NUMBER(-0.5)", "'-.5'"},
        {"ORA_TO_CHAR_NUMBER(2.50)", "'2.5'"},
        {"ORA_TO_CHAR_NUMBER(0.1 + 0.2)", "'.3'"},
        {"ORA_TO_CHAR_NUMBER(1.0/3)", "'.333333333333333'"},
        {"ORA_TO_CHAR_NUMBER(123456789012.25)", "'123456789012.25'"},
        {"ORA_TO_CHAR_NUMBER(0.000012)", "'.000012'"},
        {"ORA_TO_CHAR_NUMBER(1e21)", "'1000000000000000000000'"},
        {"ORA_TO_CHAR_NUMBER(1e40)", "'1.0E+40'"},
        {"ORA_TO_CHAR_NUMBER(-1.5e45)", "'-1.5E+45'"},
        {"ORA_TO_CHAR_NUMBER(1.5e-45)", "'1.5E-45'"},
        {"ORA_TO_CHAR_NUMBER(9223372036854775807)", "'9223372036854775807'"},
        {"ORA_TO_CHAR_NUMBER('  12.50 ')", "'12.5'"},
        {"ORA_TO_CHAR_NUMBER(NULL)", "NULL"},
    });
}

TEST_F(ConversionFunctions, ToCharWritesNumbersWithMasks) {
    expectAll({
        {"ORA_TO_CHAR_NUMBER(1234567, '999,999,999')", "'   1,234,567'"},
        {"ORA_TO_CHAR_NUMBER(-1234567, '999,999,999')", "'  -1,234,567'"},
        {"ORA_TO_CHAR_NUMBER(5, '999,999,999')", "'           5'"},
        {"ORA_TO_CHAR_NUMBER(0, '999,999,999')", "'           0'"},
        {"ORA_TO_CHAR_NUMBER(1234.567, '999,999.99')", "'   1,234.57'"},
        {"ORA_TO_CHAR_NUMBER(0.5, '999,999.99')", "'        .50'"},
        {"ORA_TO_CHAR_NUMBER(-0.004, '999,999.99')", "'        .00'"},
        {"ORA_TO_CHAR_NUMBER(1000000, '999,999.99')", "'###########'"},
        {"ORA_TO_CHAR_NUMBER(999999.996, '999,999.99')", "'###########'"},
        {"ORA_TO_CHAR_NUMBER(2.675, '9.99')", "' 2.68'"},
        {"ORA_TO_CHAR_NUMBER(12, '0999')", "' 0012'"},
        {"ORA_TO_CHAR_NUMBER(0.5, '0.99')", "' 0.50'"},
        {"ORA_TO_CHAR_NUMBER(1.5, 'FM999.99')", "'1.5'"},
        {"ORA_TO_CHAR_NUMBER(1, 'FM999.99')", "'1.'"},
        {"ORA_TO_CHAR_NUMBER(1, 'FM990.00')", "'1.00'"},
        {"ORA_TO_CHAR_NUMBER(-12, 'FM999,999')", "'-12'"},
        {"ORA_TO_CHAR_NUMBER(12, 'S999')", "' +12'"},
        {"ORA_TO_CHAR_NUMBER(-12, '999S')", "' 12-'"},
        {"ORA_TO_CHAR_NUMBER(-12, '999MI')", "' 12-'"},
        {"ORA_TO_CHAR_NUMBER(12, 'FM999MI')", "'12'"},
        {"ORA_TO_CHAR_NUMBER(-5, '$999')", "'  -$5'"},
        {"ORA_TO_CHAR_NUMBER(1234.5, '9G999D99')", "' 1,234.50'"},
        {"ORA_TO_CHAR_NUMBER(123, '99')", "'###'"},
        {"ORA_TO_CHAR_NUMBER(12, '99X')", "ORA-01481"},
        {"ORA_TO_CHAR_NUMBER(12, '9.9.9')", "ORA-01481"},
        {"ORA_TO_CHAR_NUMBER('abc', '999')", "ORA-01722"},
    });
}

TEST_F(ConversionFunctions, ToNumberReadsTextAndRefusesWhatIsNotANumber) {
    expectAll({
        {"ORA_TO_NUMBER('42')", "42"},
        {"ORA_TO_NUMBER('  -42  ')", "-42"},
        {"ORA_TO_NUMBER('+1.50')", "1.5"},
        {"ORA_TO_NUMBER('.5')", "0.5"},
        {"ORA_TO_NUMBER('5.')", "5"},
        {"ORA_TO_NUMBER('1e3')", "1000"},
        {"ORA_TO_NUMBER('12345678901234567890')", "1.23456789012346e+19"},
        {"ORA_TO_NUMBER(7.25)", "7.25"},
        {"ORA_TO_NUMBER('')", "NULL"},
        {"ORA_TO_NUMBER('1,5')", "ORA-01722"},
        {"ORA_TO_NUMBER('12a')", "ORA-01722"},
        {"ORA_TO_NUMBER('.')", "ORA-01722"},
        {"ORA_TO_NUMBER('1 2')", "ORA-01722"},
        {"ORA_TO_NUMBER('-')", "ORA-01722"},
        {"ORA_TO_NUMBER('1,234.50', '999,999.99')", "1234.5"},
        {"ORA_TO_NUMBER(' 1,234 ', '9,999')", "1234"},
        {"ORA_TO_NUMBER('12-', '99MI')", "-12"},
        {"ORA_TO_NUMBER('$12', '$99')", "12"},
        {"ORA_TO_NUMBER('123', '99')", "ORA-01722"},
        {"ORA_TO_NUMBER('1.234', '9.99')", "ORA-01722"},
        {"ORA_TO_NUMBER('1', '9X')", "ORA-01481"},
    });
    EXPECT_EQ(errorOf("ORA_TO_NUMBER('x')"), "ORA-01722: invalid number");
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
