// The REFRESH command through the unattended run, with the real refresh window: the next server
// waits for the refresh, the program's close for the window.
#include "DrivenRunFixture.h"
#include "../ui/UiTestSupport.h"

#include "access/Query.h"
#include "maintenance/RefreshDriver.h"
#include "maintenance/TfmRefresh.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using maintenance::TfmRefresh;

// The base is extended with a 30-row source table, an empty destination with the same key, and a
// refresh file under the mapped C drive.
class RefreshRunTest : public DrivenRunTest {
protected:
    void SetUp() override {
        DrivenRunTest::SetUp();
        auto plom = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        // "connect by level <= 30" makes the 30 rows that the window later reports as inserted.
        for (const QString& sql : {QStringLiteral("create table plom.rr_src (id number primary key, name varchar2(20))"),
                                   QStringLiteral("insert into plom.rr_src select level, 'n' || level from dual connect by level <= 30"),
                                   QStringLiteral("create table plom.rr_dst (id number primary key, name varchar2(20))")}) {
            dbaccess::Query query(*plom);
            query.setSqlText(sql);
            query.execute();
        }
        plom->commit();
        QDir().mkpath(drivePath(QStringLiteral("C/RFS")));
        QFile file(drivePath(QStringLiteral("C/RFS/RR.RFS")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The one block names only the owners and tables and is closed by "#"; its lines end in
        // CRLF.
        file.write("OWNERS=PLOM\r\nTABLES=RR_DST\r\nOWNERD=PLOM\r\nTABLED=RR_SRC\r\n#\r\n");
    }

    void TearDown() override {
        // Refresh windows that a test leaves shown are deleted before the base tears down.
        for (TfmRefresh* window : refreshWindows())
            delete window;
        DrivenRunTest::TearDown();
    }

    void run(const QByteArray& commands, bool withoutDisplay = false) {
        // withoutDisplay selects the run in which each refresh window ends with its own command.
        runCommands(QStringLiteral("REFRESH"), std::make_unique<maintenance::RefreshDriver>(), commands, withoutDisplay);
    }

    static std::vector<TfmRefresh*> refreshWindows() { return shownWindows<TfmRefresh>(); }
};

TEST_F(RefreshRunTest, TheNextServerWaitsForTheRefreshAndTheCloseForTheWindow) {
    writeProgramFile(QStringLiteral("instance.txt"), "SRV1\r\nSRV2\r\n");
    run("CONNECT plom plom srv1\r\nREFRESH C:\\RFS\\RR.RFS\r\n");
    ASSERT_EQ(refreshWindows().size(), 1u);
    TfmRefresh* first = refreshWindows().front();
    EXPECT_EQ(first->cbTableSource->currentText(), QStringLiteral("RR_SRC"));
    EXPECT_EQ(first->cbTableDest->currentText(), QStringLiteral("RR_DST"));
    // The logon count is kept here to show later that the refresh made no logon of its own and
    // that the second server logged on exactly once.
    const int logonsOfTheFirstServer = logonsByTheUser;
    EXPECT_EQ(main->connServer, QStringLiteral("SRV1")) << "the second server came before the refresh";
    EXPECT_TRUE(main->unattendedRunInProgress());

    // The refresh runs on the first server's sessions; the second server's logoff waits for it.
    int logonsWhenTheRefreshEnded = -1;
    // The count is recorded at the moment the window reports its run as finished, which comes
    // before the second server's logon.
    QObject::connect(first, &TfmRefresh::runFinished, first,
                     [this, &logonsWhenTheRefreshEnded] { logonsWhenTheRefreshEnded = logonsByTheUser; });
    first->btRefreshClick();
    // The second window appears only once the run has gone on to the second server's REFRESH.
    ASSERT_TRUE(uitest::waitUntil([] { return refreshWindows().size() == 2; }, 60000));
    EXPECT_EQ(logonsWhenTheRefreshEnded, logonsOfTheFirstServer);
    EXPECT_EQ(first->laStatus->text(), QStringLiteral("ENDED"));
    EXPECT_EQ(first->laInserted->text(), QStringLiteral("30"));
    EXPECT_EQ(logonsByTheUser, logonsOfTheFirstServer + 1);
    EXPECT_EQ(main->connServer, QStringLiteral("SRV2"));

    // The second window, closed without a refresh, ends the run; the first still holds the close.
    TfmRefresh* second = refreshWindows().back() == first ? refreshWindows().front() : refreshWindows().back();
    second->close();
    ASSERT_TRUE(uitest::waitUntil([this] { return !main->unattendedRunInProgress(); }, 60000));
    // Closing the second window ends the run, but the program's close is held while the first
    // window is still open.
    ASSERT_TRUE(uitest::waitUntil([this] { return !closes(); }, 60000));
    // The close timer found the window open and waits for it.
    EXPECT_TRUE(main->closeHeld());
    EXPECT_TRUE(static_cast<bool>(main->closeReleased));
    // The queued "No" answers the Commit question that closing the first window raises. No pending
    // answers left at the end shows that the question was asked.
    dialogs.answerMessage(platform::DialogResult::No, QStringLiteral("Commit"));
    first->close();
    EXPECT_TRUE(uitest::waitUntil([this] { return closes(); }));
    EXPECT_EQ(main->runExitCode(), 0);
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

struct UnattendedRefreshCase {
    const char* name;
    const char* file;
    int exitCode;
    QStringList report;
};

class RefreshWithoutDisplayTest : public RefreshRunTest, public ::testing::WithParamInterface<UnattendedRefreshCase> {};

// Without display, each window closes itself after its command. The exit code and the report lines
// then show whether the file could be read.
TEST_P(RefreshWithoutDisplayTest, TheWindowEndsWithItsCommand) {
    run(QByteArray("CONNECT plom plom srv1\r\nREFRESH ") + GetParam().file + "\r\n", true);
    ASSERT_TRUE(uitest::waitUntil([this] { return !main->unattendedRunInProgress(); }, 60000));
    EXPECT_TRUE(uitest::waitUntil([] { return refreshWindows().empty(); }));
    EXPECT_TRUE(closes());
    EXPECT_EQ(main->runExitCode(), GetParam().exitCode);
    EXPECT_EQ(report, GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefreshWithoutDisplayTest,
    ::testing::Values(UnattendedRefreshCase{"Read", "C:\\RFS\\RR.RFS", 0, {}},
                      UnattendedRefreshCase{"Missing", "C:\\RFS\\NONE.RFS", 1,
                                            {QStringLiteral("REFRESH C:\\RFS\\NONE.RFS: Cannot open file \"C:\\RFS\\NONE.RFS\".")}}),
    [](const ::testing::TestParamInfo<UnattendedRefreshCase>& info) { return std::string(info.param.name); });

} // namespace
