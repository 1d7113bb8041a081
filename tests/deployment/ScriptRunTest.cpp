// Execute All without a window: every row's status and error committed as it runs, on either path, stop on error, Stop, and what the end of a run means.
#include "DeploymentFixture.h"

#include "deployment/ScriptLoader.h"
#include "deployment/ScriptRun.h"

#include <QThread>

namespace {

using deployment::ScriptRunEnd;
using deployment::ScriptRunResult;
using EndMessage = deployment::ScriptRunResult::EndMessage;

// Each test gets a fresh plom.run_t table, which the successful inserts fill.
class ScriptRunTest : public DeploymentFixture {
protected:
    void SetUp() override {
        DeploymentFixture::SetUp();
        dbaExecute(QStringLiteral("create table plom.run_t (a number)"));
    }

    // Runs the stored rows of `script` on a worker, as the window does, with the session reserved.
    ScriptRunResult run(const QString& script, bool stopOnError, bool workerMode,
                        const std::function<void(deployment::ScriptRun&)>& during = {}) {
        deployment::ScriptExecutor executor(main->osOracle);
        executor.connUser = QStringLiteral("PLOM");
        deployment::ScriptLoader loader(main->osOracle);
        dbaccess::DataSet list(main->osOracle);
        deployment::ScriptRunSettings settings;
        settings.script = script;
        settings.stopOnError = stopOnError;
        settings.workerMode = workerMode;
        settings.scriptDateOwner = true;
        // ScriptRun holds the executor, loader, list and settings created above. They stay alive
        // because run() waits for the worker before it returns.
        deployment::ScriptRun scriptRun(executor, loader, list, settings);
        // Gives a test access to the run before it starts, for example to hook stop() into a
        // statement.
        if (during)
            during(scriptRun);
        // The worker holds a reservation of the main session for the whole execute(), and releases
        // it when the lambda returns.
        std::unique_ptr<QThread> worker(QThread::create([&] {
            const auto reservation = main->osOracle.reserve(QStringLiteral("ScriptRunTest"));
            scriptRun.execute();
        }));
        worker->start();
        // The main thread keeps serving events until the worker finishes or 60000 ms pass. A
        // timeout fails the expectation, but wait() below still blocks.
        EXPECT_TRUE(serveEventsWhile([&] { return !worker->isFinished(); }, 60000));
        // Ensures the thread has ended before result() is read and the locals it uses are
        // destroyed.
        worker->wait();
        return scriptRun.result();
    }

