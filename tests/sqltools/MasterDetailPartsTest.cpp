// Tests of the master-detail browser's plain parts: the variable scanner, the column clicks, the ".mdq" file and the master link.
#include "../platform/QtPrinters.h"
#include "../shell/TfmMainFixture.h"

#include "sqltools/MasterDetailQueries.h"
#include "sqltools/MasterLink.h"
#include "sqltools/MasterVariableScanner.h"
#include "sqltools/MdqFile.h"
#include "sqltools/SelectListEditor.h"

#include "access/Query.h"

#include <gtest/gtest.h>

using sqltools::MasterVariableScanner;
using sqltools::MdqFile;
using sqltools::MdqLevel;
using sqltools::MdqLevels;
using Outcome = sqltools::MasterVariableScanner::Outcome;

namespace {

TEST(MasterVariableScanner, NamesKindsAndRefusals) {
    struct Case {
        QString query;
        Outcome outcome;
        QStringList names;
    };
    // Names are upper-cased and listed once each, so :Sa and :sA give only SA. A name ends at a
    // character such as "+" or a line end. The text "HH24:MI" inside a quoted literal is still
    // read as a variable, and its letter M is refused. A bare ":" is also refused. A fourth
    // distinct name gives TooMany.
    const QList<Case> cases{
        {"select * from plom.t where name like :Sname", Outcome::Ok, {"SNAME"}},
        {"where a like :Sa or b like :sA", Outcome::Ok, {"SA"}},
        {"where to_char(d,'HH24:MI') = :S1", Outcome::WrongLetter, {}},
        {"where id = :I1", Outcome::Ok, {"I1"}},
        {"where a in (:S1,:S2)", Outcome::Ok, {"S1", "S2"}},
        {"where a = :Send\r\nand b = :I_2+1", Outcome::Ok, {"SEND", "I_2"}},
        {"where a=:S1 and b=:S2 and c=:S3 and d=:S1", Outcome::Ok, {"S1", "S2", "S3"}},
        {"where a=:S1 and b=:S2 and c=:S3 and d=:I4", Outcome::TooMany, {}},
        {"where a = :", Outcome::WrongLetter, {}},
    };
    for (const Case& c : cases) {
        const MasterVariableScanner::Result result = MasterVariableScanner::scan(c.query);
        EXPECT_EQ(result.outcome, c.outcome) << c.query.toStdString();
        // The names are only compared when the scan succeeded.
        if (c.outcome == Outcome::Ok) {
            EXPECT_EQ(result.names, c.names) << c.query.toStdString();
        }
    }
}

TEST(SelectListEditor, AClickAddsOrRemovesAWholeName) {
    // Each case is the list, the clicked column and the expected list. "*" is replaced by the
    // first name, and removing the last name brings "*" back. Matching ignores case and spaces,
    // and PID does not match ID.
    const QList<QStringList> cases{
        {"*", "ID", "ID"},          {"PID", "ID", "PID,ID"},    {"PID,ID", "ID", "PID"},
        {"ID,PID", "ID", "PID"},    {"A, id ,B", "ID", "A,B"},  {"ID", "ID", "*"},
        {"", "NAME", "NAME"},
    };
    for (const QStringList& c : cases)
        EXPECT_EQ(sqltools::SelectListEditor::toggle(c[0], c[1]), c[2]) << c.join(u'|').toStdString();
}

// A plain dictionary name stays as it is; one that needs quotes gets them, so that the query names
// exactly the chosen table.
TEST(MasterQuery, DictionaryNamesAreWrittenAsTheyMustBeRead) {
    EXPECT_EQ(sqltools::queries::masterQuery("PLOM", "ARTIKLI", {}), (QStringList{"SELECT", "*", "FROM PLOM.ARTIKLI"}));
    EXPECT_EQ(sqltools::queries::masterQuery("PLOM", "Mixed Case", "WHERE ID=:ID"),
              (QStringList{"SELECT", "*", "FROM PLOM.\"Mixed Case\"", "WHERE ID=:ID"}));
    // A quote inside an owner name is doubled, and the whole name is put in quotes.
    EXPECT_EQ(sqltools::queries::masterQuery("Odd\"Owner", "T", {}), (QStringList{"SELECT", "*", "FROM \"Odd\"\"Owner\".T"}));
}

TEST(MdqFile, ALevelOneFileIsWrittenByteForByteAndReadBack) {
    MdqLevels levels;
    levels[0] = MdqLevel{"PLOM", "", "MD_M", "select *\r\nfrom md_m\r\n"};
    // A file always has three sections, each closed by "#", with CRLF line ends. An undefined
    // level is written as four empty lines before its "#".
    const QByteArray bytes = MdqFile::format(levels);
    EXPECT_EQ(bytes, QByteArray("PLOM\r\n\r\nMD_M\r\nselect *\r\nfrom md_m\r\n#\r\n"
                                "\r\n\r\n\r\n\r\n#\r\n"
                                "\r\n\r\n\r\n\r\n#\r\n"));
    const MdqLevels read = MdqFile::parse(bytes);
    EXPECT_EQ(read[0], levels[0]);
    EXPECT_TRUE(read[1].owner.isEmpty());
    EXPECT_TRUE(read[2].owner.isEmpty());
    // Parsing and then formatting again reproduces the same bytes exactly.
    EXPECT_EQ(MdqFile::format(read), bytes) << "a read file is written back unchanged";
}

TEST(MdqFile, ThreeLevelsRoundTripAndShortOrOldFilesAreRead) {
    MdqLevels levels;
    levels[0] = MdqLevel{"PLOM", "", "MD_M", "select * from md_m where name like :Sime\r\n"};
    levels[1] = MdqLevel{"PLOM", "MD_M", "MD_D", "SELECT\r\n*\r\nFROM PLOM.MD_D\r\nWHERE A=:A and B=:B\r\n"};
    levels[2] = MdqLevel{"PLOM", "MD_D", "MD_E", "select * from md_e where id=:ID -- čšž\r\n"};
    // Three full levels, one of them with non-ASCII text, survive a format and parse round trip
    // without change.
    EXPECT_EQ(MdqFile::parse(MdqFile::format(levels)), levels);

    // LF line ends, and a file that stops inside its second section: that level and the third stay undefined.
    const MdqLevels shortFile = MdqFile::parse("PLOM\n\nMD_M\nselect 1 from dual\n#\nPLOM\nMD_M\n");
    EXPECT_EQ(shortFile[0], (MdqLevel{"PLOM", "", "MD_M", "select 1 from dual\r\n"}));
    EXPECT_EQ(shortFile[1], MdqLevel{});
    EXPECT_EQ(shortFile[2], MdqLevel{});

    // Not UTF-8: the Windows code page.
    const MdqLevels old = MdqFile::parse(QByteArray("PLOM\r\n\r\nT\r\nselect '\xe8' from dual\r\n#\r\n"));
    EXPECT_EQ(old[0].query, QString::fromUtf8("select 'č' from dual\r\n"));
}

// Each test runs on a main window logged on as PLOM.
class MasterLinkTest : public TfmMainFixture {
protected:
    void SetUp() override {
        TfmMainFixture::SetUp();
        hooks();
        createMain();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    }
};

TEST_F(MasterLinkTest, ATwoColumnKeyGivesTwoVariablesAndBothConditions) {
    dbaccess::Query create(main->osOracle);
    // A primary key over two columns, in the order mdk_a then mdk_b.
    create.setSqlText("create table md_k (mdk_a integer, mdk_b varchar2(5), c number, constraint md_k_pk primary key (mdk_a, mdk_b))");
    create.execute();
    const std::optional<sqltools::MasterLink> link = sqltools::MasterLink::read(main->osOracle, "PLOM", "MD_K");
    ASSERT_TRUE(link);
    // The key columns are joined by ";" in key order. Each column becomes a condition bound to a
    // variable with the same name, and the conditions are joined by " and ".
    EXPECT_EQ(link->masterFields(), "MDK_A;MDK_B");
    EXPECT_EQ(link->wherePogoj(), "WHERE MDK_A=:MDK_A and MDK_B=:MDK_B");
    EXPECT_EQ(sqltools::MasterLink::tablesWithColumn(main->osOracle, "PLOM", "MDK_B"), QStringList{"MD_K"});
    create.setSqlText("create table md_nokey (a number)");
    create.execute();
    // A table with no primary key gives no master link.
    EXPECT_FALSE(sqltools::MasterLink::read(main->osOracle, "PLOM", "MD_NOKEY"));
}

} // namespace
