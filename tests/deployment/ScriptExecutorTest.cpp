// Running stored statements: retries, tolerated errors, directives on real foreign keys, "#PL/SQL#" files, write-back.
#include "DeploymentFixture.h"

#include "access/OracleError.h"
#include "deployment/ScriptExecutor.h"
#include "platform/WindowsPath.h"

using deployment::RowOutcome;
using deployment::ScriptExecutor;

namespace {

// Fixture with an executor on the main session, the table plom.ex_t for statements to fill, and a
// path mapping for "#PL/SQL#" files.
class ScriptExecutorTest : public DeploymentFixture {
protected:
    void SetUp() override {
        DeploymentFixture::SetUp();
        executor = std::make_unique<ScriptExecutor>(main->osOracle);
        // The owner taken for a directive's table given without one, as "#ENABLE# ex_parent"
        // relies on.
        executor->connUser = QStringLiteral("PLOM");
        // "#PL/SQL#" rows name files by Windows paths such as C:\SQL\INS.SQL; this maps them to
        // the local files that writeScriptFile wrote.
        executor->localPath = [](const QString& p) { return platform::WindowsPath::fromEnvironment().toLocal(p); };
        dbaExecute(QStringLiteral("create table plom.ex_t (a number)"));
    }

    // The `times` executions that follow of statements containing `text` fail with ORA-`code`.
    void failNext(const char* text, int times, int code) {
        // Each fault counts the executions it sees; listed last-first, they fail consecutive runs.
        for (int nth = times; nth >= 1; --nth)
            hooks().failExecution(text, nth, code);
    }

    // Reads a constraint's status through dba; empty when no constraint has that name.
    QString constraintStatus(const QString& name) {
        dbaccess::Query query(*dba);
        query.setSqlText(QStringLiteral("select status from all_constraints where constraint_name=:n"));
        query.declareVariable(QStringLiteral("n"), dbaccess::VariableType::String);
        query.setVariable(QStringLiteral("n"), name);
        query.execute();
        return query.eof() ? QString() : query.field(0).asString();
    }

    std::unique_ptr<ScriptExecutor> executor;
};

// One retry case: the error injected, how many consecutive executions fail with it, and the status
// expected afterwards ("X" ran, "E" failed).
struct RetryCase {
    const char* name;
    int code;
    int failures;
    const char* status;
};

class Retries : public ScriptExecutorTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(Retries, RunAgainOnlyAsOftenAsTheErrorAllows) {
    failNext("insert into plom.ex_t", GetParam().failures, GetParam().code);
    const RowOutcome outcome = executor->execute(QStringLiteral("insert into plom.ex_t values (1)"));
    EXPECT_EQ(outcome.status, QString::fromLatin1(GetParam().status)) << GetParam().name;
    // The table holds the row exactly when the statement finally ran.
    const bool ran = outcome.status == QStringLiteral("X");
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from plom.ex_t")), ran ? 1 : 0);
    if (!ran) {
        // The error text carries the code padded to five digits: 4068 gives "ORA-04068", and 1
        // gives "ORA-00001".
        EXPECT_TRUE(outcome.error.contains(QStringLiteral("ORA-%1").arg(GetParam().code, 5, 10, QChar(u'0'))));
    }
}

// ORA-4068 allows one more run: one failure still ends in "X", two give "E". ORA-1555 allows up to
// four more runs: four failures still run, the fifth fails. ORA-1 is not retried at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, Retries,
    ::testing::Values(RetryCase{"DiscardedStateOnceRunsAgain", 4068, 1, "X"},
                      RetryCase{"DiscardedStateTwiceFails", 4068, 2, "E"},
                      RetryCase{"SnapshotTooOldOnceRunsAgain", 1555, 1, "X"},
                      RetryCase{"SnapshotTooOldFourTimesRunsAgain", 1555, 4, "X"},
                      RetryCase{"SnapshotTooOldFiveTimesFails", 1555, 5, "E"},
                      RetryCase{"OtherErrorIsNotRetried", 1, 1, "E"}),
    [](const auto& info) { return std::string(info.param.name); });

