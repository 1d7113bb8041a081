// The generator's rules without a window: edit-file lines, the owner list, the filters over query rows and the lists' sizes.
#include "maintenance/ReplaceProcedure.h"

#include <gtest/gtest.h>

namespace {

using maintenance::ColumnRow;
using maintenance::ReplaceEntry;
using maintenance::ReplaceKey;
using maintenance::ReplaceProcedure;

// A parsed line is shown as its sign followed by the owner, table and column in brackets.
// "skipped" means the line was not taken.
QString shown(const std::optional<maintenance::RplLine>& line) {
    if (!line)
        return QStringLiteral("skipped");
    return QString(line->sign) + u'[' + line->entry.owner + QStringLiteral("][") + line->entry.table + QStringLiteral("][")
        + line->entry.column + u']';
}

// The first character is kept as the sign, whatever it is. Owner and table are the next two words
// split at blanks, and the trimmed rest is the column. Only 100 characters after the sign are
// read, so "PLOM T " (7 characters) leaves 93 for the column.
TEST(ReplaceProcedureTest, EditFileLines) {
    struct Case {
        const char* what;
        QString line;
        QString parsed;
    } cases[] = {
        {"added", QStringLiteral("+PLOM ARTIKLI SIFRA"), QStringLiteral("+[PLOM][ARTIKLI][SIFRA]")},
        {"excluded", QStringLiteral("-DIRERU RACUNI SIFRA"), QStringLiteral("-[DIRERU][RACUNI][SIFRA]")},
        {"another sign adds", QStringLiteral("*PLOM T C"), QStringLiteral("*[PLOM][T][C]")},
        {"blanks between and after", QStringLiteral("+PLOM    T   C  "), QStringLiteral("+[PLOM][T][C]")},
        {"the column keeps inner blanks", QStringLiteral("+PLOM T A B"), QStringLiteral("+[PLOM][T][A B]")},
        {"a blank after the sign leaves no owner", QStringLiteral("+ PLOM T C"), QStringLiteral("skipped")},
        {"only 100 characters after the sign count", QStringLiteral("+PLOM T ") + QString(100, u'C'),
         QStringLiteral("+[PLOM][T][") + QString(93, u'C') + u']'},
        {"without blanks", QStringLiteral("+PLOM"), QStringLiteral("skipped")},
        {"two parts", QStringLiteral("+PLOM T"), QStringLiteral("skipped")},
        {"empty", QString(), QStringLiteral("skipped")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown(ReplaceProcedure::parseRplLine(c.line)), c.parsed);
    }
}

TEST(ReplaceProcedureTest, OwnersAreListedByTheirWholeNames) {
    // The given owner comes first, followed by the extra names split at commas, trimmed, and with
    // empty ones dropped. Commas wrap the whole list so that a name is matched only whole, for
    // example ",LOM," is not found inside ",PLOM,".
    EXPECT_EQ(ReplaceProcedure::ownerList(QStringLiteral("PLOM"), QStringLiteral(" DIRERU ,, FZAS2")), QStringLiteral(",PLOM,DIRERU,FZAS2,"));
    EXPECT_EQ(ReplaceProcedure::ownerList(QStringLiteral("PLOM"), QString()), QStringLiteral(",PLOM,"));
}

// Of the 600 query rows, the "-" line drops T7 and the "+" line for T5 adds no second copy, while
// DIRERU X, found in no row, is added last.
TEST(ReplaceProcedureTest, TheListsTakeEveryColumnAndEachOnce) {
    ReplaceProcedure lists;
    const ReplaceKey key{QStringLiteral("PLOM"), QStringLiteral("KLJUCI"), QStringLiteral("NUMBER"), QStringLiteral("22")};
    std::vector<ColumnRow> rows;
    for (int i = 0; i < 600; ++i)
        rows.push_back({{QStringLiteral("PLOM"), QStringLiteral("T%1").arg(i), QStringLiteral("KOD")}, QStringLiteral("NUMBER"), QStringLiteral("22")});
    lists.readEditFile({QStringLiteral("+PLOM T5 KOD"), QStringLiteral("+DIRERU X KOD"), QStringLiteral("-PLOM T7 KOD")});
    lists.refresh(rows, key);
    EXPECT_EQ(lists.listed().size(), 600u) << "599 from the query less the excluded one, and the one added from elsewhere";
    EXPECT_EQ(lists.listed().back().owner, QStringLiteral("DIRERU"));

    const std::vector<QString> similar = lists.similar(
        {{{QStringLiteral("PLOM"), QStringLiteral("T5"), QStringLiteral("KOD")}, QStringLiteral("NUMBER"), QStringLiteral("22")},
         {{QStringLiteral("PLOM"), QStringLiteral("NEW"), QStringLiteral("KOD")}, QStringLiteral("NUMBER"), QStringLiteral("22")},
         {{QStringLiteral("PLOM"), QStringLiteral("NEW"), QStringLiteral("KOD")}, QStringLiteral("NUMBER"), QStringLiteral("22")},
         {{QStringLiteral("PLOM"), QStringLiteral("SHOWN"), QStringLiteral("KOD")}, QStringLiteral("NUMBER"), QStringLiteral("22")}},
        key, {QStringLiteral("PLOM SHOWN KOD")});
    // similar() leaves out T5, which is already listed, and SHOWN, which is already shown. It
    // gives NEW once although NEW comes twice, written as "OWNER TABLE COLUMN".
    EXPECT_EQ(similar, std::vector<QString>{QStringLiteral("PLOM NEW KOD")});
}

} // namespace
