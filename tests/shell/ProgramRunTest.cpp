// The program run from a shell without a display, as a scheduler runs it: it ends by itself, its exit
// status is 0 only for a complete success, and standard error says what failed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct RunCase {
    const char* name;
    const char* commands;        // the command file; empty: no file at all
    int exitCode;
    const char* standardError;   // a line that must be there; empty: nothing is asked of it
    const char* script = "insert into plom.run_t values (1)\r\n/\r\n";
    const char* absent = "";     // a line that must not be there
    const char* instance = "";   // instance.txt in the program folder; empty: none
    QByteArray registry = {};    // the user's registry file; empty: none
};

const char* const kInsertTwice = "insert into plom.run_t values (1)\r\n/\r\ninsert into plom.run_t values (1)\r\n/\r\n";
// Saved login data whose values are no cipher text.
const char* const kUndecipherableLogin =
    "[Software]\nWQDSorvane\\KalVendo\\LoginData\\Username=not a cipher\n"
    "WQDSorvane\\KalVendo\\LoginData\\Password=not a cipher\nWQDSorvane\\KalVendo\\LoginData\\Alias=DEMO\n";

class ProgramRunTest : public ::testing::TestWithParam<RunCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        QDir(work.path()).mkpath(QStringLiteral("home"));
        QDir(work.path()).mkpath(QStringLiteral("drives/C/SQL"));
        write(QStringLiteral("home/TNSNAMES.INI"),
              "[ALIAS]\r\nDEMO=embedded:" + work.filePath(QStringLiteral("demo.kdb")).toUtf8() + "\r\n");
        write(QStringLiteral("home/MONITOR.INI"), "[PL/SQL]\r\nCURR_LOADER=" + work.filePath(QStringLiteral("loader.sh")).toUtf8() + "\r\n");
        write(QStringLiteral("loader.sh"), "#!/bin/sh\nexit \"$1\"\n");
        QFile(work.filePath(QStringLiteral("loader.sh"))).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }

    void write(const QString& relative, const QByteArray& content) {
        QFile file(work.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Runs the program in the work folder with the command file; false when it did not end by itself.
    bool run(const QStringList& arguments) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("KALVENDO_HOME"), work.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("KALVENDO_DRIVES"), work.filePath(QStringLiteral("drives")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(work.path());
        program.start(QStringLiteral(KALVENDO_PROGRAM), arguments);
        const bool ended = program.waitForFinished(120000);
        if (!ended)
            program.kill();
        exitCode = program.exitCode();
        standardError = QString::fromLocal8Bit(program.readAllStandardError());
        return ended && program.exitStatus() == QProcess::NormalExit;
    }

    QTemporaryDir work;
    int exitCode = -1;
    QString standardError;
};

TEST_P(ProgramRunTest, EndsByItselfWithTheExitStatusOfTheRun) {
    const RunCase& c = GetParam();
    write(QStringLiteral("drives/C/SQL/UPG.SQL"), c.script);
    write(QStringLiteral("drives/C/SQL/PREP.SQL"), "create table plom.run_t (a number primary key)\r\n/\r\n");
    if (*c.commands)
        write(QStringLiteral("cmds.txt"), c.commands);
    if (*c.instance)
        write(QStringLiteral("home/instance.txt"), c.instance);
    if (!c.registry.isEmpty()) {
        QDir(work.path()).mkpath(QStringLiteral("config/KALVENDO"));
        write(QStringLiteral("config/KALVENDO/registry.conf"), c.registry);
    }
    ASSERT_TRUE(run({QStringLiteral("@cmds.txt")})) << standardError.toStdString();
    EXPECT_EQ(exitCode, c.exitCode) << standardError.toStdString();
    if (*c.standardError)
        EXPECT_TRUE(standardError.contains(QString::fromUtf8(c.standardError))) << standardError.toStdString();
    if (*c.absent)
        EXPECT_FALSE(standardError.contains(QString::fromUtf8(c.absent))) << standardError.toStdString();
    // Standard error is the run's report: the platform's own notices stay off it.
    EXPECT_FALSE(standardError.contains(QStringLiteral("This plugin does not support"))) << standardError.toStdString();
    EXPECT_FALSE(standardError.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << standardError.toStdString();
    EXPECT_FALSE(standardError.contains(QStringLiteral("PLOM PLOM"))) << "no password on standard error";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramRunTest,
    ::testing::Values(
        RunCase{"Success", "CONNECT PLOM PLOM DEMO\r\nSCRIPT PREP C:\\SQL\r\nSCRIPT UPG C:\\SQL\r\n", 0, ""},
        RunCase{"FailedLogon", "CONNECT PLOM WRONG DEMO\r\nSCRIPT UPG C:\\SQL\r\n", 1, "CONNECT PLOM *** DEMO",
                "", "CHECK SELECT ANY DICTIONARY"},
        RunCase{"StopOnError", "CONNECT PLOM PLOM DEMO\r\nSCRIPT UPG C:\\SQL\r\n", 1,
                "SCRIPT UPG C:\\SQL: ERROR: insert into plom.run_t values (1)"},
        RunCase{"StopOnErrorSaysWhy", "CONNECT PLOM PLOM DEMO\r\nSCRIPT PREP C:\\SQL\r\nSCRIPT UPG C:\\SQL\r\n", 1,
                "SCRIPT UPG C:\\SQL: ORA-00001: unique constraint", kInsertTwice},
        RunCase{"NoConnectLine", "OWNER PLOM\r\nSCRIPT UPG C:\\SQL\r\n", 1, "without a display nobody can give one",
                "", "CHECK SELECT ANY DICTIONARY"},
        RunCase{"SecondServerOfInstanceFile", "CONNECT PLOM PLOM DEMO\r\nOWNER PLOM\r\n", 1,
                "without a display nobody can give one", "", "", "DEMO\r\nDEMO\r\n"},
        RunCase{"UndecipherableLoginData", "USELOGINDATA\r\nCONNECT PLOM\r\nOWNER PLOM\r\n", 1, "cannot be deciphered",
                "", "", "", kUndecipherableLogin},
        RunCase{"CheckTablesOfMissingOwner", "CONNECT PLOM PLOM DEMO\r\nCHECK_TABLES NOSUCHOWNER NULL\r\n", 1,
                "CHECK_TABLES NOSUCHOWNER NULL: Owner NOSUCHOWNER does not exist!"},
        RunCase{"IzvediSqlMissingFile", "CONNECT PLOM PLOM DEMO\r\nIZVEDISQL C:\\SQL\\NONE.SQL\r\n", 1,
                "IZVEDISQL C:\\SQL\\NONE.SQL: CANNOT READ FILE C:\\SQL\\NONE.SQL"},
        RunCase{"MissingScriptFile", "CONNECT PLOM PLOM DEMO\r\nSCRIPT NONE C:\\SQL\r\n", 1,
                "SCRIPT NONE C:\\SQL: CANNOT READ FILE C:\\SQL\\NONE.sql"},
        RunCase{"UnknownWord", "CONNECT PLOM PLOM DEMO\r\nSCRIPTS UPG C:\\SQL\r\n", 1, "SCRIPTS UPG C:\\SQL: Unknown command SCRIPTS."},
        RunCase{"FailedLastVersionCheck", "CONNECT PLOM PLOM DEMO\r\nLASTVERSIONCHECK NEVER_RUN\r\n", 1,
                "LASTVERSIONCHECK NEVER_RUN: No script of NEVER_RUN has an executed statement"},
        RunCase{"FailedImport", "CONNECT PLOM PLOM DEMO\r\nIMPORT 3\r\n", 1, "IMPORT 3: NAPAČEN LOAD UKAZ"},
        RunCase{"EmptyCommandFile", "\r\n", 1, "is empty"},
        RunCase{"MissingCommandFile", "", 1, "does not exist"}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// The command words may come on the command line instead of in a file: without a CONNECT among
// them the run ends at once, as with the file.
TEST_F(ProgramRunTest, CommandWordsWithoutAConnectEndTheRun) {
    ASSERT_TRUE(run({QStringLiteral("OWNER"), QStringLiteral("X")})) << standardError.toStdString();
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(standardError.contains(QStringLiteral("without a display nobody can give one"))) << standardError.toStdString();
}

// A tolerated error (a DROP INDEX of an index that is not there) is a finished statement: the
// script is complete, and its rerun succeeds as the first run did.
TEST_F(ProgramRunTest, ToleratedErrorSucceedsOnEveryRun) {
    write(QStringLiteral("drives/C/SQL/TOL.SQL"), "drop index plom.no_such_index\r\n/\r\n");
    write(QStringLiteral("cmds.txt"), "CONNECT PLOM PLOM DEMO\r\nSCRIPT TOL C:\\SQL\r\n");
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(run({QStringLiteral("@cmds.txt")})) << standardError.toStdString();
        EXPECT_EQ(exitCode, 0) << "round " << round << ": " << standardError.toStdString();
    }
}

// A script stored before and not all executed fails the run; one whose rows all ran is skipped.
TEST_F(ProgramRunTest, StoredScriptIsSkippedOnlyWhenEveryRowRan) {
    write(QStringLiteral("drives/C/SQL/UPG.SQL"), "create table plom.twice_t (a number)\r\n/\r\n");
    write(QStringLiteral("drives/C/SQL/BAD.SQL"), "insert into plom.no_such_table values (1)\r\n/\r\n");
    write(QStringLiteral("cmds.txt"), "CONNECT PLOM PLOM DEMO\r\nSCRIPT UPG C:\\SQL\r\n");
    ASSERT_TRUE(run({QStringLiteral("@cmds.txt")}));
    EXPECT_EQ(exitCode, 0);
    ASSERT_TRUE(run({QStringLiteral("@cmds.txt")})) << "a second run skips the executed script";
    EXPECT_EQ(exitCode, 0) << standardError.toStdString();

    write(QStringLiteral("cmds.txt"), "CONNECT PLOM PLOM DEMO\r\nSCRIPT BAD C:\\SQL\r\n");
    ASSERT_TRUE(run({QStringLiteral("@cmds.txt")}));
    EXPECT_EQ(exitCode, 1);
    ASSERT_TRUE(run({QStringLiteral("@cmds.txt")}));
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(standardError.contains(QStringLiteral("SCRIPT BAD IS NOT COMPLETE: 0 NOT EXECUTED, 1 WITH ERRORS")))
        << standardError.toStdString();
}

} // namespace

namespace {

// A connect string of any length: an embedded database in a folder with a long path.
TEST_F(ProgramRunTest, LongEmbeddedConnectStringLogsOn) {
    const QString folder = QStringLiteral("databases/") + QString(80, u'd');
    ASSERT_TRUE(QDir(work.path()).mkpath(folder));
    // Values of the command language come upper-cased; the folders are found without regard to case.
    const QString database = work.filePath(folder + QStringLiteral("/LONG.KDB"));
    write(QStringLiteral("drives/C/SQL/UPG.SQL"), "create table plom.long_t (a number)\r\n/\r\n");
    write(QStringLiteral("cmds.txt"), "CONNECT PLOM PLOM embedded:" + database.toUtf8() + "\r\nSCRIPT UPG C:\\SQL\r\n");
    ASSERT_TRUE(run({QStringLiteral("@cmds.txt")})) << standardError.toStdString();
    EXPECT_EQ(exitCode, 0) << standardError.toStdString();
    EXPECT_TRUE(QFile::exists(database));
}

} // namespace
