// A script goes into the statement table whole or not at all: a failing insert, a database that cannot
// grow and a program killed in the middle of the load each leave no row of it, and nothing of it runs.
#include "DeploymentFixture.h"

#include "deployment/ScriptLoader.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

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
// script into the database KALVENDO_LOAD_CHILD names, and says on standard output when it starts.
TEST(LoadChild, LoadsTheBigScript) {
    const QString database = qEnvironmentVariable("KALVENDO_LOAD_CHILD");
    if (database.isEmpty())
        GTEST_SKIP() << "only run as the child of KilledLoadLeavesNoRow";
    dbaccess::Environment environment;
    dbaccess::Session session(environment);
    session.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"), QStringLiteral("embedded:") + database);
    deployment::ScriptLoader loader(session);
    deployment::LoadOptions options;
    options.scriptName = QStringLiteral("KILLED");
    std::fputs("loading\n", stdout);
    std::fflush(stdout);
    loader.load(bigScript(), options);
    std::fputs("loaded\n", stdout);
    std::fflush(stdout);
}

qint64 storedRows(const QString& database) {
    dbaccess::Environment environment;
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
    // How long a whole load takes here, to kill the next ones part-way.
    qint64 loadMs = 0;
    {
        dbaccess::Environment environment;
        dbaccess::Session session(environment);
        session.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"), QStringLiteral("embedded:") + database);
        dbaccess::Query create(session);
        create.setSqlText(QStringLiteral("create table plom.kill_t (a number)"));
        create.execute();
        deployment::ScriptLoader loader(session);
        deployment::LoadOptions options;
        options.scriptName = QStringLiteral("TIMED");
        QElapsedTimer timer;
        timer.start();
        ASSERT_FALSE(loader.load(bigScript(), options).failure);
        loadMs = timer.elapsed();
    }
    int killedMidway = 0;
    for (double fraction : {0.2, 0.5, 0.8}) {
        SCOPED_TRACE(fraction);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KALVENDO_LOAD_CHILD"), database);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LoadChild.*")});
        ASSERT_TRUE(child.waitForStarted());
        while (!child.readAllStandardOutput().contains("loading"))
            ASSERT_TRUE(child.waitForReadyRead(60000));
        QThread::msleep(static_cast<unsigned long>(loadMs * fraction));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished();
        const qint64 rows = storedRows(database);
        EXPECT_TRUE(rows == 0 || rows == kStatements) << rows << " rows of a killed load";
        if (rows == 0)
            ++killedMidway;
        // The next child loads into an empty script again.
        if (rows == kStatements) {
            dbaccess::Environment cleanEnvironment;
            dbaccess::Session clean(cleanEnvironment);
            clean.logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"), QStringLiteral("embedded:") + database);
            dbaccess::Query remove(clean);
            remove.setSqlText(QStringLiteral("delete from orvi_util.orvi_exs where script_name='KILLED'"));
            remove.execute();
            clean.commit();
        }
    }
    std::printf("killed during the load in %d of 3 trials (a whole load took %lld ms)\n", killedMidway, loadMs);
}

} // namespace
