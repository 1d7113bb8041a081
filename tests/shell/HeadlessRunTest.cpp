// The unattended run without a main window: the real windows of the command words on a Workspace, a stand-in for what the run needs of the main window, and the exit status and report lines a scheduler reads.
#include "../ui/UiTestSupport.h"
#include "DrivesFixture.h"

#include "deployment/ScriptDriver.h"
#include "maintenance/ValidationDriver.h"
#include "shell/CommandLine.h"
#include "shell/ConnectCommand.h"
#include "shell/RunWindow.h"
#include "shell/UnattendedRun.h"
#include "sqltools/SqlPartDriver.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// What the run asks of the main window, counted; its Connect is the real connect command.
class StandInWindow : public shell::RunWindow {
public:
    explicit StandInWindow(workspace::Workspace& main) : main_(main) {}

    void connectMainSession() override {
        ++connects;
        shell::runConnectCommand(main_, *this);
    }
    void minimize() override { ++minimized; }
    void startCloseTimer() override { closeTimerStarted = true; }
    QWidget* connectingWindow() override { return nullptr; }
    void showConnecting() override {}
    void showConnection(bool connected, bool) override { shownConnected = connected; }
    void closeWindow() override { closed = true; }

    int connects = 0;
    int minimized = 0;
    bool closeTimerStarted = false;
    bool shownConnected = false;
    bool closed = false;

private:
    workspace::Workspace& main_;
};

// What the world holds while the run goes.
enum class World {
    Plain,
    LargeRollbackSegmentRefused,   // the server refuses to bring the segment online
    OrdinaryUserLoggedOn,          // a user without the restricted-session right stays logged on
};

struct HeadlessCase {
    const char* name;
    const char* commands;         // after the run's CONNECT line
    std::vector<int> exitCodes;   // one run per status, on the same database
    const char* reportLine;       // the start of a line the report must hold; empty: none asked
    World world = World::Plain;
    const char* lineAlsoSays = "";   // what that line must hold further on
    int connects = 0;                // logons of the run's own, through the connect command
};

void PrintTo(const HeadlessCase& c, std::ostream* out) {
    *out << c.name;
}