    // Every fifth of 40 statements fails.
    QStringList fortyWithFailures() {
        // With i % 5 == 0 failing (5, 10 … 40), there are 8 failures and 32 successful inserts.
        QStringList statements;
        for (int i = 1; i <= 40; ++i)
            statements << (i % 5 == 0 ? QStringLiteral("insert into plom.no_such_table values (%1)")
                                      : QStringLiteral("insert into plom.run_t values (%1)"))
                              .arg(i);
        return statements;
    }
};

TEST_F(ScriptRunTest, EveryRowKeepsItsStatusAndErrorOnEitherPath) {
    for (bool workerMode : {false, true}) {
        SCOPED_TRACE(workerMode ? "worker" : "direct");
        // Separate script names keep the rows of the two passes apart.
        const QString script = workerMode ? QStringLiteral("RUN_W") : QStringLiteral("RUN_D");
        storeRows(script, fortyWithFailures());
        // Each status is committed with its statement: before the third statement nothing of the
        // first two is left open, and the rows say how far the run got.
        QStringList seenDuringTheRun;
        bool openWork = true;
        // Only the direct path runs the statement in a way this hook can observe. It fires when
        // the statement containing "run_t values (3)" executes; "(30)" goes to no_such_table and
        // does not match.
        if (!workerMode)
            hooks().onExecution("run_t values (3)", 1, [&] {
                seenDuringTheRun = statusesOf(script).mid(0, 3);
                openWork = main->osOracle.inTransaction();
            });
        const ScriptRunResult result = run(script, false, workerMode);
        if (!workerMode) {
            // X, X, N: the first two statuses are already committed, and the third is still unrun.
            EXPECT_EQ(seenDuringTheRun, (QStringList{QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("N")}));
            EXPECT_FALSE(openWork);
        }
        EXPECT_EQ(result.end, ScriptRunEnd::Completed);
        EXPECT_EQ(result.executed, 40);
        EXPECT_EQ(result.errors, 8);
        // Even a Completed run with errors reports unfinished and scriptFailed, and both manual
        // and automatic runs get Failed.
        EXPECT_TRUE(result.unfinished);
        EXPECT_TRUE(result.scriptFailed());
        EXPECT_EQ(result.endMessage(false), EndMessage::Failed);
        EXPECT_EQ(result.endMessage(true), EndMessage::Failed) << "an automatic run says a failure too";
        // What another session sees: every status and error committed.
        const auto rows = rowsOf(script);
        ASSERT_EQ(rows.size(), 40u);
        for (const StoredRow& row : rows) {
            const bool fails = row.counter % 5 == 0;
            EXPECT_EQ(row.stat, fails ? QStringLiteral("E") : QStringLiteral("X")) << row.counter;
            EXPECT_EQ(row.err.startsWith(QStringLiteral("ORA-00942")), fails) << row.counter << row.err.toStdString();
        }
    }
    // 32 successful inserts per pass times two passes gives 64 rows.
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from plom.run_t")), 64);
}

TEST_F(ScriptRunTest, BreakOnErrorLeavesTheRestUnrunAndNamesTheStatement) {
    storeRows(QStringLiteral("STOP_E"), {QStringLiteral("insert into plom.run_t values (1)"),
                                         QStringLiteral("insert into plom.no_such_table values (2)"),
                                         QStringLiteral("insert into plom.run_t values (3)")});
    const ScriptRunResult result = run(QStringLiteral("STOP_E"), true, false);
    EXPECT_EQ(result.end, ScriptRunEnd::StoppedOnError);
    // The run stops at counter 2, the failing insert, so row 3 is left with status N.
    EXPECT_EQ(result.lastCounter, 2);
    EXPECT_TRUE(result.lastStatement.contains(QStringLiteral("no_such_table")));
    ASSERT_TRUE(result.lastOutcome.has_value());
    EXPECT_TRUE(result.lastOutcome->error.startsWith(QStringLiteral("ORA-00942")));
    EXPECT_TRUE(result.scriptFailed());
    // None: the stop on error is reported through stopReport/stopMessage instead.
    EXPECT_EQ(result.endMessage(false), EndMessage::None) << "the stop has its own box";
    EXPECT_EQ(statusesOf(QStringLiteral("STOP_E")), (QStringList{QStringLiteral("X"), QStringLiteral("E"), QStringLiteral("N")}));
}

TEST_F(ScriptRunTest, StopEndsTheRunAfterTheStatementUnderWay) {
    storeRows(QStringLiteral("STOP_S"), {QStringLiteral("insert into plom.run_t values (1)"),
                                         QStringLiteral("insert into plom.run_t values (2)")});
    const ScriptRunResult result = run(QStringLiteral("STOP_S"), true, false, [this](deployment::ScriptRun& scriptRun) {
        // stop() is called while statement 1 is executing. That statement still finishes with X,
        // and statement 2 stays N.
        hooks().onExecution("run_t values (1)", 1, [&scriptRun] { scriptRun.stop(); });
    });
    EXPECT_EQ(result.end, ScriptRunEnd::Stopped);
    EXPECT_EQ(result.executed, 1);
    EXPECT_TRUE(result.scriptFailed()) << "a stopped run did not do what it was given";
    EXPECT_EQ(result.endMessage(false), EndMessage::None);
    EXPECT_EQ(statusesOf(QStringLiteral("STOP_S")), (QStringList{QStringLiteral("X"), QStringLiteral("N")}));
}

// What a finished run tells the window to say, by how it went.
TEST_F(ScriptRunTest, EndMessages) {
    struct Case {
        ScriptRunEnd end;
        bool allSucceeded;
        int executed;
        bool automatic;
        EndMessage expected;
    };
    // Succeeded needs a manual, completed, all-successful run with statements. The automatic
    // variant gives None, zero executed gives NoStatements, and Stopped or Failed ends give None
    // whatever the counts.
    const Case cases[] = {
        {ScriptRunEnd::Completed, true, 3, false, EndMessage::Succeeded},
        {ScriptRunEnd::Completed, true, 3, true, EndMessage::None},
        {ScriptRunEnd::Completed, true, 0, false, EndMessage::NoStatements},
        {ScriptRunEnd::Completed, false, 3, true, EndMessage::Failed},
        {ScriptRunEnd::Stopped, true, 1, false, EndMessage::None},
        {ScriptRunEnd::Failed, true, 1, false, EndMessage::None},
    };
    for (const Case& c : cases) {
        // A default result with only end, allSucceeded and executed set, so endMessage depends
        // only on these three fields.
        ScriptRunResult result;
        result.end = c.end;
        result.allSucceeded = c.allSucceeded;
        result.executed = c.executed;
        EXPECT_EQ(result.endMessage(c.automatic), c.expected) << static_cast<int>(c.end) << c.allSucceeded << c.executed;
    }
}

TEST(ScriptRunResultTest, AStopOnAnErrorNamesTheReasonTheCounterAndTheStatement) {
    ScriptRunResult result;
    result.end = ScriptRunEnd::StoppedOnError;
    result.lastCounter = 7;
    result.lastStatement = QStringLiteral("insert into t values (1)");
    result.lastOutcome = deployment::RowOutcome{QStringLiteral("E"), QStringLiteral(" ORA-00942: table or view does not exist\n"),
                                                false, std::nullopt};
    // The server's text is trimmed of its leading blank and trailing newline, then " at statement
    // 7: " and the statement are appended.
    EXPECT_EQ(result.stopReport(QStringLiteral("ERROR")),
              QStringLiteral("ORA-00942: table or view does not exist at statement 7: insert into t values (1)"));
    // stopMessage shows the caption, a colon and a blank line, then the statement, without the
    // server's reason.
    EXPECT_EQ(result.stopMessage(QStringLiteral("ERROR")), QStringLiteral("ERROR:\n\ninsert into t values (1)"));
    result.lastOutcome->error.clear();
    EXPECT_EQ(result.stopReport(QStringLiteral("ERROR")), QStringLiteral("ERROR at statement 7: insert into t values (1)"))
        << "without the server's reason, the program's error text";

    // A 5000-character statement is longer than the preview, so stopMessage cuts it to
    // kPreviewLength and appends "\n... (5000)".
    result.lastStatement = QString(5000, u'x');
    const QString shown = result.stopMessage(QStringLiteral("ERROR"));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("x\n... (5000)"))) << "a long statement is cut, with its length";
    // 8 characters of "ERROR:\n\n", plus kPreviewLength, plus 11 for "\n" (1), "... " (4) and
    // "(5000)" (6).
    EXPECT_EQ(shown.size(), QStringLiteral("ERROR:\n\n").size() + ScriptRunResult::kPreviewLength + 11);
}

} // namespace
