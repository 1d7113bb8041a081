// Character functions through SQLite: character (not byte) positions, Oracle's NULL rules, numbers as text.
#include "SqlFunctionFixture.h"

namespace engine::builtins::testing {

using TextFunctions = SqlFunctionTest;

TEST_F(TextFunctions, ConcatIgnoresNullAndWritesNumbersAsOracle) {
    // NULL and '' act as empty text, and an empty result is NULL. Numbers are written as Oracle
    // writes them: 0.5 as ".5" and 2.0 as "2", with no trailing zero.
    expectAll({
        {"ORA_CONCAT('a', NULL)", "'a'"},
        {"ORA_CONCAT(NULL, 'b')", "'b'"},
        {"ORA_CONCAT(NULL, NULL)", "NULL"},
        {"ORA_CONCAT('', '')", "NULL"},
        {"ORA_CONCAT('x=', 0.5)", "'x=.5'"},
        {"ORA_CONCAT(12, -3)", "'12-3'"},
        {"ORA_CONCAT('s', 2.0)", "'s2'"},
    });
}

TEST_F(TextFunctions, SubstrCountsCharactersFromEitherEnd) {
    // Positions count characters, not bytes. Start 0 acts as 1, and a negative start counts from
    // the end (-3 on ABCDEF is D). A start beyond either end, or a length of 0 or less, gives
    // NULL. Fractions are truncated (2.9 is 2), numeric text is converted, and text that is not a
    // number gives ORA-01722.
    expectAll({
        {"ORA_SUBSTR('ABCDEF', 2, 3)", "'BCD'"},
        {"ORA_SUBSTR('ABCDEF', 0, 2)", "'AB'"},
        {"ORA_SUBSTR('ABCDEF', 4)", "'DEF'"},
        {"ORA_SUBSTR('ABCDEF', -2)", "'EF'"},
        {"ORA_SUBSTR('ABCDEF', -3, 2)", "'DE'"},
        {"ORA_SUBSTR('ABCDEF', -7)", "NULL"},
        {"ORA_SUBSTR('ABCDEF', 7)", "NULL"},
        {"ORA_SUBSTR('ABCDEF', 2, 0)", "NULL"},
        {"ORA_SUBSTR('ABCDEF', 2, -1)", "NULL"},
        {"ORA_SUBSTR('ABCDEF', 2, 100)", "'BCDEF'"},
        {"ORA_SUBSTR('ABCDEF', 2.9, 2.9)", "'BC'"},
        {"ORA_SUBSTR('ABCDEF', '3', '1')", "'C'"},
        {"ORA_SUBSTR('čšžČŠŽ', 2, 3)", "'šžČ'"},
        {"ORA_SUBSTR(12345, 2, 2)", "'23'"},
        {"ORA_SUBSTR(NULL, 1)", "NULL"},
        {"ORA_SUBSTR('ABC', NULL)", "NULL"},
        {"ORA_SUBSTR('ABC', 'x')", "ORA-01722"},
    });
}

TEST_F(TextFunctions, InstrFindsOccurrencesForwardAndBackward) {
    // Occurrences may overlap: the second AA in AAA starts at 2. A negative start searches
    // backward from that position counted from the end: on ABCABC, -1 starts at the last character
    // and finds BC at 5, while -3 starts at 4 and finds it at 2. Start 0 finds nothing. Occurrence
    // 0 gives ORA-01428. 'čaša' returns the character position 4, not a byte offset.
    expectAll({
        {"ORA_INSTR('A,B,C,', 'B,')", "3"},
        {"ORA_INSTR('A,B,C,', 'X')", "0"},
        {"ORA_INSTR('ABCABC', 'BC', 3)", "5"},
        {"ORA_INSTR('ABCABC', 'BC', 1, 2)", "5"},
        {"ORA_INSTR('ABCABC', 'BC', 1, 3)", "0"},
        {"ORA_INSTR('AAA', 'AA', 1, 2)", "2"},
        {"ORA_INSTR('ABCABC', 'BC', -1)", "5"},
        {"ORA_INSTR('ABCABC', 'BC', -3)", "2"},
        {"ORA_INSTR('ABCABC', 'BC', -1, 2)", "2"},
        {"ORA_INSTR('ABC', 'C', 0)", "0"},
        {"ORA_INSTR('čaša', 'a', 3)", "4"},
        {"ORA_INSTR('ABC', NULL)", "NULL"},
        {"ORA_INSTR(NULL, 'A')", "NULL"},
        {"ORA_INSTR('ABC', 'B', 1, 0)", "ORA-01428"},
    });
}

TEST_F(TextFunctions, LengthAndCaseCountAndMapCharacters) {
    // LENGTH counts characters of the Oracle text of a number: -0.5 is written "-.5", which is 3
    // characters. Case mapping covers letters outside ASCII. INITCAP starts a word after a blank,
    // hyphen or apostrophe (O'Neil), but a digit keeps the letters after it lower (2nd).
    expectAll({
        {"ORA_LENGTH('čšž')", "3"},
        {"ORA_LENGTH(-0.5)", "3"},
        {"ORA_LENGTH(NULL)", "NULL"},
        {"ORA_UPPER('abc čšž đ äö')", "'ABC ČŠŽ Đ ÄÖ'"},
        {"ORA_LOWER('ABC ČŠŽ Ł Ñ')", "'abc čšž ł ñ'"},
        {"ORA_INITCAP('the QUICK brown-fox čRN')", "'The Quick Brown-Fox Črn'"},
        {"ORA_INITCAP('o''neil 2nd')", "'O'Neil 2nd'"},
        {"ORA_UPPER(NULL)", "NULL"},
    });
}

TEST_F(TextFunctions, PadFillsOrCutsToTheWidth) {
    // The pad text is repeated and then cut, so 'xyz' fills 5 places as xyzxy. Text longer than
    // the width is cut from its right end for both LPAD and RPAD. A width of 0 gives empty text
    // and therefore NULL. A NULL pad gives NULL, and numbers are padded as their text.
    expectAll({
        {"ORA_LPAD('7', 3, '0')", "'007'"},
        {"ORA_LPAD('ab', 5)", "'   ab'"},
        {"ORA_LPAD('ab', 7, 'xyz')", "'xyzxyab'"},
        {"ORA_LPAD('abcdef', 3)", "'abc'"},
        {"ORA_RPAD('ab', 5, '.')", "'ab...'"},
        {"ORA_RPAD('abcdef', 2)", "'ab'"},
        {"ORA_RPAD('č', 3, 'ž')", "'čžž'"},
        {"ORA_LPAD(5, 3, 0)", "'005'"},
        {"ORA_LPAD('ab', 0)", "NULL"},
        {"ORA_LPAD('ab', 3, NULL)", "NULL"},
        {"ORA_RPAD(NULL, 3)", "NULL"},
    });
}

TEST_F(TextFunctions, TrimFamilyRemovesSetsFromTheChosenEnds) {
    // The default set is a blank, and any character of the set is removed, in any order ('xy'
    // strips xyx). Removing everything gives NULL. The mode word of TRIM_FULL ignores case, and a
    // NULL trim character there falls back to a blank. A trim set longer than one character gives
    // ORA-30001.
    expectAll({
        {"ORA_LTRIM('  ab  ')", "'ab  '"},
        {"ORA_RTRIM('  ab  ')", "'  ab'"},
        {"ORA_TRIM('  ab  ')", "'ab'"},
        {"ORA_LTRIM('xyxabx', 'xy')", "'abx'"},
        {"ORA_RTRIM('abc,;,', ',;')", "'abc'"},
        {"ORA_RTRIM('   ')", "NULL"},
        {"ORA_RTRIM('ab', NULL)", "NULL"},
        {"ORA_TRIM_FULL('LEADING', '0', '00100')", "'100'"},
        {"ORA_TRIM_FULL('leading', '0', '00100')", "'100'"},
        {"ORA_TRIM_FULL('TRAILING', '0', '00100')", "'001'"},
        {"ORA_TRIM_FULL('BOTH', '0', '00100')", "'1'"},
        {"ORA_TRIM_FULL('BOTH', 'x', 'xxx')", "NULL"},
        {"ORA_TRIM_FULL('LEADING', NULL, '  ab  ')", "'ab  '"},
        {"ORA_TRIM_FULL('BOTH', 'x', NULL)", "NULL"},
        {"ORA_TRIM_FULL('BOTH', 'ab', 'abc')", "ORA-30001"},
    });
}

TEST_F(TextFunctions, ReplaceAndTranslateSubstituteText) {
    // A missing or NULL replacement deletes the search text, and a NULL search text leaves the
    // input unchanged. TRANSLATE maps characters by position, and a source character with no
    // counterpart is removed ('_' in 'a-b_c'). A NULL target gives NULL.
    expectAll({
        {"ORA_REPLACE('a.b.c', '.', '::')", "'a::b::c'"},
        {"ORA_REPLACE('a.b.c', '.')", "'abc'"},
        {"ORA_REPLACE('a.b.c', '.', NULL)", "'abc'"},
        {"ORA_REPLACE('a.b.c', NULL, 'x')", "'a.b.c'"},
        {"ORA_REPLACE('...', '.')", "NULL"},
        {"ORA_REPLACE(NULL, 'a', 'b')", "NULL"},
        {"ORA_TRANSLATE('čevapčiči', 'čš', 'cs')", "'cevapcici'"},
        {"ORA_TRANSLATE('a-b_c', '-_', '-')", "'a-bc'"},
        {"ORA_TRANSLATE('abc', 'abc', NULL)", "NULL"},
    });
}

TEST_F(TextFunctions, ChrAndAsciiUseTheUtf8Encoding) {
    // The code is the character's UTF-8 bytes read as one number: 'č' is the bytes 0xC4 0x8D, and
    // 0xC48D is 50317. Only the first character counts, so 'ABC' gives 65.
    expectAll({
        {"ORA_CHR(65)", "'A'"},
        {"ORA_CHR(39)", "'''"},
        {"ORA_ASCII('A')", "65"},
        {"ORA_ASCII('ABC')", "65"},
        {"ORA_ASCII('č')", "50317"},
        {"ORA_CHR(50317)", "'č'"},
        {"ORA_CHR(NULL)", "NULL"},
        {"ORA_ASCII(NULL)", "NULL"},
        {"ORA_LENGTH(ORA_CONCAT(ORA_CHR(13), ORA_CHR(10)))", "2"},
    });
}

} // namespace engine::builtins::testing
