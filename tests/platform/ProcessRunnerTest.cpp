// Starting an external program and waiting for its exit code.
#include "platform/ProcessRunner.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ProcessRunnerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) {
            // Other tests of this program need widgets; the first one to run creates the application.
            static int argc = 1;
            static char name[] = "platform_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }

    QString script(const QByteArray& body) {
        const QString path = dir.filePath(QStringLiteral("prog.sh"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(ProcessRunnerTest, ReturnsTheExitCodeAndPassesTheArguments) {
    const QString program = script("[ \"$1\" = \"a b\" ] && [ \"$2\" = c ] || exit 9\nexit \"$3\"\n");
    for (int code : {0, 1, 7}) {
        const auto result = platform::ProcessRunner::runAndWait(program + QStringLiteral(" \"a b\" c %1").arg(code));
        EXPECT_TRUE(result.started);
        EXPECT_EQ(result.exitCode, code);
        EXPECT_TRUE(result.errorText.isEmpty());
    }
}

TEST_F(ProcessRunnerTest, ProgramThatCannotStartIsReportedWithItsCommandLine) {
    const QString commandLine = dir.filePath(QStringLiteral("missing")) + QStringLiteral(" x");
    const auto result = platform::ProcessRunner::runAndWait(commandLine);
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.errorText, QStringLiteral("Ne morem štartati procesa. \r\n\r\n") + commandLine);
}

// The wait serves no events in a loop of its own (a window closing meanwhile would pull the run
// from under it); what came due while the program ran is served once the run goes on.
TEST_F(ProcessRunnerTest, EventsThatCameDueMeanwhileAreServedAfterTheProgram) {
    const QString program = script("sleep 0.3\nexit 4\n");
    bool fired = false;
    QTimer::singleShot(10, [&fired] { fired = true; });
    const auto result = platform::ProcessRunner::runAndWait(program);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_FALSE(fired);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
}

TEST_F(ProcessRunnerTest, ProgramGetsNoInputToWaitFor) {
    // A loader asking for a password reads end of file instead of waiting forever.
    const QString program = script("read answer && exit 5\nexit 3\n");
    EXPECT_EQ(platform::ProcessRunner::runAndWait(program).exitCode, 3);
}

} // namespace
