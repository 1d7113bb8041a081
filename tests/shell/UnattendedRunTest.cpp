// The unattended run against the embedded database: dispatch to driven windows, the checks, the loader and the close rule.
#include "access/DataSet.h"
#include "access/Query.h"
#include "shell/UnattendedRun.h"

#include "../ui/UiTestSupport.h"
#include "UnattendedRunFixture.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// Drives TfmMain's unattended run and checks what it does against the embedded database. The run's
// commands come either from the command-line arguments or from an @-prefixed command file. Each
// test creates the main window with createMain, registers FakeWindow handlers under command words
// with registerWindow, queues the dialog answers it expects, and then calls activate to start the
// run. A handler receives a DrivenCommand and returns a DrivenResult, and it may set workspace
// flags such as pExecuteScriptNapaka or VersionOK that the run reads afterwards. closes() and
// runExitCode() then report how the run ended, and the IMPORT tests wait on the event loop because
// the loader's end arrives as an event.
TEST_F(UnattendedRunTest, WindowCommandWithoutWindowFailsNamingItAndStaysOpen) {
    createMain({"GRANT", "PLOM", "ADMIN"});
    // No window is registered under GRANT, so the run cannot dispatch the command; the queued Ok
    // answer expects an error message that contains GRANT.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("GRANT"));
    activate();
    // A command that finds no window fails the run, and the program stays open.
    EXPECT_FALSE(closes());
}

// One row of the close-rule table: the arguments that start the run, what the window does with its
// command, and whether the run ends by closing the program.
struct CloseCase {
    const char* name;
    QStringList arguments;
    // A null act leaves the workspace flags untouched, so ScriptSucceeded closes while
    // VersionsDiffer stays open because VersionOK is never set.
    std::function<DrivenResult(workspace::Workspace&, DrivenCommand&)> act;
    bool closes;
};

class UnattendedRunCloseTest : public UnattendedRunTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(UnattendedRunCloseTest, CloseTimerFollowsTheWindowsResult) {
    const CloseCase& c = GetParam();
    createMain(c.arguments);
    // The first argument is the command word, so the window joins under it; {"VERSION",
    // "C:\\VER\\APP"} registers VERSION.
    FakeWindow& window = registerWindow(c.arguments.first());
    window.act = c.act;
    activate();
    // Exactly one command reaches the window, so the close decision rests on that single result.
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(closes(), c.closes);
}

