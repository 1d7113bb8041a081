// A script goes into the statement table whole or not at all: a failing insert, a database that cannot
// grow and a program killed in the middle of the load each leave no row of it, and nothing of it runs.
#include "DeploymentFixture.h"

#include "../access/TestClientIdentity.h"
#include "deployment/ScriptLoader.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace {

class LoadAtomicityTest : public DeploymentFixture {};

TEST_F(LoadAtomicityTest, FailingInsertInTheAutomaticRunStoresAndRunsNothing) {
    dbaExecute(QStringLiteral("create table plom.atom_t (a number)"));
    writeScriptFile(QStringLiteral("C:\\SQL\\ATOM.SQL"), "insert into plom.atom_t values (1)\r\n/\r\n"
                                                         "insert into plom.atom_t values (2)\r\n/\r\n"
                                                         "insert into plom.atom_t values (3)\r\n/\r\n");
    hooks().failExecution("insert into orvi_util.orvi_exs", 2, 1653);
    auto& w = autoWindow(QStringLiteral("ATOM"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ERROR ON ADDING SCRIPT   Number:2"));
    activate(w);
    EXPECT_TRUE(rowsOf(QStringLiteral("ATOM")).empty());
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from plom.atom_t")), 0) << "nothing of a failed load runs";
    EXPECT_TRUE(main->pExecuteScriptNapaka);
    EXPECT_TRUE(main->GetLastVer(main->connServer, main->connUser).isEmpty());
    EXPECT_FALSE(w.tiClose->isActive()) << "the window stays open with the failure";
}

TEST_F(LoadAtomicityTest, DatabaseThatCannotGrowStoresNothing) {
    // The file may grow by a few pages only; the script needs many more.
    const qint64 pages = QFileInfo(databaseFile()).size() / 4096;
    hooks().executeSqlite("PRAGMA max_page_count = " + std::to_string(pages + 8));
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("insert into plom.nothing values (%1) -- %2").arg(i).arg(QString(4000, u'x'))
              << QStringLiteral("/");
    deployment::ScriptLoader loader(main->osOracle);
    deployment::LoadOptions options;
    options.scriptName = QStringLiteral("FULL");
    const deployment::LoadResult result = loader.load(lines, options);
    hooks().executeSqlite("PRAGMA max_page_count = 1073741823");
    ASSERT_TRUE(result.failure) << "the load must fail on the full file";
    EXPECT_EQ(result.stored, 0);
    EXPECT_TRUE(rowsOf(QStringLiteral("FULL")).empty());
}

// --- A program killed while it loads ------------------------------------------------------------

constexpr int kStatements = 2000;

QStringList bigScript() {
    QStringList lines;
    for (int i = 1; i <= kStatements; ++i)
        lines << QStringLiteral("insert into plom.kill_t values (%1)").arg(i) << QStringLiteral("/");
    return lines;
}

// Run by the test below as a separate program (this test program, started again): loads the
// script into the database KALVENDO_LOAD_CHILD names and ends itself with SIGKILL just before
// the statement table's insert number KALVENDO_LOAD_KILL_AT, as a program killed there would.
TEST(LoadChild, LoadsTheBigScript) {
    const QString database = qEnvironmentVariable("KALVENDO_LOAD_CHILD");
    if (database.isEmpty())
        GTEST_SKIP() << "only run as the child of KilledLoadLeavesNoRow";
    dbaccess::Environment environment;
    environment.setClientIdentity(testClientIdentity());
    const int killAt = qEnvironmentVariableIntValue("KALVENDO_LOAD_KILL_AT");
    // Kept open for the load, so that the hook stays with the database the session logs on to.
    const auto db = environment.embeddedServer().open(database.toStdString());
    db->testHooks().onExecution("insert into orvi_util.orvi_exs", killAt, [] { ::raise(SIGKILL); });
    dbaccess::Session session(environment);
    session.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"), QStringLiteral("embedded:") + database);
    deployment::ScriptLoader loader(session);
    deployment::LoadOptions options;
    options.scriptName = QStringLiteral("KILLED");
    loader.load(bigScript(), options);
    std::fputs("loaded\n", stdout);
    std::fflush(stdout);
}

qint64 storedRows(const QString& database) {
    dbaccess::Environment environment;
    environment.setClientIdentity(testClientIdentity());
    dbaccess::Session session(environment);
    session.logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"), QStringLiteral("embedded:") + database);
    dbaccess::Query count(session);
    count.setSqlText(QStringLiteral("select count(*) from orvi_util.orvi_exs where script_name='KILLED'"));
    count.execute();
    return count.field(0).asInteger();
}

TEST(KilledLoad, LeavesNoRowOfTheScript) {
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("killed.kdb"));
    {
        dbaccess::Environment environment;
        environment.setClientIdentity(testClientIdentity());
        dbaccess::Session session(environment);
        session.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"), QStringLiteral("embedded:") + database);
        dbaccess::Query create(session);
        create.setSqlText(QStringLiteral("create table plom.kill_t (a number)"));
        create.execute();
    }
    // Killed before the first row, in the middle, and before the last: each leaves nothing.
    for (int killAt : {1, kStatements / 2, kStatements}) {
        SCOPED_TRACE(killAt);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KALVENDO_LOAD_CHILD"), database);
        environment.insert(QStringLiteral("KALVENDO_LOAD_KILL_AT"), QString::number(killAt));
        child.setProcessEnvironment(environment);
        // This test program again; it may run before any test made an application object.
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), {QStringLiteral("--gtest_filter=LoadChild.*")});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForFinished(600000)) << "hung";
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child was not killed: " << child.readAllStandardOutput().toStdString();
        EXPECT_FALSE(child.readAllStandardOutput().contains("loaded"));
        EXPECT_EQ(storedRows(database), 0) << "rows of a load killed before insert " << killAt;
    }
}

} // namespace
