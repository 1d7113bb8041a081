// COMPARE and SISTEM through the unattended run, with their real windows: the files they write, the run going on, the close.
#include "../shell/UnattendedRunFixture.h"
#include "DemoKeys.h"

#include "access/PackageCall.h"
#include "maintenance/CompareDriver.h"
#include "maintenance/StructureDump.h"
#include "maintenance/SystemCheckDriver.h"
#include "maintenance/TfmSysCheck.h"
#include "platform/TextFile.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class UnattendedMaintenanceRunTest : public ConnectingRunTest {
protected:
    // Logs on as SYSTEM to enable the demo keys and creates the C/DUMPS and C/REPORTS folders on
    // the fake drives.
    void SetUp() override {
        ConnectingRunTest::SetUp();
        enableDemoKeys(*logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER")));
        ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("C/DUMPS")));
        ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("C/REPORTS")));
        // The user at the screen closes a system check once it has written its report.
        QObject::connect(&user, &QTimer::timeout, [this] {
            auto* window = qobject_cast<maintenance::TfmSysCheck*>(QApplication::activeModalWidget());
            if (window && window->idle() && window->reportWritten() && window->isVisible()) {
                ++closedByTheUser;
                window->close();
            }
        });
    }

    // The commands of a file, run by a main window as the program runs them.
    void run(const QByteArray& commands, bool withoutDisplay = false) {
        // Every command file starts with a CONNECT. COMPARE and SISTEM get their real drivers,
        // while SHOWLOG is a fake window. The fake records how many system checks the user had
        // closed when it ran, which shows whether the run waited for the window.
        writeProgramFile(QStringLiteral("commands.txt"), "CONNECT plom plom srv1\r\n" + commands);
        createMain({"@commands.txt"});
        main->drivenWindows.add(QStringLiteral("COMPARE"), std::make_unique<maintenance::CompareDriver>());
        main->drivenWindows.add(QStringLiteral("SISTEM"), std::make_unique<maintenance::SystemCheckDriver>());
        later = &registerWindow(QStringLiteral("SHOWLOG"));
        later->act = [this](workspace::Workspace&, DrivenCommand&) {
            closedBeforeTheNextCommand = closedByTheUser;
            return DrivenResult::Done;
        };
        // withoutDisplay sets answerBoxesAlone, and the report lines are collected into report
        // before FormActivate starts the run.
        main->answerBoxesAlone = withoutDisplay;
        main->runReport().setReportSink([this](const QString& line) { report << line; });
        main->FormActivate();
    }

    // The current structure dump of PLOM's tables, in the same line form the COMPARE files use.
    QStringList plomTables() {
        auto session = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        dbaccess::PackageCall package(*session, maintenance::StructureDump::packageName());
        maintenance::StructureDump::prepare(package, QStringLiteral("PLOM"), QStringLiteral("%"), QStringLiteral("TABLE"));
        return maintenance::StructureDump::readLines(package);
    }

    QString drive(const QString& relative) const { return drives.filePath(relative); }

    FakeWindow* later = nullptr;
    int closedByTheUser = 0;
    // Stays -1 if SHOWLOG never ran.
    int closedBeforeTheNextCommand = -1;
    QStringList report;
};

// The reference gets an extra OLD_CODE column right after the ARTIKLI table line. COMPARE writes
// the fresh dump to CUR.SFG and the differences to DFKALV!.txt in the same folder. The difference
// list follows the eight header lines, no file named X is created, and SHOWLOG still runs.
TEST_F(UnattendedMaintenanceRunTest, CompareWithADifferentReferenceWritesTheDifferenceFileAndCloses) {
    QStringList reference = plomTables();
    reference.insert(reference.indexOf(QStringLiteral("###TABLE#ARTIKLI#")) + 1, QStringLiteral("OLD_CODE VARCHAR2(5)"));
    ASSERT_TRUE(platform::TextFile::write(drive(QStringLiteral("C/DUMPS/REF.SFG")), reference));
    run("COMPARE C:\\DUMPS\\REF.SFG C:\\DUMPS\\CUR.SFG C:\\DUMPS\\X\r\nSHOWLOG A\r\n");

    EXPECT_EQ(platform::TextFile::read(drive(QStringLiteral("C/DUMPS/CUR.SFG")))->lines, plomTables());
    const auto differences = platform::TextFile::read(drive(QStringLiteral("C/DUMPS/DFKALV!.txt")));
    ASSERT_TRUE(differences.has_value());
    EXPECT_EQ(differences->lines.mid(8), (QStringList{"TABLE ARTIKLI  ", "      OLD_CODE  DOES NOT EXISTS"}));
    EXPECT_EQ(differences->lines.value(1), QStringLiteral("KALVENDO D.O.O."));
    EXPECT_FALSE(QFile::exists(drive(QStringLiteral("C/DUMPS/X"))));
    EXPECT_EQ(later->received.size(), 1u) << "the list goes on";
    EXPECT_TRUE(closes());
    EXPECT_EQ(main->runExitCode(), 0);
}

// Without a display, a missing reference writes no difference file, the run report names the
// missing path, and the exit code is 1.
TEST_F(UnattendedMaintenanceRunTest, CompareWithAMissingReferenceKeepsTheProgramOpen) {
    run("COMPARE C:\\DUMPS\\NONE.SFG C:\\DUMPS\\CUR.SFG C:\\DUMPS\\X\r\n", true);
    EXPECT_FALSE(QFile::exists(drive(QStringLiteral("C/DUMPS/DFKALV!.txt"))));
    EXPECT_TRUE(report.join(u'\n').contains(QStringLiteral("C:\\DUMPS\\NONE.SFG")));
    EXPECT_EQ(main->runExitCode(), 1);
}

// SISTEM writes SIKALV.txt and SHKALV!.txt into C/REPORTS. There is no history file here, so the
// copy ends with that sentence. SHOWLOG seeing one close proves the run waited for the user.
TEST_F(UnattendedMaintenanceRunTest, SistemWritesBothFilesWaitsForTheUserThenTheListGoesOn) {
    run("SISTEM C:\\REPORTS\\X\r\nSHOWLOG A\r\n");
    const auto system = platform::TextFile::read(drive(QStringLiteral("C/REPORTS/SIKALV.txt")));
    ASSERT_TRUE(system.has_value());
    EXPECT_EQ(system->lines.value(1), QStringLiteral("KALVENDO D.O.O."));
    EXPECT_TRUE(system->lines.contains(QStringLiteral("IZVEDENE SKRIPTE ")));
    const auto copy = platform::TextFile::read(drive(QStringLiteral("C/REPORTS/SHKALV!.txt")));
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->lines.last(), QStringLiteral("SHRANI.HST datoteke ni na C in D disku!"));
    EXPECT_EQ(closedByTheUser, 1);
    EXPECT_EQ(closedBeforeTheNextCommand, 1) << "the run waited for the window";
    EXPECT_TRUE(closes());
    EXPECT_EQ(main->runExitCode(), 0);
}

// Without a display, the window closes itself, so the timer never closes it, and the list still
// reaches SHOWLOG.
TEST_F(UnattendedMaintenanceRunTest, SistemWithoutADisplayClosesItsWindowItself) {
    run("SISTEM C:\\REPORTS\\X\r\nSHOWLOG A\r\n", true);
    EXPECT_TRUE(QFile::exists(drive(QStringLiteral("C/REPORTS/SIKALV.txt"))));
    EXPECT_EQ(closedByTheUser, 0);
    EXPECT_EQ(later->received.size(), 1u);
    EXPECT_TRUE(closes());
}

} // namespace
