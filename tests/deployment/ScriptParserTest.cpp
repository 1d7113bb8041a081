// The script file format: statement ends, comments, trimming, the 5-character rule, declarations, substitution and condition ranges.
#include "deployment/ScriptParser.h"

#include "platform/TextFile.h"
#include "workspace/TextRules.h"

#include <gtest/gtest.h>

#include <QMap>

using deployment::ScriptParser;

namespace {

// Splits only on '\n', so a trailing newline leaves one empty last line and any '\r' stays on its
// line; the "BlanksAroundTheEndLineAreAllowed" case relies on this, since its end line arrives as
// " \t/  \r".
QStringList lines(const char* text) {
    return QString::fromUtf8(text).split(u'\n');
}

// Conditions answer by their text: one that mentions "yes" is true.
std::vector<QString> storedTexts(const QStringList& script, QStringList* conditionsRun = nullptr,
                                 ScriptParser::InstallationNames names = {}) {
    // The condition callback records each condition's trimmed text and answers true only when that
    // text contains "yes". Tests choose a verdict by writing 'yes' or 'no' in the select.
    ScriptParser parser(
        [conditionsRun](const QString& condition) {
            if (conditionsRun)
                *conditionsRun << ScriptParser::trimmed(condition);
            return condition.contains(QStringLiteral("yes"));
        },
        std::move(names));
    // Only each stored statement's text is compared; its source lines are checked separately in
    // KeepsTheSourceLinesOfEachStatement.
    std::vector<QString> texts;
    for (const auto& statement : parser.storedStatements(script))
        texts.push_back(statement.text);
    return texts;
}

// Shared by the format and condition suites; `name` becomes the gtest parameter name, so it must
// stay unique and use only letters, digits and underscores.
struct FormatCase {
    const char* name;
    const char* script;
    std::vector<QString> stored;
};

class ScriptFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ScriptFormat, StoresTheStatementsTheFileDefines) {
    EXPECT_EQ(storedTexts(lines(GetParam().script)), GetParam().stored) << GetParam().name;
}

// The expected texts show stored statements joined with "\r\n" whatever the input used. A
// statement is stored only when an end line "/" follows it. Column-one "--" lines are dropped,
// while indented ones are kept. After trimming, "null;" (5 characters) and "x" are dropped, but
// "commit" (6) is stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFormat,
    ::testing::Values(
        FormatCase{"LastStatementWithoutEndLineIsNotStored", "create table a (x number)\n/\ncreate table b (x number)\n",
                   {"create table a (x number)"}},
        FormatCase{"BlockCommentLineStaysInItsBlock", "begin\n/* comment */\ninsert into t values (1);\nend;\n/",
                   {"begin\r\n/* comment */\r\ninsert into t values (1);\r\nend;"}},
        FormatCase{"DivisionAtALinesStartStaysInItsStatement", "update t set x=1\n  / 2\n/", {"update t set x=1\r\n  / 2"}},
        FormatCase{"IndentedCommentStaysColumnOneCommentIsDropped",
                   "-- header\nupdate t\n  -- why\n   set x=1\n/", {"update t\r\n  -- why\r\n   set x=1"}},
        FormatCase{"FiveCharactersAreDroppedSixAreStored", "null;\n/\ncommit\n/\n x \n/", {"commit"}},
        FormatCase{"TrimsBlankLinesTabsAndControlCharacters", "\n\t\n  delete from t\t\x01\n\n/", {"delete from t"}},
        FormatCase{"BlanksAroundTheEndLineAreAllowed", "delete from t\n \t/  \r\n", {"delete from t"}},
        FormatCase{"EmptyStatementsBetweenEndLinesStoreNothing", "/\n/\ndelete from t\n/\n/", {"delete from t"}},
        FormatCase{"ExecutionDirectivesAreStoredAsWritten",
                   "#PL/SQL# C:\\SQL\\PCK.SQL\n/\n#ENABLE# PLOM.T\n/\n#DISABLE# T\n/\n#enable# lower\n/",
                   {"#PL/SQL# C:\\SQL\\PCK.SQL", "#ENABLE# PLOM.T", "#DISABLE# T", "#enable# lower"}}),
    [](const auto& info) { return std::string(info.param.name); });