// A drop index or drop constraint is tolerated, and so is a drop table whose name holds "tmp" in
// any case, but only when "drop table" is written on one line. Creates, other drop tables and drop
// view are not tolerated.
TEST(ScriptExecutorRules, ToleratedErrors) {
    struct Case {
        const char* statement;
        bool tolerated;
    };
    for (const Case& c : {Case{"drop index plom.ix_none", true}, Case{"alter table t drop constraint fk_x", true},
                          Case{"drop table plom.orders", false}, Case{"drop table plom.tmp_orders", true},
                          Case{"DROP TABLE X_TMP_Y", true}, Case{"drop table\r\nplom.tmp_x", false},
                          Case{"create table tmp_x (a number)", false}, Case{"drop view v", false}})
        EXPECT_EQ(ScriptExecutor::DopustnaNapaka(QString::fromUtf8(c.statement)), c.tolerated) << c.statement;
}

// A final "end;" or "end name;" loses the "/" and anything after it, such as "show errors". A text
// with no end, or whose last end is followed by more code, comes back unchanged.
TEST(ScriptExecutorRules, FileTextIsCutAfterItsFinalEnd) {
    struct Case {
        const char* text;
        const char* cut;
    };
    for (const Case& c : {Case{"create package body p is\nend p;\n/\nshow errors", "create package body p is\nend p;"},
                          Case{"begin null; END;\n/", "begin null; END;"},
                          Case{"create procedure f_pocistiNizPoDolgem is\nbegin\n  null;\nend f_pocistiNizPoDolgem;\n/\n",
                               "create procedure f_pocistiNizPoDolgem is\nbegin\n  null;\nend f_pocistiNizPoDolgem;"},
                          Case{"update t set a=1;\n/", "update t set a=1;\n/"},
                          Case{"no semicolon at all", "no semicolon at all"},
                          Case{"end loop; x := 1; -- a long comment after;", "end loop; x := 1; -- a long comment after;"}})
        EXPECT_EQ(ScriptExecutor::f_pocistiNiz(QString::fromUtf8(c.text)), QString::fromUtf8(c.cut)) << c.text;
}

// A failing tolerated drop index still counts as run.
TEST_F(ScriptExecutorTest, FailingDropIndexIsToleratedButKeepsItsError) {
    const RowOutcome outcome = executor->execute(QStringLiteral("drop index plom.no_such_index"));
    // Finished in both modes, so that a rerun finds the script complete.
    EXPECT_EQ(outcome.status, QStringLiteral("X"));
    EXPECT_TRUE(outcome.result);
    EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("ORA-")));
    // afterWorker builds the outcome from the statement and the failure a worker run caught; it
    // must match the direct run in status and error text.
    const RowOutcome worker = ScriptExecutor::afterWorker(QStringLiteral("drop index plom.no_such_index"), outcome.failure);
    EXPECT_EQ(worker.status, QStringLiteral("X"));
    EXPECT_EQ(worker.error, outcome.error);
}