class HeadlessRunTest : public DrivesFixture, public ::testing::WithParamInterface<HeadlessCase> {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        workInProgramFolder();
        hooks();
        writeDemoAlias();
        ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("C/SQL")));
        writeDrive(QStringLiteral("C/SQL/PREP.SQL"), "create table plom.run_t (a number primary key)\r\n/\r\n");
        writeDrive(QStringLiteral("C/SQL/TWICE.SQL"),
                   "insert into plom.run_t values (1)\r\n/\r\ninsert into plom.run_t values (1)\r\n/\r\n");
        writeDrive(QStringLiteral("C/SQL/TOL.SQL"), "drop index plom.no_such_index\r\n/\r\n");
    }

    void TearDown() override {
        closeWindows();
        DrivesFixture::TearDown();
    }

    void writeDrive(const QString& relative, const QByteArray& content) const {
        QFile file(drives.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The windows a run left free themselves before the Workspace they work on goes.
    static void closeWindows() {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One run of the command file on a fresh Workspace logged on as PLOM, as the first activation
    // leaves it; its exit status.
    int runOnce(const QByteArray& commands, int expectedConnects) {
        writeProgramFile(QStringLiteral("commands.txt"), "CONNECT PLOM PLOM DEMO\r\n" + commands);
        const shell::ProgramArguments arguments = shell::ProgramArguments::from({QStringLiteral("@commands.txt")});
        workspace::Workspace main(environment, dialogs);
        main.drivenWindows.add(QStringLiteral("SCRIPT"), std::make_unique<deployment::ScriptDriver>());
        main.drivenWindows.add(QStringLiteral("CHECK_TABLES"), std::make_unique<maintenance::ValidationDriver>());
        main.drivenWindows.add(QStringLiteral("IZVEDISQL"), std::make_unique<sqltools::SqlPartDriver>());
        main.answerBoxesAlone = true;
        main.runReport().setReportSink([this](const QString& line) { report << line; });
        main.runReport().startReporting(true);
        main.declRunParam = true;
        main.meVhodParam = shell::commandLines(arguments).value_or(QStringList());
        main.osOracle.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"), connectString());
        main.connUser = QStringLiteral("PLOM");
        main.connServer = QStringLiteral("DEMO");
        main.currOwner = QStringLiteral("PLOM");

        StandInWindow window(main);
        auto run = std::make_shared<shell::UnattendedRun>(main, window, arguments);
        run->run();
        EXPECT_TRUE(uitest::waitUntil([&] { return run->finished(); }, 120000)) << "the run ends by itself";
        EXPECT_TRUE(window.closeTimerStarted) << "without a display the program ends after the run";
        EXPECT_EQ(window.connects, expectedConnects);
        if (expectedConnects > 0)
            EXPECT_TRUE(window.shownConnected && main.osOracle.isConnected());
        run.reset();
        closeWindows();
        return main.runExitCode();
    }

    QStringList report;
};

TEST_P(HeadlessRunTest, ExitStatusAndReportTellHowTheRunWent) {
    const HeadlessCase& c = GetParam();
    std::unique_ptr<dbaccess::Session> ordinaryUser;
    if (c.world == World::LargeRollbackSegmentRefused)
        hooks().failExecution("activateLARGERB", 1, 1598, "rollback segment 'RBBIG' is not online");
    if (c.world == World::OrdinaryUserLoggedOn)
        ordinaryUser = logon(QStringLiteral("DIRERU"), QStringLiteral("DIRERU"));
    for (std::size_t round = 0; round < c.exitCodes.size(); ++round) {
        report.clear();
        EXPECT_EQ(runOnce(c.commands, c.connects), c.exitCodes[round])
            << "run " << round + 1 << ":\n" << report.join(u'\n').toStdString();
    }
    if (*c.reportLine) {
        const QString expected = QString::fromUtf8(c.reportLine);
        const QString further = QString::fromUtf8(c.lineAlsoSays);
        EXPECT_TRUE(std::any_of(report.begin(), report.end(), [&](const QString& line) {
            return line.startsWith(expected) && line.contains(further);
        })) << "no line starts with " << c.reportLine << " and says " << c.lineAlsoSays << " in:\n"
            << report.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, HeadlessRunTest,
    ::testing::Values(
        HeadlessCase{"ToleratedErrorOnEveryRun", "SCRIPT TOL C:\\SQL\r\n", {0, 0}, ""},
        HeadlessCase{"FailedLargeRollbackSegment", "LARGERB ON RBBIG\r\n", {1}, "LARGERB ON RBBIG: ",
                     World::LargeRollbackSegmentRefused, "ORA-01598: rollback segment 'RBBIG' is not online"},
        HeadlessCase{"CheckTablesOfMissingOwner", "CHECK_TABLES NOSUCHOWNER NULL\r\n", {1},
                     "CHECK_TABLES NOSUCHOWNER NULL: Owner NOSUCHOWNER does not exist!"},
        HeadlessCase{"IzvediSqlOfMissingFile", "IZVEDISQL C:\\SQL\\NONE.SQL\r\n", {1},
                     "IZVEDISQL C:\\SQL\\NONE.SQL: CANNOT READ FILE C:\\SQL\\NONE.SQL"},
        HeadlessCase{"StoppedScript", "SCRIPT PREP C:\\SQL\r\nSCRIPT TWICE C:\\SQL\r\n", {1},
                     "SCRIPT TWICE C:\\SQL: ORA-00001: unique constraint"},
        HeadlessCase{"RestrictedLoginGivenUp", "RESTRICTEDLOGIN ENABLE STOP\r\nSCRIPT TOL C:\\SQL\r\n", {1},
                     "RESTRICTEDLOGIN ENABLE STOP: Stopped while users were still logged on",
                     World::OrdinaryUserLoggedOn},
        // A CONNECT later in the list logs on through the connect command, with no main window.
        HeadlessCase{"ConnectDuringTheRun", "OWNER PLOM\r\nCONNECT DIRERU DIRERU DEMO\r\nSCRIPT TOL C:\\SQL\r\n", {0}, "",
                     World::Plain, "", 1}),
    [](const ::testing::TestParamInfo<HeadlessCase>& info) { return std::string(info.param.name); });

} // namespace