class ConditionRanges : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ConditionRanges, StoreWhatTheirVerdictLetsThrough) {
    EXPECT_EQ(storedTexts(lines(GetParam().script)), GetParam().stored) << GetParam().name;
}

// The count covers the conditional statement itself plus count-1 following ones. With "#IF2" and
// 'no', "delete from a" and "delete from b" are dropped and "c" is stored. "#IF 2" counts as one,
// so only "a" is dropped. Without "#ENDIF" the whole block is not stored, but the next one still
// is.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionRanges,
    ::testing::Values(
        FormatCase{"TrueConditionStoresItsStatement", "#IF\nselect 'yes' from dual\n#ENDIF\ndelete from a\n/", {"delete from a"}},
        FormatCase{"FalseConditionDropsItsStatement", "#IF\nselect 'no' from dual\n#ENDIF\ndelete from a\n/\ndelete from b\n/",
                   {"delete from b"}},
        FormatCase{"IfNotNegates", "#ifnot\nselect 'no' from dual\n#endif\ndelete from a\n/", {"delete from a"}},
        FormatCase{"CountZeroStoresWhateverTheVerdict", "#IF0\nselect 'no' from dual\n#ENDIF\ndelete from a\n/", {"delete from a"}},
        FormatCase{"BlankBeforeTheDigitMeansCountOne",
                   "#IF 2\nselect 'no' from dual\n#ENDIF\ndelete from a\n/\ndelete from b\n/", {"delete from b"}},
        FormatCase{"CountTwoCoversTheNextStatement",
                   "#IF2\nselect 'no' from dual\n#ENDIF\ndelete from a\n/\ndelete from b\n/\ndelete from c\n/", {"delete from c"}},
        FormatCase{"NewConditionInsideARangeReplacesIt",
                   "#IF3\nselect 'no' from dual\n#ENDIF\ndelete from a\n/\n#IF1\nselect 'yes' from dual\n#ENDIF\ndelete from b\n/\n"
                   "delete from c\n/",
                   {"delete from b", "delete from c"}},
        FormatCase{"DeclarationCountsInARangeWithoutChangingIt",
                   "#IF2\nselect 'no' from dual\n#ENDIF\ndelete from a\n/\n#DECLARE VAR_X \"1\"\n/\ndelete from b\n/",
                   {"delete from b"}},
        FormatCase{"MissingEndIfStoresNothing", "#IF\nselect 'yes' from dual\ndelete from a\n/\ndelete from b\n/",
                   {"delete from b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Even with count zero, where the verdict changes nothing, the callback runs exactly once, with
// the trimmed condition.
TEST(ScriptParser, ConditionRunsOnceEvenWhenItsVerdictDoesNotMatter) {
    QStringList run;
    storedTexts(lines("#IF0\nselect 'no' from dual\n#ENDIF\ndelete from a\n/"), &run);
    EXPECT_EQ(run, QStringList{QStringLiteral("select 'no' from dual")});
}

// `conditional` splits one statement into negate flag, count, condition and trimmed rest. The
// condition keeps its own blanks and line breaks. Text after "#IF" that is not a digit belongs to
// the condition with count 1, except that "abc" in "#IFabc" does not appear in it.
TEST(ScriptParser, ConditionalPartsFollowTheCountRule) {
    struct Case {
        const char* statement;
        bool negate;
        int count;
        const char* condition;
        const char* rest;
    };
    for (const Case& c : {Case{"#IF3\r\nselect 1\r\n#ENDIF\r\ndelete t", false, 3, "\r\nselect 1\r\n", "delete t"},
                          Case{"#IFNOT\r\nq\r\n#endif\r\n  delete t  ", true, 1, "\r\nq\r\n", "delete t"},
                          Case{"#IF x\r\nq\r\n#ENDIF\r\ndelete t", false, 1, " x\r\nq\r\n", "delete t"},
                          Case{"#IFabc q #ENDIF\r\ndelete t", false, 1, " q ", "delete t"}}) {
        const auto parts = ScriptParser::conditional(QString::fromUtf8(c.statement));
        // `complete` is set only when "#ENDIF" was found. Upper- and lower-case "#endif" both
        // count, as the second case shows.
        ASSERT_TRUE(parts && parts->complete) << c.statement;
        EXPECT_EQ(parts->negate, c.negate) << c.statement;
        EXPECT_EQ(parts->count, c.count) << c.statement;
        EXPECT_EQ(parts->condition, QString::fromUtf8(c.condition)) << c.statement;
        EXPECT_EQ(parts->statement, QString::fromUtf8(c.rest)) << c.statement;
    }
}

struct SubstitutionCase {
    const char* name;
    const char* script;
    std::vector<QString> stored;
};

class Substitution : public ::testing::TestWithParam<SubstitutionCase> {};

TEST_P(Substitution, ReplacesDeclaredVariables) {
    std::vector<QString> expected = GetParam().stored;
    EXPECT_EQ(storedTexts(lines(GetParam().script)), expected) << GetParam().name;
}

// References are written ":NAME:". A reference is replaced when it matches the declared spelling:
// ":var_a:" is replaced after "#declare var_a" but kept after "#DECLARE VAR_A". Without quotes the
// value is the rest of the line, and an unclosed quote runs to the line end. A value that contains
// its own reference is inserted once and not expanded again. Declarations store no statement.
INSTANTIATE_TEST_SUITE_P(
    Cases, Substitution,
    ::testing::Values(
        SubstitutionCase{"UpperCaseReference", "#DECLARE VAR_OWN \"PLOM\"\n/\ngrant select on :VAR_OWN:.t to x\n/",
                         {"grant select on PLOM.t to x"}},
        SubstitutionCase{"LowerCaseReferenceBesideAnUpperCaseOne",
                         "#declare var_a \"A1\"\n/\n#DECLARE VAR_B \"B1\"\n/\nupdate t set a=':var_a:', b=':VAR_B:'\n/",
                         {"update t set a='A1', b='B1'"}},
        SubstitutionCase{"LowerCaseOnlyIsKept", "#DECLARE VAR_A \"A1\"\n/\nupdate t set a=':var_a:'\n/", {"update t set a=':var_a:'"}},
        SubstitutionCase{"ValueWithoutQuotesIsTheRest", "#DECLARE VAR_A A1 B1\n/\nupdate t set a=':VAR_A:'\n/",
                         {"update t set a='A1 B1'"}},
        SubstitutionCase{"UnclosedQuoteRunsToTheEnd", "#DECLARE VAR_A \"A1\n/\nupdate t set a=':VAR_A:'\n/",
                         {"update t set a='A1'"}},
        SubstitutionCase{"SelfReferenceIsReplacedOnce", "#DECLARE VAR_A \"x:VAR_A:y\"\n/\nupdate t set a=':VAR_A:'\n/",
                         {"update t set a='x:VAR_A:y'"}},
        SubstitutionCase{"UndeclaredReferenceIsKept", "#IF0\nselect 1 from dual\n#ENDIF\nupdate t set a=':VAR_A:'\n/",
                         {"update t set a=':VAR_A:'"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Twenty-five declarations precede the use, and both the first (VAR_1) and the last (VAR_25)
// resolve. This checks that the parser has no fixed limit near twenty.
TEST(ScriptParser, TakesMoreThanTwentyDeclarations) {
    QString script;
    for (int i = 1; i <= 25; ++i)
        script += QStringLiteral("#DECLARE VAR_%1 \"v%1\"\n/\n").arg(i);
    script += QStringLiteral("update t set a=':VAR_25:', b=':VAR_1:'\n/");
    EXPECT_EQ(storedTexts(script.split(u'\n')), std::vector<QString>{QStringLiteral("update t set a='v25', b='v1'")});
}

TEST(ScriptParser, InstallationNamesAreSubstitutedBeforeTrimming) {
    // The names function is applied to the raw statement, leading blanks included. The result must
    // then start with "insert into", so trimming happens after substitution.
    const auto stored = storedTexts(lines("  insert into plom.t select * from direru.u\n/"), nullptr, [](const QString& text) {
        return workspace::zamenjave(text, QStringLiteral("SKRIPTA"), QStringLiteral("PLOM2"), QStringLiteral("DIRERU2"));
    });
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0].startsWith(QStringLiteral("insert into"))) << stored[0].toStdString();
    EXPECT_TRUE(stored[0].contains(QStringLiteral("PLOM2.t"), Qt::CaseInsensitive)) << stored[0].toStdString();
    EXPECT_TRUE(stored[0].contains(QStringLiteral("DIRERU2.u"), Qt::CaseInsensitive)) << stored[0].toStdString();
}

// The sink returns whether to continue. The first call sees 1 and returns true; the second sees 2
// and returns false, so the third statement is never delivered.
TEST(ScriptParser, SinkCanStopTheParse) {
    ScriptParser parser([](const QString&) { return true; });
    int seen = 0;
    parser.parse(lines("delete from a\n/\ndelete from b\n/\ndelete from c\n/"), [&seen](const auto&) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
}

TEST(ScriptParser, KeepsTheSourceLinesOfEachStatement) {
    ScriptParser parser([](const QString&) { return true; });
    // The column-one comment and the "/" end line are not part of sourceLines, and the kept lines
    // are not trimmed.
    const auto stored = parser.storedStatements(lines("-- c\ndelete\n  from a  \n/"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].sourceLines, (QStringList{QStringLiteral("delete"), QStringLiteral("  from a  ")}));
}

struct FileCase {
    const char* name;
    QByteArray bytes;
    QString stored;
};

class ScriptFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(ScriptFiles, ReadInAnyEncodingAndLineEnd) {
    // decode turns raw bytes into lines, detecting the encoding and the line-end style before the
    // parser sees them.
    const auto content = platform::TextFile::decode(GetParam().bytes);
    EXPECT_EQ(storedTexts(content.lines), std::vector<QString>{GetParam().stored}) << GetParam().name;
}

// Writes the little-endian byte order mark FF FE, then each UTF-16 code unit low byte first. This
// is enough for the single-unit characters the test uses.
QByteArray utf16le(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// CR, LF and CRLF input all yield the same "\r\n"-joined text. With a byte order mark the text is
// read as UTF-8 or UTF-16; without one, the expected "čšž" shows the bytes taken in a single-byte
// code page.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFiles,
    ::testing::Values(
        FileCase{"CrLf", "update t\r\nset a=1\r\n/\r\n", QStringLiteral("update t\r\nset a=1")},
        FileCase{"LfOnly", "update t\nset a=1\n/\n", QStringLiteral("update t\r\nset a=1")},
        FileCase{"CrOnly", "update t\rset a=1\r/\r", QStringLiteral("update t\r\nset a=1")},
        FileCase{"Windows1250WithoutMark", "update t set a='\xE8\x9A\x9E'\r\n/\r\n", QStringLiteral("update t set a='čšž'")},
        FileCase{"Utf8WithMark", "\xEF\xBB\xBFupdate t set a='\xC4\x8D'\n/\n", QStringLiteral("update t set a='č'")},
        FileCase{"Utf16WithMark", utf16le(QStringLiteral("update t set a='č'\r\n/\r\n")), QStringLiteral("update t set a='č'")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
