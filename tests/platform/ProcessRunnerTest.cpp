// Starting an external program and learning its exit code from the event loop.
#include "platform/ProcessRunner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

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

    // Starts the program and serves the event loop until its end has been reported; `turning`
    // runs at each turn of the loop meanwhile.
    platform::ProcessRunner::Result run(const QString& commandLine, const std::function<void()>& turning = {}) {
        platform::ProcessRunner runner;
        std::optional<platform::ProcessRunner::Result> result;
        QObject::connect(&runner, &platform::ProcessRunner::finished,
                         [&result](const platform::ProcessRunner::Result& r) { result = r; });
        runner.start(commandLine);
        EXPECT_FALSE(result.has_value()) << "the end never arrives inside start()";
        QElapsedTimer waited;
        waited.start();
        while (!result && waited.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (turning)
                turning();
            QThread::msleep(1);
        }
        EXPECT_TRUE(result.has_value()) << "the program's end was not reported";
        return result.value_or(platform::ProcessRunner::Result{});
    }

    QTemporaryDir dir;
};

TEST_F(ProcessRunnerTest, ReturnsTheExitCodeAndPassesTheArguments) {
    const QString program = script("[ \"$1\" = \"a b\" ] && [ \"$2\" = c ] || exit 9\nexit \"$3\"\n");
    for (int code : {0, 1, 7}) {
        const auto result = run(program + QStringLiteral(" \"a b\" c %1").arg(code));
        EXPECT_TRUE(result.started);
        EXPECT_EQ(result.exitCode, code);
        EXPECT_TRUE(result.errorText.isEmpty());
    }
}

TEST_F(ProcessRunnerTest, ProgramThatCannotStartIsReportedWithItsCommandLine) {
    const QString commandLine = dir.filePath(QStringLiteral("missing")) + QStringLiteral(" x");
    const auto result = run(commandLine);
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.errorText, QStringLiteral("Ne morem štartati procesa. \r\n\r\n") + commandLine);
}

// The caller's thread never waits for the program: timers keep firing while it runs, and its
// end comes as an event.
TEST_F(ProcessRunnerTest, TheEventLoopKeepsTurningWhileTheProgramRuns) {
    const QString program = script("sleep 1\nexit 4\n");
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(10);
    const auto result = run(program);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_GT(ticks, 10) << "timers fired while the program ran";
}

TEST_F(ProcessRunnerTest, ProgramGetsNoInputToWaitFor) {
    // A loader asking for a password reads end of file instead of waiting forever.
    const QString program = script("read answer && exit 5\nexit 3\n");
    EXPECT_EQ(run(program).exitCode, 3);
}

} // namespace
