// The one quoting of dictionary names and the one rule for typed names, as tables of cases.
#include "access/OracleName.h"

#include <gtest/gtest.h>

using namespace dbaccess;

namespace {

// quotedName must wrap both owner and name in double quotes whatever their case, spaces, quotes or
// punctuation, so that no part of a dictionary name can be read as SQL.
TEST(OracleName, DictionaryNamesAreQuotedWhole) {
    const struct {
        QString owner, name, expected;
    } cases[] = {
        {"PLOM", "ARTIKLI", R"("PLOM"."ARTIKLI")"},
        {"PLOM", "Zz mixed", R"("PLOM"."Zz mixed")"},
        {"PLOM", "ARTIKLI DELETE STATISTICS --", R"("PLOM"."ARTIKLI DELETE STATISTICS --")"},
        {"PLOM", "O'Brien", R"("PLOM"."O'Brien")"},
        // Oracle holds no double quote in a name; doubled, it can only fail, never reach another object.
        {"PLOM", R"(A"."B)", R"("PLOM"."A"".""B")"},
        {"Pl om", "x", R"("Pl om"."x")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quotedName(c.owner, c.name), c.expected) << c.name.toStdString();
    // The one-argument form quotes a single name, and a reserved word is quoted like any other.
    EXPECT_EQ(quotedName("SELECT"), R"("SELECT")");
}

// A typed text is either a name or not. A name gives its dictionary form: upper-cased when
// unquoted, kept as written inside quotes, with 128 characters allowed and 129 refused. It also
// gives the same statement text as quotedName of that form. A non-name gives empty statement text,
// so callers can test for emptiness instead of building bad SQL.
TEST(OracleName, TypedNamesFollowOneRule) {
    const struct {
        QString typed;
        bool name;
        QString dictionary;   // the dictionary's form when it is a name
    } cases[] = {
        {"PLOM", true, "PLOM"},
        {"plom", true, "PLOM"},
        {"Pl_o$m#1", true, "PL_O$M#1"},
        {R"("Zz mixed")", true, "Zz mixed"},
        {R"("ARTIKLI DELETE STATISTICS --")", true, "ARTIKLI DELETE STATISTICS --"},
        {R"("O'Brien")", true, "O'Brien"},
        {QString(128, u'A'), true, QString(128, u'A')},
        {"", false, {}},
        {R"("")", false, {}},
        {R"(")", false, {}},
        {"1ABC", false, {}},
        {"_ABC", false, {}},
        {"A B", false, {}},
        {"A'B", false, {}},
        {"A\"B", false, {}},
        {"A-B", false, {}},
        {"A;B", false, {}},
        {"A/**/B", false, {}},
        {"PLOM.ARTIKLI", false, {}},
        {R"("A"B")", false, {}},
        {R"("A""B")", false, {}},
        {R"("A)", false, {}},
        {QString(129, u'A'), false, {}},
        {QStringLiteral("\"A") + QChar(0) + QStringLiteral("\""), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(isOracleName(c.typed), c.name);
        if (c.name) {
            EXPECT_EQ(dictionaryName(c.typed), c.dictionary);
            EXPECT_EQ(typedNameInStatement(c.typed), quotedName(c.dictionary));
        } else {
            // Empty text is the only answer for a refused name, so a caller never gets a partial
            // or unquoted name to put into a statement.
            EXPECT_TRUE(typedNameInStatement(c.typed).isEmpty());
        }
    }
}

// A path is names joined by single dots, each part judged like a typed name. A dot inside quotes
// belongs to the name, while an empty part, a space or a stray quote makes the whole path fail.
TEST(OracleName, NamePathsAreNamesJoinedByDots) {
    const struct {
        QString typed;
        bool path;
    } cases[] = {
        {"TARVEL", true},
        {"TARVEL.WORLD", true},
        {R"(PLOM."Zz mixed")", true},
        {R"("A.B".C)", true},
        {"", false},
        {"A.", false},
        {".A", false},
        {"A..B", false},
        {"A.B C", false},
        {R"("A"B.C)", false},
        {"TARVEL'", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isOracleNamePath(c.typed), c.path) << c.typed.toStdString();
}

} // namespace