// "#DISABLE#" reaches every foreign key that references the table, including the one owned by
// direru.
TEST_F(ScriptExecutorTest, DisableAndEnableSwitchTheReferencingForeignKeys) {
    dbaExecute(QStringLiteral("create table plom.ex_parent (id number constraint pk_ex_parent primary key)"));
    dbaExecute(QStringLiteral("create table plom.ex_child (pid number constraint fk_ex_child references plom.ex_parent (id))"));
    dbaExecute(QStringLiteral("create table direru.ex_other (pid number constraint fk_ex_other references plom.ex_parent (id))"));

    EXPECT_EQ(executor->execute(QStringLiteral("#DISABLE# PLOM.EX_PARENT")).status, QStringLiteral("X"));
    EXPECT_EQ(constraintStatus(QStringLiteral("FK_EX_CHILD")), QStringLiteral("DISABLED"));
    EXPECT_EQ(constraintStatus(QStringLiteral("FK_EX_OTHER")), QStringLiteral("DISABLED"));

    // Without an owner the table is the connected user's.
    const RowOutcome enabled = executor->execute(QStringLiteral("#ENABLE# ex_parent"));
    EXPECT_EQ(enabled.status, QStringLiteral("X"));
    EXPECT_TRUE(enabled.error.isEmpty());
    EXPECT_EQ(constraintStatus(QStringLiteral("FK_EX_CHILD")), QStringLiteral("ENABLED"));
    EXPECT_EQ(constraintStatus(QStringLiteral("FK_EX_OTHER")), QStringLiteral("ENABLED"));
}

// An enable that fails must not fail the row.
TEST_F(ScriptExecutorTest, EnableThatCannotBeDoneIsIgnored) {
    dbaExecute(QStringLiteral("create table plom.ex_parent (id number constraint pk_ex_parent primary key)"));
    dbaExecute(QStringLiteral("create table plom.ex_child (pid number constraint fk_ex_child references plom.ex_parent (id))"));
    executor->execute(QStringLiteral("#DISABLE# PLOM.EX_PARENT"));
    dbaExecute(QStringLiteral("insert into plom.ex_child values (42)"));   // an orphan
    // Enabling fails on the orphan row with pid 42, yet the directive reports "X" and the key
    // stays disabled.
    EXPECT_EQ(executor->execute(QStringLiteral("#ENABLE# PLOM.EX_PARENT")).status, QStringLiteral("X"));
    EXPECT_EQ(constraintStatus(QStringLiteral("FK_EX_CHILD")), QStringLiteral("DISABLED"));
}

// The file's "/" and "show errors" are cut away, so only the block runs and inserts 7.
TEST_F(ScriptExecutorTest, PlSqlFileIsRunCutAfterItsEnd) {
    writeScriptFile(QStringLiteral("C:\\SQL\\INS.SQL"), "begin\r\n  insert into plom.ex_t values (7);\r\nend;\r\n/\r\nshow errors\r\n");
    const RowOutcome outcome = executor->execute(QStringLiteral("#PL/SQL# C:\\SQL\\INS.SQL"));
    EXPECT_EQ(outcome.status, QStringLiteral("X")) << outcome.error.toStdString();
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from plom.ex_t where a=7")), 1);
}

// Without its "/" line the package compiles, so it must exist and be VALID.
TEST_F(ScriptExecutorTest, PackageFileLosesItsEndLineBeforeItRuns) {
    writeScriptFile(QStringLiteral("C:\\SQL\\PCK.SQL"),
                    "create or replace package plom.pck_ex is\r\n  c constant number := 1;\r\nend pck_ex;\r\n/\r\n");
    const RowOutcome outcome = executor->execute(QStringLiteral("#PL/SQL# C:\\SQL\\PCK.SQL"));
    EXPECT_EQ(outcome.status, QStringLiteral("X")) << outcome.error.toStdString();
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from all_objects where object_name='PCK_EX' and status='VALID'")), 1);
}

TEST_F(ScriptExecutorTest, UnitWithCompileErrorsStaysRunAndKeepsItsFirstError) {
    writeScriptFile(QStringLiteral("C:\\SQL\\BAD.SQL"),
                    "create or replace procedure plom.ex_bad_unit_with_a_long_name is\r\nbegin\r\n  x := ;\r\n"
                    "end ex_bad_unit_with_a_long_name;\r\n/\r\n");
    const RowOutcome outcome = executor->execute(QStringLiteral("#PL/SQL# C:\\SQL\\BAD.SQL"));
    EXPECT_EQ(outcome.status, QStringLiteral("X")) << "the ERRORS command that follows a deployment finds it";
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("PLS-"))) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("3/"))) << "the error in the unit, not at the \"/\" line: "
                                                              << outcome.error.toStdString();
}

