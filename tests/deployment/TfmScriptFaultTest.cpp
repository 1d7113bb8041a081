// Regressions of the script window: characters kept as the file has them, the file that Save writes, the open dialog's
// folder, the Slovenian progress texts, a second All during a run, long statements, a statement that never ends, and a
// click while another window holds the session.
#include "DeploymentFixture.h"
#include "../shell/SessionHold.h"

#include "platform/WindowsPath.h"

#include <QFile>
#include <QLabel>
#include <QToolButton>

namespace {

class TfmScriptFaultTest : public DeploymentFixture {
protected:
    QByteArray fileBytes(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    deployment::TfmScript& filePage(const QString& name, const QString& folder = QStringLiteral("C:\\SQL")) {
        auto& w = createWindow();
        w.tbOpenFClick();
        w.edSkripta->setText(name);
        w.edDir->setText(folder);
        main->currentScript = name;
        return w;
    }

    static void serveEventsFor(int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

// A no-break space (0xA0 in Windows-1250) is stored and run as it is, not as a plain space, and
// a save without edits writes the file back byte for byte.
TEST_F(TfmScriptFaultTest, NoBreakSpacesReachTheTableAndTheDatabase) {
    dbaExecute(QStringLiteral("create table plom.nb_t (a varchar2(20))"));
    const QByteArray content = "insert into plom.nb_t values ('a\xA0" "b')\r\n/\r\n";
    const QString path = writeScriptFile(QStringLiteral("C:\\SQL\\NBSP.SQL"), content);
    auto& w = filePage(QStringLiteral("NBSP"));
    ASSERT_TRUE(w.openScriptFile());
    w.btScriptPutClick();
    settle(w);
    ASSERT_EQ(rowsOf(QStringLiteral("NBSP")).size(), 1u);
    EXPECT_TRUE(rowsOf(QStringLiteral("NBSP"))[0].cont.contains(QChar(0x00A0)));

    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPTS EXECUTED OK"));
    runAll(w);
    EXPECT_EQ(dbaCount(QString::fromUtf8("select count(*) from plom.nb_t where a = 'a\u00A0b'")), 1);

    w.tbOpenFClick();
    dialogs.answerMessage(platform::DialogResult::Ok);
    w.btSaveScriptClick();
    EXPECT_EQ(fileBytes(path), content);
}

// After a script was opened, a folder and name whose file is missing make the current script
// another one: Save writes that script's file, creating it, and leaves the first file alone.
TEST_F(TfmScriptFaultTest, SaveWritesTheCurrentScriptsFileAndCreatesIt) {
    const QString first = writeScriptFile(QStringLiteral("C:\\SQL\\FIRST.SQL"), "select 1 from dual\r\n/\r\n");
    auto& w = filePage(QStringLiteral("FIRST"));
    ASSERT_TRUE(w.openScriptFile());
    w.edSkripta->setText(QStringLiteral("SECOND"));
    dialogs.answerOpenFile(QString());   // SECOND.SQL is not there: the dialog comes, and is cancelled
    EXPECT_FALSE(w.openScriptFile());
    w.meVse->setText(QStringLiteral("select 2 from dual\r\n/\r\n"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("Done"));
    w.btSaveScriptClick();
    EXPECT_EQ(fileBytes(first), QByteArray("select 1 from dual\r\n/\r\n"));
    EXPECT_EQ(fileBytes(drives.filePath(QStringLiteral("C/SQL/SECOND.sql"))), QByteArray("select 2 from dual\r\n/\r\n"));
}

// The dialog starts in the folder edit's folder as this system has it, and a chosen file puts a
// path back that maps to it again.
TEST_F(TfmScriptFaultTest, OpenDialogStartsInTheMappedFolderAndGivesBackAMappablePath) {
    const QString path = writeScriptFile(QStringLiteral("C:\\SQL\\REL\\Chosen.sql"), "select 1 from dual\r\n/\r\n");
    auto& w = filePage(QString(), QStringLiteral("C:\\SQL\\REL"));
    dialogs.answerOpenFile(path);
    ASSERT_TRUE(w.openScriptFile());
    const platform::DialogCall& call = dialogs.calls().back();
    EXPECT_EQ(QDir(call.file.initialFolder).canonicalPath(), QDir(drives.filePath(QStringLiteral("C/SQL/REL"))).canonicalPath());
    EXPECT_EQ(w.edDir->text(), QStringLiteral("C:\\SQL\\REL"));
    EXPECT_EQ(w.edSkripta->text(), QStringLiteral("CHOSEN"));
    EXPECT_EQ(platform::WindowsPath::fromEnvironment().toLocal(w.edDir->text() + u'\\' + w.edSkripta->text() + QStringLiteral(".sql")),
              path);
}

TEST_F(TfmScriptFaultTest, ProgressPanelAndHeaderSpeakSlovenian) {
    main->currLanguage = QStringLiteral("SLO");
    auto& w = createWindow();
    QStringList texts{w.LabelType->text()};
    for (const QWidget* panel : {w.paGlava, w.paStat, w.findChild<QWidget*>(QStringLiteral("paTools"))})
        for (QLabel* label : panel->findChildren<QLabel*>())
            texts << label->text();
    for (const char* expected : {"Trenutna", "Številka skripte:", "Napaka", "Aktivna skripta:", "Flt/Napaka", " Tip:",
                                 "Zadnja verzija:"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(w.spFltScript->text(), QStringLiteral("Osveži"));
    for (const char* english : {"Current :", "Script number:", "Errors:", "ACTIVE SCRIPT:", "Filt./Error:", "Type:",
                                "Last version:"})
        EXPECT_FALSE(texts.contains(QString::fromUtf8(english))) << english;
}

// A second click on All while the run is under way starts nothing, in either mode: the last
// statement runs once. Every command that starts, changes or filters a run waits for its end.
TEST_F(TfmScriptFaultTest, SecondAllDuringARunIsIgnored) {
    dbaExecute(QStringLiteral("create table plom.once_t (a number primary key)"));
    for (bool worker : {false, true}) {
        SCOPED_TRACE(worker ? "worker" : "direct");
        const QString script = worker ? QStringLiteral("ONCE_W") : QStringLiteral("ONCE_D");
        storeRows(script, {QStringLiteral("begin dbms_lock.sleep(0.2); end;"),
                           QStringLiteral("insert into plom.once_t values (%1)").arg(worker ? 2 : 1)});
        auto& w = windowOn(script);
        w.cbThread->setChecked(worker);
        dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPTS EXECUTED OK"));
        w.spExecAllScriptClick();
        EXPECT_TRUE(w.btStop->isEnabled());
        for (QWidget* command : std::initializer_list<QWidget*>{
                 w.spExecAllScript, w.spExecOne, w.sbNeizvedeno, w.spDelete, w.spDeleteAll, w.cbShowType, w.cbAllScripts,
                 w.cbStat, w.spFltScript, w.edFilter, w.edNapaka, w.tbSearch, w.tbStat, w.tbDeleteMore, w.tbOpenF,
                 w.tbRun, w.ToolButton2, w.btDelete, w.btFind, w.btStatRefresh, w.btShowScript})
            EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
        w.spExecAllScriptClick();
        w.spExecOneClick();
        w.sbNeizvedenoClick();
        w.spDeleteAllClick();
        ASSERT_TRUE(waitForRun(w));
        serveEventsFor(200);
        EXPECT_FALSE(w.isRunning());
        EXPECT_EQ(statusesOf(script), (QStringList{QStringLiteral("X"), QStringLiteral("X")}));
        EXPECT_TRUE(w.spExecAllScript->isEnabled());
        delete window.data();
    }
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from plom.once_t")), 2);
}

// A statement of a megabyte shows as a bounded preview in the progress pane and in the stop box.
TEST_F(TfmScriptFaultTest, LongStatementIsPreviewedNotShownWhole) {
    const QString huge = QStringLiteral("insert into plom.no_such_table values (1) /* ") + QString(1'000'000, u'x')
        + QStringLiteral(" */");
    storeRows(QStringLiteral("HUGE"), {huge});
    auto& w = windowOn(QStringLiteral("HUGE"));
    dialogs.answerProgramMessage(platform::DialogResult::Yes, QStringLiteral("no_such_table"));
    runAll(w);
    ASSERT_FALSE(dialogs.calls().empty());
    EXPECT_LT(dialogs.calls().back().message.text.size(), 10'000);
    EXPECT_LT(w.meTekocaSkripta->toPlainText().size(), 10'000);
    EXPECT_EQ(statusesOf(QStringLiteral("HUGE")), QStringList{QStringLiteral("E")});
    EXPECT_EQ(rowsOf(QStringLiteral("HUGE"))[0].cont.size(), huge.size()) << "the table keeps the whole text";
}

// Stop waits for the statement under way; pressed again, it breaks a statement that never ends.
TEST_F(TfmScriptFaultTest, SecondStopBreaksAStatementThatNeverEnds) {
    for (bool worker : {false, true}) {
        const QString script = worker ? QStringLiteral("LOOP_W") : QStringLiteral("LOOP_D");
        storeRows(script, {QStringLiteral("begin loop null; end loop; end;"), QStringLiteral("select 1 from dual")});
        auto& w = windowOn(script);
        w.cbThread->setChecked(worker);
        w.cbStopOnError->setChecked(false);
        w.spExecAllScriptClick();
        serveEventsFor(200);
        w.btStopClick();
        serveEventsFor(200);
        ASSERT_TRUE(w.isRunning()) << "the first Stop waits for the statement";
        dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPTS EXECUTED NOK"));
        w.btStopClick();
        ASSERT_TRUE(waitForRun(w));
        const auto rows = rowsOf(script);
        EXPECT_EQ(rows[0].stat, QStringLiteral("E")) << worker;
        EXPECT_TRUE(rows[0].err.contains(QStringLiteral("ORA-01013"))) << rows[0].err.toStdString();
        EXPECT_EQ(rows[1].stat, QStringLiteral("N")) << "the run stopped after the broken statement";
        delete window.data();
    }
}

} // namespace

namespace {

// Execute Current while another window's statement holds the main session: the click says who
// holds it and asks; a cancelled click runs nothing, a waiting one runs once the session is free.
TEST_F(TfmScriptFaultTest, ExecuteCurrentOnABusySessionAsksWhetherToWait) {
    const QString holder = QStringLiteral("WorkSheet_2");
    dbaExecute(QStringLiteral("create table plom.busy_t (a number)"));
    storeRows(QStringLiteral("BUSY"), {QStringLiteral("insert into plom.busy_t values (1)")});
    auto& w = windowOn(QStringLiteral("BUSY"));
    SessionHold hold(main->osOracle, holder);

    dialogs.answerMessage(platform::DialogResult::No, holder);
    w.spExecOneClick();
    EXPECT_FALSE(w.isRunning()) << "a cancelled click does nothing";
    EXPECT_TRUE(w.sessionWorkIdle());

    dialogs.answerMessage(platform::DialogResult::Yes, holder);
    w.spExecOneClick();
    EXPECT_EQ(dialogs.pendingAnswers(), 0) << "the click asked";
    serveEventsFor(300);
    EXPECT_TRUE(w.isRunning()) << "the statement waits for the session";

    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPT EXECUTED OK"));
    ASSERT_TRUE(hold.release().has_value());
    ASSERT_TRUE(waitForRun(w));
    settle(w);
    EXPECT_EQ(statusesOf(QStringLiteral("BUSY")), QStringList{QStringLiteral("X")});
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from plom.busy_t")), 1) << "it ran once, and committed";
}

} // namespace