// Taken together, the rows give the rule: Done closes unless the command's workspace flag says
// otherwise (pExecuteScriptNapaka set for SCRIPT, VersionOK unset for VERSION), and each KeepOpen
// row stays open.
INSTANTIATE_TEST_SUITE_P(
    Results, UnattendedRunCloseTest,
    ::testing::Values(
        CloseCase{"ScriptSucceeded", {"SCRIPT", "UPG", "C:\\SQL"}, nullptr, true},
        CloseCase{"ScriptStoppedOnError", {"SCRIPT", "UPG", "C:\\SQL"},
                  [](workspace::Workspace& m, DrivenCommand&) {
                      // Setting pExecuteScriptNapaka while still returning Done is enough to keep
                      // the program open.
                      m.pExecuteScriptNapaka = true;
                      return DrivenResult::Done;
                  },
                  false},
        CloseCase{"ErrorsLeftInvalidObjects", {"ERRORS", "AUDIT"},
                  [](workspace::Workspace&, DrivenCommand&) { return DrivenResult::KeepOpen; }, false},
        CloseCase{"VersionsDiffer", {"VERSION", "C:\\VER\\APP"}, nullptr, false},
        CloseCase{"VersionsMatch", {"VERSION", "C:\\VER\\APP"},
                  [](workspace::Workspace& m, DrivenCommand&) {
                      // VersionOK is what lets a VERSION run close; without it, as in
                      // VersionsDiffer, the program stays open.
                      m.VersionOK = true;
                      return DrivenResult::Done;
                  },
                  true},
        CloseCase{"SystemCheckStaysOpenForTheUser", {"SISTEM"},
                  [](workspace::Workspace&, DrivenCommand&) { return DrivenResult::KeepOpen; }, false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(UnattendedRunTest, WindowsReceiveTheValuesTheRunPrepared) {
    // The lines are CRLF-terminated and written in lower case, yet upg_1 and c:\\sql reach the
    // window as UPG_1 and C:\\SQL.
    writeProgramFile(QStringLiteral("cmds.txt"),
                     "SCRIPT upg_1 c:\\sql\r\nERRORS audit\r\nCOMPARE c:\\ref.sfg c:\\cur.sfg c:\\out\\diff.txt\r\n"
                     "SISTEM\r\nIZVEDISQL c:\\q\\stavki.sql\r\nVERSION c:\\ver\\app\r\n");
    createMain({"@cmds.txt"});
    std::vector<DrivenCommand> received;
    // Every handler appends to the same vector, so the order in received follows the order in
    // which the file's lines were dispatched.
    for (const char* word : {"SCRIPT", "ERRORS", "COMPARE", "SISTEM", "IZVEDISQL", "VERSION"}) {
        registerWindow(QString::fromLatin1(word)).act = [&received](workspace::Workspace&, DrivenCommand& command) {
            received.push_back(command);
            return DrivenResult::Done;
        };
    }
    activate();
    ASSERT_EQ(received.size(), 6u);
    EXPECT_EQ(received[0].value1, QStringLiteral("UPG_1"));
    EXPECT_EQ(received[0].value2, QStringLiteral("C:\\SQL"));
    // Besides passing the name to the window, SCRIPT records it on the main window as
    // currentScript.
    EXPECT_EQ(main->currentScript, QStringLiteral("UPG_1"));
    EXPECT_EQ(received[1].value1, QStringLiteral("PLOM"));   // AUDIT: the connected user
    // The organisation code comes from PLOM.PR107PAR; the given file name itself is not used.
    EXPECT_EQ(received[2].value3, QStringLiteral("C:\\OUT\\DFKALV!.txt"));
    // The SISTEM line has no arguments, so both values come from the run itself.
    EXPECT_EQ(received[3].value1, QStringLiteral("a:\\SIKALV"));
    EXPECT_EQ(received[3].value2, QStringLiteral("a:\\SHKALV"));
    EXPECT_EQ(received[4].value1, QStringLiteral("C:\\Q\\STAVKI.SQL"));
    // IZVEDISQL takes its second value from the folder of the given SQL file.
    EXPECT_EQ(received[4].value2, QStringLiteral("C:\\Q\\QUKALV.txt"));
    // VERSION appends .VER to the given path and passes ALL as its third value.
    EXPECT_EQ(received[5].value1, QStringLiteral("C:\\VER\\APP.VER"));
    EXPECT_EQ(received[5].value3, QStringLiteral("ALL"));
    // The report header of COMPARE was written first, from the organisation's parameters.
    const QString stars(48, u'*');
    // The header has eight lines: a 48-star rule, three lines of organisation data, a second rule
    // and three empty lines.
    EXPECT_EQ(main->meVhod, (QStringList{stars, QStringLiteral("KALVENDO D.O.O."), QStringLiteral("Dunajska cesta 1,1000 Ljubljana"),
                                         QStringLiteral("01 234 56 78"), stars, QString(), QString(), QString()}));
}

TEST_F(UnattendedRunTest, MatchingVersionFileIsKeptAsCop) {
    // Files live under the drives folder, so c:\\ver\\app on the command line maps to C/VER/APP
    // there.
    ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("C/VER")));
    // An older APP.COP already exists, which shows that a matched version replaces the copy rather
    // than keeping it.
    QFile old(drivePath(QStringLiteral("C/VER/APP.COP")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old copy");
    old.close();
    QFile file(drivePath(QStringLiteral("C/VER/APP.VER")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("checked");
    file.close();

    createMain({"VERSION", "c:\\ver\\app"});
    registerWindow(QStringLiteral("VERSION")).act = [](workspace::Workspace& m, DrivenCommand&) {
        m.VersionOK = true;
        return DrivenResult::Done;
    };
    activate();
    // After a matching version, the .VER file is gone and its content now sits in the .COP file in
    // place of the old copy.
    EXPECT_FALSE(QFile::exists(drivePath(QStringLiteral("C/VER/APP.VER"))));
    QFile copy(drivePath(QStringLiteral("C/VER/APP.COP")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("checked"));
}

TEST_F(UnattendedRunTest, ActivationsDuringTheRunDoNotStartItAgain) {
    // The CONNECT line logs on before SCRIPT is dispatched.
    writeProgramFile(QStringLiteral("cmds.txt"), "CONNECT plom plom demo\r\nSCRIPT upg\r\n");
    createMain({"@cmds.txt"});
    FakeWindow& window = registerWindow(QStringLiteral("SCRIPT"));
    window.act = [this](workspace::Workspace&, DrivenCommand&) {
        // A modal window closing gives the focus back to the main window.
        main->FormActivate();
        // The nested activation must not restart the list: the run is still in progress, and the
        // window still holds only this one command.
        EXPECT_TRUE(main->unattendedRunInProgress());
        return DrivenResult::Done;
    };
    activate();
    EXPECT_EQ(window.received.size(), 1u);
    // The in-progress flag is cleared once the list ends.
    EXPECT_FALSE(main->unattendedRunInProgress());
    EXPECT_TRUE(closes());
    // A later activation runs nothing either.
    main->FormActivate();
    // The run starts once per program, not once per activation.
    EXPECT_EQ(window.received.size(), 1u);
}

TEST_F(UnattendedRunTest, RefusedLargeRollbackSegmentFailsTheRun) {
    // failExecution makes the LARGERB activation fail with Oracle error 1598, and the queued
    // answer expects ORA-01598 in the message shown.
    hooks().failExecution("activateLARGERB", 1, 1598, "rollback segment 'RBBIG' is not online");
    writeProgramFile(QStringLiteral("cmds.txt"), "LARGERB ON RBBIG\r\nSCRIPT upg\r\n");
    createMain({"@cmds.txt"});
    registerWindow(QStringLiteral("SCRIPT"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ORA-01598"));
    activate();
    // A refused segment fails the whole run with status 1.
    EXPECT_EQ(main->runExitCode(), 1);
}

TEST_F(UnattendedRunTest, LargeRollbackSegmentIsSwitchedOfflineAtTheEndOfTheList) {
    writeProgramFile(QStringLiteral("cmds.txt"), "LARGERB ON RBBIG\r\nSCRIPT upg\r\n");
    createMain({"@cmds.txt"});
    // Reads the status through whichever session it is given, so it can be called both inside the
    // window and after the run.
    const auto segmentStatus = [](dbaccess::Session& session) {
        dbaccess::DataSet status(session);
        status.setSqlText(QStringLiteral("select status from v$rollstat where usn = 5"));
        status.open();
        return status.field(0).asString();
    };
    QString statusDuringTheList;
    registerWindow(QStringLiteral("SCRIPT")).act = [&](workspace::Workspace& m, DrivenCommand&) {
        statusDuringTheList = segmentStatus(m.osOracle);
        return DrivenResult::Done;
    };
    activate();
    // ONLINE during SCRIPT shows that LARGERB ON took effect before the next line; OFFLINE
    // afterwards shows that the run switches the segment off when the list ends.
    EXPECT_EQ(statusDuringTheList, QStringLiteral("ONLINE"));
    EXPECT_EQ(segmentStatus(main->osOracle), QStringLiteral("OFFLINE"));
    // currLargeRB goes back to N, but the segment's name is kept.
    EXPECT_EQ(main->currLargeRB, QStringLiteral("N"));
    EXPECT_EQ(main->currLargeRBName, QStringLiteral("RBBIG"));
    EXPECT_TRUE(closes());
}

// --- LASTVERSIONCHECK -------------------------------------------------------------------------

class LastVersionCheckTest : public UnattendedRunTest {
protected:
    // The file the check writes when none of the listed names has been executed.
    QString errorFile() const { return drivePath(QStringLiteral("C/prenos/kalvendo.err")); }
};

TEST_F(LastVersionCheckTest, ExecutedScriptLetsTheListGoOn) {
    ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("C/prenos")));
    // The list may be quoted and contain spaces; one executed name, DEMO_2024_1, is enough for the
    // list to go on.
    writeProgramFile(QStringLiteral("cmds.txt"), "LASTVERSIONCHECK \"OTHER, DEMO_2024_1\"\r\nSCRIPT upg\r\n");
    createMain({"@cmds.txt"});
    FakeWindow& window = registerWindow(QStringLiteral("SCRIPT"));
    activate();
    EXPECT_EQ(window.received.size(), 1u);
    // When a name matches, no error file is written.
    EXPECT_FALSE(QFile::exists(errorFile()));
    EXPECT_TRUE(closes());
}

TEST_F(LastVersionCheckTest, NoneExecutedWritesTheListAndSkipsTheRest) {
    ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("C/prenos")));
    // Only whole names count: the executed DEMO_2024_1 is no part of OLD_DEMO_2024_1.
    writeProgramFile(QStringLiteral("cmds.txt"), "LASTVERSIONCHECK OLD_DEMO_2024_1,DEMO_2024\r\nSCRIPT upg\r\n");
    createMain({"@cmds.txt"});
    FakeWindow& window = registerWindow(QStringLiteral("SCRIPT"));
    activate();
    // No name matched, so SCRIPT is skipped, yet the run still counts as finished and closes.
    EXPECT_TRUE(window.received.empty());
    QFile file(errorFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The list is written to kalvendo.err exactly as given, followed by CRLF.
    EXPECT_EQ(file.readAll(), QByteArray("OLD_DEMO_2024_1,DEMO_2024\r\n"));
    EXPECT_TRUE(closes());
}

TEST_F(LastVersionCheckTest, MissingFolderEndsTheRunWithTheErrorAndStaysOpen) {
    // C/prenos is not created here, so the error file cannot be written.
    writeProgramFile(QStringLiteral("cmds.txt"), "LASTVERSIONCHECK NEVER_RUN\r\nSCRIPT upg\r\n");
    createMain({"@cmds.txt"});
    FakeWindow& window = registerWindow(QStringLiteral("SCRIPT"));
    // The run ends with a message naming kalvendo.err, skips SCRIPT and stays open.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("kalvendo.err"));
    activate();
    EXPECT_TRUE(window.received.empty());
    EXPECT_FALSE(closes());
}

// --- IMPORT -----------------------------------------------------------------------------------

class ImportTest : public UnattendedRunTest {
protected:
    // The first activation starts the list; the loader's end comes as an event, after which the
    // list and the run go on.
    void activateAndRun() {
        // The first activation returns while the loader is still running, so the end of the run
        // has to be awaited.
        activate();
        // Waits up to 60 s, turning the event loop, until the run reports that it is no longer in
        // progress.
        EXPECT_TRUE(uitest::waitUntil([this] { return !main->unattendedRunInProgress(); }, 60000))
            << "the run did not end";
    }

    // A loader that exits with the code given as its argument, after `sleep` when given.
    QString writeLoader(const QByteArray& sleep = {}) {
        const QString path = home.filePath(QStringLiteral("loader.sh"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The script exits with its first argument, so the IMPORT line's argument becomes the
        // loader's exit code: IMPORT 1 ends with code 1.
        file.write("#!/bin/sh\n" + (sleep.isEmpty() ? QByteArray() : "sleep " + sleep + "\n") + "exit \"$1\"\n");
        file.close();
        // The owner execute bit is needed for the process to start the script.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
};

struct ImportCase {
    const char* name;
    const char* commands;
    // The number of failed loads, each of which shows one message.
    int failureMessages;
    bool closes;
};

class ImportExitCodeTest : public ImportTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ImportExitCodeTest, LastExitCodeDecides) {
    const ImportCase& c = GetParam();
    writeProgramFile(QStringLiteral("cmds.txt"), c.commands);
    createMain({"@cmds.txt"});
    main->currLoader = writeLoader();
    // Each failing load shows a message naming the loader command with its argument 1.
    for (int i = 0; i < c.failureMessages; ++i)
        dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("NAPAČEN LOAD UKAZ: ") + main->currLoader + " 1");
    activateAndRun();
    EXPECT_EQ(closes(), c.closes);
}

// ZeroAfterOne shows that only the last exit code decides: the earlier failure is reported, but
// the program closes after the later success.
INSTANTIATE_TEST_SUITE_P(
    ExitCodes, ImportExitCodeTest,
    ::testing::Values(ImportCase{"Zero", "IMPORT 0\r\n", 0, true},
                      ImportCase{"One", "IMPORT 1\r\n", 1, false},
                      ImportCase{"ZeroAfterOne", "IMPORT 1\r\nIMPORT 0\r\n", 1, true}),
    [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

TEST_F(ImportTest, TheRunWaitsForASleepingLoaderAsAnEventAndItsExitCodeDecides) {
    writeProgramFile(QStringLiteral("cmds.txt"), "IMPORT 1\r\nSCRIPT upg\r\n");
    createMain({"@cmds.txt"});
    // The loader sleeps one second, long enough to observe the run waiting after activate has
    // returned.
    main->currLoader = writeLoader("1");
    FakeWindow& window = registerWindow(QStringLiteral("SCRIPT"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("NAPAČEN LOAD UKAZ: ") + main->currLoader + " 1");
    activate();
    // The activation has returned to the event loop while the loader sleeps.
    EXPECT_TRUE(main->unattendedRunInProgress()) << "the window thread waited for the loader";
    EXPECT_TRUE(window.received.empty()) << "the next line waits for the loader's end";
    // A 10 ms timer counts event-loop turns; more than ten ticks while waiting shows that the
    // loader did not block the thread.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(10);
    ASSERT_TRUE(uitest::waitUntil([this] { return !main->unattendedRunInProgress(); }, 60000));
    EXPECT_GT(ticks, 10) << "the event loop kept turning while the loader ran";
    EXPECT_EQ(window.received.size(), 1u) << "the list went on after the loader";
    EXPECT_FALSE(closes()) << "the failed load keeps the program open, as before";
    // The failed load leaves exit status 1, even though SCRIPT ran after it.
    EXPECT_EQ(main->runExitCode(), 1);
}

TEST_F(ImportTest, LoaderThatCannotStartEndsTheRun) {
    writeProgramFile(QStringLiteral("cmds.txt"), "IMPORT 0\r\nSCRIPT upg\r\n");
    createMain({"@cmds.txt"});
    // The path names no file, so the process cannot be started.
    main->currLoader = home.filePath(QStringLiteral("no-such-loader"));
    FakeWindow& window = registerWindow(QStringLiteral("SCRIPT"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("Ne morem štartati procesa."));
    activateAndRun();
    // A loader that cannot start ends the run there, and SCRIPT is never dispatched.
    EXPECT_TRUE(window.received.empty());
    EXPECT_FALSE(closes());
}

// --- RESTRICTEDLOGIN --------------------------------------------------------------------------

class RestrictedLoginTest : public UnattendedRunTest {
protected:
    void createHookedMain(const QStringList& arguments) {
        // Uses the hooked dialogs instead of the fixture's dialogs, so that a step can run after a
        // message has been answered.
        main = std::make_unique<shell::TfmMain>(environment, hooked, arguments);
    }

    // Whether a user without the restricted-session right can log on now.
    bool ordinaryLogonAllowed() {
        // A logon as JANEZ that raises OracleError means ordinary users are being refused.
        try {
            logon(QStringLiteral("JANEZ"), QStringLiteral("JANEZ"));
            return true;
        } catch (const dbaccess::OracleError&) {
            return false;
        }
    }

    // Any dialog nobody expected is reported as a test failure rather than answered.
    HookedDialogs hooked{[](const QString& failure) { ADD_FAILURE() << failure.toStdString(); }};
};

TEST_F(RestrictedLoginTest, WaitsUntilOrdinaryUsersHaveLeft) {
    // DIRERU stays logged on, so the restricted-session check finds a non-restricted session.
    auto direru = logon(QStringLiteral("DIRERU"), QStringLiteral("DIRERU"));
    writeProgramFile(QStringLiteral("cmds.txt"), "RESTRICTEDLOGIN ENABLE STOP\r\nSCRIPT upg\r\n");
    createHookedMain({"@cmds.txt"});
    FakeWindow& window = registerWindow(QStringLiteral("SCRIPT"));
    // "No": wait on; meanwhile the ordinary user logs off, so the next listing is empty.
    hooked.answerMessage(platform::DialogResult::No, QStringLiteral("DIRERU"));
    // afterMessage runs once the No has been given and logs DIRERU off, so the next check finds no
    // ordinary session and the list goes on.
    hooked.afterMessage = [&direru] { direru->logoff(); };
    activate();
    EXPECT_EQ(window.received.size(), 1u);
    // The restricted mode stays in force after the list.
    EXPECT_FALSE(ordinaryLogonAllowed());
    EXPECT_TRUE(closes());
}

TEST_F(RestrictedLoginTest, GivingUpOpensTheDatabaseAgainAndEndsTheList) {
    auto direru = logon(QStringLiteral("DIRERU"), QStringLiteral("DIRERU"));
    writeProgramFile(QStringLiteral("cmds.txt"), "RESTRICTEDLOGIN ENABLE STOP\r\nSCRIPT upg\r\n");
    createHookedMain({"@cmds.txt"});
    FakeWindow& window = registerWindow(QStringLiteral("SCRIPT"));
    // Yes gives up waiting; the run then allows ordinary logons again and skips the remaining
    // lines.
    hooked.answerMessage(platform::DialogResult::Yes, QStringLiteral("There are non restricted sessions!"));
    activate();
    EXPECT_TRUE(window.received.empty());
    EXPECT_TRUE(ordinaryLogonAllowed());
    EXPECT_EQ(main->runExitCode(), 1) << "the lines after it did not run";
}

} // namespace

namespace {

// A command file that cannot drive a run ends the program at once, saying why, with status 1.
TEST_F(UnattendedRunTest, CommandFileThatCannotDriveARunEndsTheProgram) {
    struct Case {
        const char* name;
        QByteArray content;   // empty name: no file at all
        const char* reason;
    };
    // Only blank lines, so the file exists but holds no line to run.
    writeProgramFile(QStringLiteral("empty.txt"), "\r\n  \r\n");
    // No line starts with a command word; SCRIPTS is not SCRIPT.
    writeProgramFile(QStringLiteral("junk.txt"), "hello world\r\nSCRIPTS UPG\r\n");
    // none.txt is never written, so its case exercises a missing file.
    const Case cases[] = {{"none.txt", {}, "does not exist"}, {"empty.txt", {}, "is empty"}, {"junk.txt", {}, "holds no command"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        createMain({QStringLiteral("@") + QString::fromLatin1(c.name), "PLOM", "PLOM", "DEMO"});
        FakeWindow& script = registerWindow(QStringLiteral("SCRIPT"));
        dialogs.answerMessage(platform::DialogResult::Ok, QString::fromLatin1(c.reason));
        // FormActivate is called directly; the failure happens on this first activation.
        main->FormActivate();
        EXPECT_TRUE(script.received.empty());
        // terminatedWith reports the status the program asked the dialogs to terminate with.
        EXPECT_EQ(dialogs.terminatedWith(), 1);
        EXPECT_EQ(main->runExitCode(), 1);
        EXPECT_FALSE(main->osOracle.isConnected()) << "nothing is logged on for a run that cannot run";
        // Destroying the main window between cases lets each case start from a new one.
        main.reset();
    }
}

} // namespace