TEST_F(ScriptExecutorTest, PlSqlFileWithPlainSqlRuns) {
    writeScriptFile(QStringLiteral("C:\\SQL\\DDL.SQL"), "create table plom.ex_from_file (a number)\r\n");
    // Blanks around the file name are ignored.
    EXPECT_EQ(executor->execute(QStringLiteral("#PL/SQL#   C:\\SQL\\DDL.SQL  ")).status, QStringLiteral("X"));
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from all_tables where table_name='EX_FROM_FILE'")), 1);
}

TEST_F(ScriptExecutorTest, MissingPlSqlFileFailsWithItsName) {
    const RowOutcome outcome = executor->execute(QStringLiteral("#PL/SQL# C:\\SQL\\NONE.SQL"));
    EXPECT_EQ(outcome.status, QStringLiteral("E"));
    EXPECT_FALSE(outcome.result);
    // The message is the file name as written, followed by this fixed text.
    EXPECT_EQ(outcome.error, QStringLiteral("C:\\SQL\\NONE.SQL  DOESN'T  EXISTS !"));
}

TEST_F(ScriptExecutorTest, WriteBackCommitsTheStatementWithItsStatus) {
    storeRows(QStringLiteral("S1"), {QStringLiteral("insert into plom.ex_t values (1)")});
    auto& w = windowOn(QStringLiteral("S1"));
    ASSERT_EQ(w.rowCount(), 1);
    const RowOutcome outcome = executor->execute(w.rowAt(0).cont);
    // An error of 3000 characters, longer than the column, is written back with the status.
    ScriptExecutor::writeBack(w.quSkripte, 0, RowOutcome{outcome.status, QString(3000, u'e'), true});
    // writeBack commits: the main session holds no open transaction afterwards.
    EXPECT_FALSE(main->osOracle.inTransaction());
    const auto rows = rowsOf(QStringLiteral("S1"));
    EXPECT_EQ(rows[0].stat, QStringLiteral("X"));
    EXPECT_EQ(rows[0].err.size(), 2000);   // a long message is cut to the column, not lost with the status
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from plom.ex_t")), 1);
}

// An uncommitted update through dba locks the row, so writeBack on the main session cannot update
// it and throws.
TEST_F(ScriptExecutorTest, WriteBackOfARowLockedElsewhereFails) {
    storeRows(QStringLiteral("S1"), {QStringLiteral("insert into plom.ex_t values (1)")});
    auto& w = windowOn(QStringLiteral("S1"));
    dbaccess::Query lock(*dba);
    lock.setSqlText(QStringLiteral("update orvi_util.orvi_exs set script_err='busy' where script_name='S1'"));
    lock.execute();
    EXPECT_THROW(ScriptExecutor::writeBack(w.quSkripte, 0, RowOutcome{QStringLiteral("X"), QString(), true}),
                 dbaccess::OracleError);
    EXPECT_EQ(w.rowAt(0).stat, QStringLiteral("N")) << "a refused write-back leaves the list as it was";
    // Releases the lock held by dba's uncommitted update.
    dba->rollback();
}

// The text is over 3000 characters, so it must be read in full, not cut.
TEST_F(ScriptExecutorTest, LongTextIsReadWhole) {
    const QString text = QStringLiteral("insert into plom.ex_t values (1) --") + QString(3000, u'x');
    storeRows(QStringLiteral("S1"), {text});
    auto& w = windowOn(QStringLiteral("S1"));
    ASSERT_EQ(w.rowCount(), 1);
    // Both values of the second argument give the same full text.
    EXPECT_EQ(executor->longText(w.rowAt(0), true), text);
    EXPECT_EQ(executor->longText(w.rowAt(0), false), text);
}

} // namespace
