// The CHECK_TABLES command through the unattended run, with the real validation window: the close and the next server wait for it.
#include "DrivenRunFixture.h"
#include "../ui/UiTestSupport.h"

#include "access/Query.h"
#include "maintenance/TfmValiStru.h"
#include "maintenance/ValidationDriver.h"
#include "workspace/TypedName.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

using maintenance::TfmValiStru;

class CheckTablesRunTest : public DrivenRunTest {
protected:
    void SetUp() override {
        DrivenRunTest::SetUp();
        system = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
        // A small owner of its own keeps the analyses short.
        execute(QStringLiteral("create user chk identified by chk"));
        execute(QStringLiteral("create table chk.t1 (a number not null, constraint pk_t1 primary key (a))"));
        execute(QStringLiteral("insert into chk.t1 select level from dual connect by level <= 20"));
        execute(QStringLiteral("create table chk.t2 (a number)"));
    }

    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<TfmValiStru*>(window))
                delete window;
        system.reset();
        DrivenRunTest::TearDown();
    }

    void execute(const QString& sql) {
        dbaccess::Query query(*system);
        query.setSqlText(sql);
        query.execute();
        system->commit();
    }

    void run(const QByteArray& commands, bool withoutDisplay = false) {
        runCommands(QStringLiteral("CHECK_TABLES"), std::make_unique<maintenance::ValidationDriver>(), commands, withoutDisplay);
    }

    static std::vector<TfmValiStru*> validations() { return shownWindows<TfmValiStru>(); }

    bool runEnds() {
        return uitest::waitUntil([this] { return !main->unattendedRunInProgress(); }, 60000);
    }

    std::unique_ptr<dbaccess::Session> system;
};

// The run returns while the validation still runs, so these checks see the window as the driver
// filled it. `pAuto` is set, the run is still in progress, and the program does not close yet.
TEST_F(CheckTablesRunTest, ValidatesAndClosesOnlyAfterTheValidationEnded) {
    run("CONNECT system manager srv1\r\nCHECK_TABLES CHK NULL CASCADE\r\n");
    // The list has ended, but the validation runs on and holds the close.
    ASSERT_EQ(validations().size(), 1u);
    // NULL as the second word leaves `edTabFilter` empty, and CASCADE checks `cbCascade`.
    TfmValiStru& window = *validations().front();
    EXPECT_EQ(window.edUser->text(), QStringLiteral("CHK"));
    EXPECT_TRUE(window.edTabFilter->text().isEmpty());
    EXPECT_TRUE(window.cbCascade->isChecked());
    EXPECT_TRUE(window.pAuto);
    EXPECT_TRUE(main->unattendedRunInProgress());
    EXPECT_FALSE(closes());

    // Once the run ends, a clean analysis has closed its own window, so the program may close with
    // exit code 0.
    ASSERT_TRUE(runEnds());
    EXPECT_TRUE(validations().empty()) << "nothing found: the window closed itself";
    EXPECT_TRUE(closes());
    EXPECT_EQ(main->runExitCode(), 0);
}

// T1 is marked damaged from its 5th row. The run still ends, but the window stays open with the
// finding in `meNapake`, the program stays open, and the exit code becomes 1.
TEST_F(CheckTablesRunTest, ADamagedTableKeepsTheFindingsAndTheProgramOpen) {
    hooks().markCorrupt("CHK", "T1", 5);
    run("CONNECT system manager srv1\r\nCHECK_TABLES CHK\r\n");
    ASSERT_TRUE(runEnds());
    const auto windows = validations();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front()->meNapake->toPlainText(), QStringLiteral("CHK.T1: ORA-01498: block check failure - see trace file"));
    EXPECT_FALSE(closes());
    EXPECT_EQ(main->runExitCode(), 1);
}

// Without a display, the finding goes to the report, prefixed with its command line. The window
// then closes by itself, though later than the end of the run, hence the wait.
TEST_F(CheckTablesRunTest, WithoutADisplayTheFindingsAreReportedAndTheProgramEnds) {
    hooks().markCorrupt("CHK", "T1", 5);
    run("CONNECT system manager srv1\r\nCHECK_TABLES CHK NULL CASCADE\r\n", true);
    ASSERT_TRUE(runEnds());
    EXPECT_EQ(report, QStringList{QStringLiteral("CHECK_TABLES CHK NULL CASCADE: CHK.T1: ORA-01498: block check failure - see trace file")});
    EXPECT_TRUE(uitest::waitUntil([] { return validations().empty(); }));
    EXPECT_TRUE(closes());
    EXPECT_EQ(main->runExitCode(), 1);
}

