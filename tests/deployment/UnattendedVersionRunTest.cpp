// The VERSION command through the unattended run, with the real version check window: the ".COP" rename and the close.
#include "../shell/UnattendedRunFixture.h"

#include "access/Query.h"
#include "deployment/TfmCheckVersion.h"
#include "deployment/VersionCheck.h"
#include "deployment/VersionDriver.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// `closedByTheUser` counts how often the timer below closed a version window, which tells a window
// that closed itself from one that waited for the user.
class UnattendedVersionRunTest : public ConnectingRunTest {
protected:
    void SetUp() override {
        ConnectingRunTest::SetUp();
        ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("C/VER")));
        // The user at the screen closes a version window that waits after its compare.
        QObject::connect(&user, &QTimer::timeout, [this] {
            auto* window = qobject_cast<deployment::TfmCheckVersion*>(QApplication::activeModalWidget());
            // Closes the window only after its first pass, once it is idle, its end timer is not
            // running, the compare found a difference (vseOK false) and no queued answer is
            // waiting.
            if (window && !window->firstTime && window->idle() && !window->tiEnd->isActive() && !window->vseOK
                && dialogs.pendingAnswers() == 0) {
                ++closedByTheUser;
                window->close();
            }
        });
    }

    QString file(const QString& name) const { return drives.filePath(QStringLiteral("C/VER/") + name); }

    // The version file PLOM's objects give now, with one line changed as asked.
    void writeVersionFile(const QString& changedFrom = {}, const QString& changedTo = {}) {
        auto session = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        deployment::VersionCheck check(*session);
        check.collect(QStringLiteral("PLOM"), deployment::VersionCheck::defaultTypes());
        QStringList lines = check.fileLines();
        if (!changedFrom.isEmpty())
            lines.replaceInStrings(changedFrom, changedTo);
        ASSERT_TRUE(deployment::VersionCheck::writeFile(file(QStringLiteral("PLOM.VER")), lines));
    }

    // `withoutDisplay`: nobody can answer a box or close a window; the report is kept.
    void run(bool withoutDisplay = false) {
        // As the file checks show, VERSION C:\VER\PLOM PLOM compares PLOM.VER in the C/VER folder
        // against owner PLOM.
        writeProgramFile(QStringLiteral("commands.txt"), "CONNECT plom plom srv1\r\nVERSION C:\\VER\\PLOM PLOM\r\n");
        createMain({"@commands.txt"});
        main->drivenWindows.add(QStringLiteral("VERSION"), std::make_unique<deployment::VersionDriver>());
        main->answerBoxesAlone = withoutDisplay;
        main->runReport().setReportSink([this](const QString& line) { report << line; });
        main->FormActivate();
    }

    QStringList report;

    int closedByTheUser = 0;
};

// With equal versions, PLOM.VER is renamed to PLOM.COP over the existing copy, VersionOK is set,
// the window closes itself and the program closes.
TEST_F(UnattendedVersionRunTest, EqualVersionsRenameTheFileOverAnOldCopyAndCloseTheProgram) {
    writeVersionFile();
    QFile old(file(QStringLiteral("PLOM.COP")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older checked file\r\n");
    old.close();

    run();
    EXPECT_TRUE(main->VersionOK);
    EXPECT_EQ(closedByTheUser, 0) << "the window closed itself";
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("PLOM.VER"))));
    QFile renamed(file(QStringLiteral("PLOM.COP")));
    ASSERT_TRUE(renamed.open(QIODevice::ReadOnly));
    // The renamed file holds the collected lines, such as GETSEQUENCE's.
    EXPECT_TRUE(renamed.readAll().contains("FUNCTION#GETSEQUENCE#V01.00#"));
    EXPECT_TRUE(closes());
}

TEST_F(UnattendedVersionRunTest, DifferenceKeepsTheFileAndTheProgramOpen) {
    // Raising GETSEQUENCE from V01.00 to V01.01 in the file makes exactly one difference.
    writeVersionFile(QStringLiteral("#GETSEQUENCE#V01.00#"), QStringLiteral("#GETSEQUENCE#V01.01#"));
    run();
    EXPECT_FALSE(main->VersionOK);
    // The window waited and was closed once by the timer. PLOM.VER stays and no .COP is written.
    EXPECT_EQ(closedByTheUser, 1);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("PLOM.VER"))));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("PLOM.COP"))));
    EXPECT_FALSE(closes());
}

TEST_F(UnattendedVersionRunTest, WithoutADisplayTheDifferencesAreReportedAndTheRunEndsAsFailed) {
    writeVersionFile(QStringLiteral("#GETSEQUENCE#V01.00#"), QStringLiteral("#GETSEQUENCE#V01.01#"));
    run(true);
    EXPECT_EQ(closedByTheUser, 0) << "the window closed itself";
    // The difference line gives type, name, file version and database version.
    const QStringList difference = report.filter(QStringLiteral("FUNCTION GETSEQUENCE: file V01.01, database V01.00"));
    ASSERT_EQ(difference.size(), 1) << report.join(u'\n').toStdString();
    EXPECT_TRUE(difference.front().startsWith(QStringLiteral("VERSION "))) << "prefixed with its command line";
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("PLOM.VER"))));
    EXPECT_EQ(main->runExitCode(), 1);
    EXPECT_TRUE(closes()) << "nobody is there to close the program";
}

TEST_F(UnattendedVersionRunTest, MissingFileIsNamedAndKeepsTheProgramOpen) {
    // With no PLOM.VER, the box naming its path is answered. The window then waits and is closed
    // once by the timer.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("C:\\VER\\PLOM.VER"));
    run();
    EXPECT_FALSE(main->VersionOK);
    EXPECT_EQ(closedByTheUser, 1);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("PLOM.COP"))));
    EXPECT_FALSE(closes());
}

} // namespace