// Tables named with blanks, a quote, SQL words and mixed case are each analysed as themselves:
// none of them reaches another table, and none is missed.
TEST_F(CheckTablesRunTest, TablesWithCraftedNamesAreValidatedAsThemselves) {
    // Computing statistics first records T1's `num_rows` as 20, so the final query can prove that
    // no analysis of a crafted name touched T1.
    execute(QStringLiteral("analyze table chk.t1 compute statistics"));
    execute(QStringLiteral("create table chk.\"T1 DELETE STATISTICS --\" (a number)"));
    execute(QStringLiteral("create table chk.\"Zz mixed\" (a number)"));
    execute(QStringLiteral("create table chk.\"O'Brien select\" (a number)"));
    execute(QStringLiteral("insert into chk.\"Zz mixed\" select level from dual connect by level <= 20"));
    execute(QStringLiteral("insert into chk.\"T1 DELETE STATISTICS --\" select level from dual connect by level <= 20"));
    // Only the crafted table is damaged, so exactly one report line is expected, and it names that
    // table in full.
    hooks().markCorrupt("CHK", "T1 DELETE STATISTICS --", 5);
    run("CONNECT system manager srv1\r\nCHECK_TABLES CHK NULL\r\n", true);
    ASSERT_TRUE(runEnds());
    EXPECT_EQ(report, QStringList{QStringLiteral(
                          "CHECK_TABLES CHK NULL: CHK.T1 DELETE STATISTICS --: ORA-01498: block check failure - see trace file")});
    EXPECT_EQ(main->runExitCode(), 1);

    // 20 is the row count inserted in SetUp; any statement that deleted T1's statistics would
    // leave this column empty.
    dbaccess::Query stats(*system);
    stats.setSqlText(QStringLiteral("select num_rows from all_tables where owner = 'CHK' and table_name = 'T1'"));
    stats.execute();
    EXPECT_EQ(stats.field(0).asString(), QStringLiteral("20")) << "T1's statistics are untouched";
}

// The quote in the owner is refused before any window opens. The report line is the command line
// followed by `typedNameRefusal` for "Owner", and the program still closes with exit code 1.
TEST_F(CheckTablesRunTest, AnOwnerWithAQuoteIsRefusedUnderItsCommandLine) {
    run("CONNECT system manager srv1\r\nCHECK_TABLES O'X\r\n", true);
    ASSERT_TRUE(runEnds());
    EXPECT_EQ(report, QStringList{QStringLiteral("CHECK_TABLES O'X: ") + workspace::typedNameRefusal(QStringLiteral("Owner"), false)});
    EXPECT_TRUE(closes());
    EXPECT_EQ(main->runExitCode(), 1);
}

// The OWNER line sets CHK, and NULL in the owner's place keeps it. T becomes the table filter, and
// with no CASCADE word the box stays unchecked.
TEST_F(CheckTablesRunTest, ANullOwnerKeepsTheCurrentOwner) {
    run("CONNECT system manager srv1\r\nOWNER CHK\r\nCHECK_TABLES NULL T\r\n");
    ASSERT_EQ(validations().size(), 1u);
    EXPECT_EQ(validations().front()->edUser->text(), QStringLiteral("CHK"));
    EXPECT_EQ(validations().front()->edTabFilter->text(), QStringLiteral("T"));
    EXPECT_FALSE(validations().front()->cbCascade->isChecked());
    ASSERT_TRUE(runEnds());
    EXPECT_TRUE(closes());
}

// `instance.txt` lists two servers, so the run logs on to SRV1, checks tables, and then logs on to
// SRV2.
TEST_F(CheckTablesRunTest, TheNextServersLogonWaitsForTheValidation) {
    writeProgramFile(QStringLiteral("instance.txt"), "SRV1\r\nSRV2\r\n");
    run("CONNECT system manager srv1\r\nCHECK_TABLES CHK\r\n");
    ASSERT_EQ(validations().size(), 1u);
    // The value stays -1 if `analysisEnded` never fires, and the comparison below then fails.
    int logonsWhenTheFirstEnded = -1;
    QObject::connect(validations().front(), &TfmValiStru::analysisEnded, validations().front(),
                     [this, &logonsWhenTheFirstEnded] { logonsWhenTheFirstEnded = logonsByTheUser; });
    // The count is taken after the first server's logon. When the validation ends it must still be
    // equal, and after the run it must be exactly one higher.
    const int logonsOfTheFirstServer = logonsByTheUser;
    ASSERT_TRUE(runEnds());
    EXPECT_EQ(logonsWhenTheFirstEnded, logonsOfTheFirstServer)
        << "the second server's logon came before the first validation ended";
    EXPECT_EQ(logonsByTheUser, logonsOfTheFirstServer + 1);
    EXPECT_EQ(main->connServer, QStringLiteral("SRV2"));
    EXPECT_TRUE(closes());
}

} // namespace
