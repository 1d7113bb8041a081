// The project window against the embedded database: adding files, alias rows and Find path, compile-all, the search and the script builder.
#include "ProjectFixture.h"
#include "../ui/UiTestSupport.h"

#include "deployment/ProjectScript.h"
#include "deployment/ScriptParser.h"
#include "deployment/TfmCreateScript.h"
#include "platform/TextFile.h"
#include "sqltools/EditPLHandOff.h"
#include "sqltools/TfmEditPL.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Both templates are one procedure in schema plom with CRLF line ends and a %1 for its name.
// kValid compiles, while kFaulty assigns to an undeclared name, so the database stores that object
// as INVALID rather than rejecting it.
const QByteArray kValid = "CREATE OR REPLACE PROCEDURE plom.%1 IS\r\nBEGIN\r\n  NULL;\r\nEND;\r\n";
const QByteArray kFaulty = "CREATE OR REPLACE PROCEDURE plom.%1 IS\r\nBEGIN\r\n  nosuch := 1;\r\nEND;\r\n";

// Fills the template's %1 through QString::arg and returns Latin-1 bytes. For example,
// unit(kValid, "p_ok") yields the procedure plom.p_ok, which matches its row name P_OK once the
// database upper-cases it.
QByteArray unit(const QByteArray& pattern, const QString& name) {
    return QString::fromLatin1(pattern).arg(name).toLatin1();
}

// Builds the full path that the window reports for a file under alias #SRC. For example, "P_ERR"
// gives C:\KALVENDO\SRC\P_ERR.SQL, which is the text that expected messages and editor paths are
// compared against.
QString sourcePath(const QString& name) {
    return QStringLiteral("C:\\KALVENDO\\SRC\\") + name + QStringLiteral(".SQL");
}

class TfmProjectTest : public ProjectFixture {
protected:
    // Looks up the database status of a PLOM procedure or package by name through the bound
    // variable :n. It returns "none" when no such object exists, so a test can tell a file that
    // was never compiled from one that compiled INVALID.
    QString statusOf(const QString& name) {
        dbaccess::DataSet status(*dba);
        status.setSqlText(QStringLiteral("select status from all_objects where owner='PLOM' and object_name=:n "
                                         "and object_type in ('PROCEDURE','PACKAGE')"));
        status.declareVariable(QStringLiteral("n"), dbaccess::VariableType::String);
        status.setVariable(QStringLiteral("n"), name);
        status.open();
        return status.isEmpty() ? QStringLiteral("none") : status.field(0).asString();
    }

    // Rows 1.. of project TESTP, each naming a file of #SRC written with `contents`.
    void projectOf(const std::vector<std::pair<QString, QByteArray>>& files) {
        // The pre-increment makes positions run 1, 2, 3… in list order, so the files are compiled
        // in the order the test lists them.
        int position = 0;
        for (const auto& [name, content] : files) {
            addRow(QStringLiteral("TESTP"), ++position, name, QStringLiteral("#SRC"), QStringLiteral("PROCEDURE"));
            // A null content adds the row but writes no file, which is how a test stages a file
            // that cannot be read.
            if (!content.isNull())
                writeSource(name, content);
        }
    }

    // The click only starts the pass, so waitForPass must report its end before any status, editor
    // or button state is checked.
    void compileAll(deployment::TfmProject& w) {
        w.btCompileAllClick();
        EXPECT_TRUE(waitForPass());
    }
};

TEST_F(TfmProjectTest, AddedFilesKeepTheirFolderAsAnAliasOrAsChosen) {
    const QString aliased = writeSource(QStringLiteral("p_one"), unit(kValid, QStringLiteral("p_one")));
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("p_out.sql"));
    platform::TextFile::write(outside, {QStringLiteral("-- outside")});
    auto& w = openProject(QStringLiteral("TESTP"), QStringLiteral("PROCEDURE"));
    dialogs.answerOpenFiles({aliased, outside});
    w.tbInsertClick();
    settle();

    const QString outsideFolder = elsewhere.path().toUpper();
    // Each expected row reads position, name, folder, type and "desc"; both new rows get position
    // 1, and the names lose their .sql extension.
    EXPECT_EQ(rowsOf(QStringLiteral("TESTP")),
              (QStringList{QStringLiteral("1 p_one #SRC PROCEDURE desc"),
                           QStringLiteral("1 p_out ") + outsideFolder + QStringLiteral(" PROCEDURE desc")}));
    ASSERT_EQ(w.quORVI_PL.recordCount(), 2);
    // The folder kept in its local form still finds the file.
    w.dbgProject->dataModel()->setCurrentRow(1);
    w.dbgProjectCellClick();
    EXPECT_EQ(w.meFileCont->lineText(0), QStringLiteral("-- outside"));

    // Delete asks nothing, so no dialog answer is queued; uitest::written confirms the model wrote
    // the removal to the database.
    w.tbDeleteClick();
    EXPECT_TRUE(uitest::written(*w.dbgProject->dataModel()));
    settle();
    EXPECT_EQ(rowsOf(QStringLiteral("TESTP")), QStringList{QStringLiteral("1 p_one #SRC PROCEDURE desc")})
        << "deleted at once, without a question, and committed";
}

// The second file's folder has a 110-character directory name, and its row cannot be stored. After
// the message naming p_long.sql, not even the good file's row remains, so a choice of files is
// added wholly or not at all.
TEST_F(TfmProjectTest, ARowThatCannotBeStoredAddsNoFileOfTheChoice) {
    const QString good = writeSource(QStringLiteral("p_good"), "-- good");
    QTemporaryDir elsewhere;
    const QString deep = elsewhere.filePath(QString(110, u'd'));
    QDir().mkpath(deep);
    const QString tooLong = deep + QStringLiteral("/p_long.sql");
    platform::TextFile::write(tooLong, {QStringLiteral("-- long")});
    auto& w = openProject(QStringLiteral("TESTP"), QStringLiteral("PROCEDURE"));
    dialogs.answerOpenFiles({good, tooLong}).answerMessage(platform::DialogResult::Ok, QStringLiteral("p_long.sql"));
    w.tbInsertClick();
    settle();
    EXPECT_TRUE(rowsOf(QStringLiteral("TESTP")).isEmpty());
    EXPECT_EQ(w.quORVI_PL.recordCount(), 0);
}

// The message lists what is missing. The first text names both the project and the type; once
// TESTP is chosen, only the type remains.
TEST_F(TfmProjectTest, AddingFilesWantsAProjectAndAType) {
    auto& w = openProject(QString(), QString());
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("DEFINE ACTIVE PROJECT  ACTIVE TYPE "));
    w.tbInsertClick();
    settle();
    w.cbActiveProject->setCurrentText(QStringLiteral("TESTP"));
    settle();
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("DEFINE ACTIVE TYPE "));
    w.tbInsertClick();
    settle();
    // Choosing in the combo box writes through to the main window's CurrentActiveProject rather
    // than keeping a copy in this window.
    EXPECT_EQ(main->CurrentActiveProject, QStringLiteral("TESTP")) << "the choice is the main window's";
}

// Project DIRECTORY holds the alias rows that map a #NAME to a folder.
TEST_F(TfmProjectTest, AliasRowsAndFindPath) {
    auto& w = openProject(QStringLiteral("DIRECTORY"), QStringLiteral("ALL"));
    ui::DataSetModel* model = w.dbgProject->dataModel();
    // An alias typed by hand is stored at position -1000, with # prefixed to its name and its
    // folder upper-cased, as the expected row shows.
    ASSERT_TRUE(model->insertRecord());
    model->setFieldText(QStringLiteral("NAME"), QStringLiteral("OUT"));
    model->setFieldText(QStringLiteral("FILE_DIR"), QStringLiteral("#drive\\izhod"));
    model->post();
    ASSERT_TRUE(uitest::written(*model));
    ASSERT_EQ(model->state(), dbaccess::DataSetState::Browse);
    EXPECT_TRUE(rowsOf(QStringLiteral("DIRECTORY")).contains(QStringLiteral("-1000 #OUT #DRIVE\\IZHOD ALL")));

    // The row's folder is a literal lower-case path. Find path replaces it with the alias whose
    // folder matches, so the comparison ignores case and the row ends as #SRC.
    addRow(QStringLiteral("TESTP"), 1, QStringLiteral("P_PATH"), QStringLiteral("c:\\kalvendo\\src"), QStringLiteral("ALL"));
    w.cbActiveProject->setCurrentText(QStringLiteral("TESTP"));
    settle();
    ASSERT_EQ(w.quORVI_PL.recordCount(), 1);
    w.Findpath1Click();
    settle();
    EXPECT_EQ(rowsOf(QStringLiteral("TESTP")), QStringList{QStringLiteral("1 P_PATH #SRC ALL desc")});
}

TEST_F(TfmProjectTest, TheCommentIsStoredWhenTheUserLeavesIt) {
    addRow(QStringLiteral("TESTP"), 1, QStringLiteral("P_A"), QStringLiteral("#SRC"), QStringLiteral("ALL"));
    addRow(QStringLiteral("TESTP"), 2, QStringLiteral("P_B"), QStringLiteral("#SRC"), QStringLiteral("ALL"));
    auto& w = openProject(QStringLiteral("TESTP"), QStringLiteral("ALL"));
    w.dbgProject->dataModel()->setCurrentRow(1);
    // The text contains a line break plus 3000 characters, and it is read back whole through
    // asMemo.
    const QString comment = QStringLiteral("line one\nline two ") + QString(3000, u'x');
    w.dbmOpis->setPlainText(comment);
    // Leaving the memo is simulated with a FocusOut event, and that event is when the comment is
    // stored; the query right after needs no further step.
    QFocusEvent leave(QEvent::FocusOut);
    QCoreApplication::sendEvent(w.dbmOpis, &leave);
    dbaccess::DataSet stored(*dba);
    stored.setSqlText(QStringLiteral("select name, comment_long from orvi_util.orvi_pl where project='TESTP' order by name"));
    stored.setQueryAllRecords(true);
    stored.open();
    // Ordered by name, P_A comes first and must stay null, because only the current row 1, P_B,
    // received the text.
    EXPECT_TRUE(stored.field(1).isNull()) << "P_A";
    stored.next();
    EXPECT_EQ(stored.field(1).asMemo(), comment) << "a LONG written back by its row's ROWID and committed";

    w.dbgProject->dataModel()->setCurrentRow(0);
    EXPECT_TRUE(w.dbmOpis->toPlainText().isEmpty()) << "the memo follows the current row";
    w.dbgProject->dataModel()->setCurrentRow(1);
    EXPECT_EQ(w.dbmOpis->toPlainText(), comment);
}

TEST_F(TfmProjectTest, CompileAllHandsEveryFailingFileToAnEditorInOrder) {
    // This creates five rows at positions 1 to 5. They are a valid unit, one with an undeclared
    // name, one rejected because PROCEDUR is misspelt, a package whose spec and body each end with
    // a "/" line, and a valid unit followed by "/".
    projectOf({{QStringLiteral("P_OK"), unit(kValid, QStringLiteral("p_ok"))},
               {QStringLiteral("P_ERR"), unit(kFaulty, QStringLiteral("p_err"))},
               {QStringLiteral("P_REJ"), "CREATE OR REPLACE PROCEDUR plom.p_rej IS BEGIN NULL; END;\r\n"},
               {QStringLiteral("PCK_OK"), "CREATE OR REPLACE PACKAGE plom.pck_ok IS\r\n  PROCEDURE p;\r\nEND;\r\n/\r\n"
                                           "CREATE OR REPLACE PACKAGE BODY plom.pck_ok IS\r\n  PROCEDURE p IS BEGIN NULL; END;\r\nEND;\r\n/\r\n"},
               {QStringLiteral("P_SLASH"), unit(kValid, QStringLiteral("p_slash")) + "/\r\n"}});
    // Position 100 lies beyond the range the pass covers, so P_FAR is never compiled or handed to
    // an editor.
    addRow(QStringLiteral("TESTP"), 100, QStringLiteral("P_FAR"), QStringLiteral("#SRC"), QStringLiteral("PROCEDURE"));
    auto& w = openProject(QStringLiteral("TESTP"), QStringLiteral("ALL"));
    // The closing message lists the failing paths in the order they failed, each followed by a
    // carriage return.
    const QString failures = sourcePath(QStringLiteral("P_ERR")) + u'\r' + sourcePath(QStringLiteral("P_REJ")) + u'\r';
    dialogs.answerMessage(platform::DialogResult::Ok, failures);
    compileAll(w);

    // Both failures go to editors, in pass order. P_REJ counts as failing even though the database
    // kept no object for it.
    EXPECT_EQ(editors.paths(), (QStringList{sourcePath(QStringLiteral("P_ERR")), sourcePath(QStringLiteral("P_REJ"))}));
    for (const TestEditors::Opened& opened : editors.opened)
        EXPECT_TRUE(opened.compile);
    EXPECT_EQ(statusOf(QStringLiteral("P_OK")), QStringLiteral("VALID"));
    EXPECT_EQ(statusOf(QStringLiteral("P_ERR")), QStringLiteral("INVALID"));
    EXPECT_EQ(statusOf(QStringLiteral("PCK_OK")), QStringLiteral("VALID")) << "spec and body, each a block";
    EXPECT_EQ(statusOf(QStringLiteral("P_SLASH")), QStringLiteral("VALID")) << "its \"/\" line ends the block";
    // Row 4 is P_SLASH, the last row the pass reached.
    EXPECT_EQ(w.dbgProject->currentRow(), 4) << "the list followed the pass; the row beyond 99 took no part";
    EXPECT_TRUE(w.btCompileAll->isEnabled());
}

TEST_F(TfmProjectTest, CompileAllStartsAtTheCurrentRow) {
    projectOf({{QStringLiteral("P_A1"), unit(kFaulty, QStringLiteral("p_a1"))},
               {QStringLiteral("P_A2"), unit(kFaulty, QStringLiteral("p_a2"))},
               {QStringLiteral("P_A3"), unit(kFaulty, QStringLiteral("p_a3"))},
               {QStringLiteral("P_A4"), unit(kFaulty, QStringLiteral("p_a4"))},
               {QStringLiteral("P_A5"), unit(kValid, QStringLiteral("p_a5"))}});
    auto& w = openProject(QStringLiteral("TESTP"), QStringLiteral("PROCEDURE"));
    // Row 4 is P_A5, the only valid file. Starting there, the pass never touches rows 0–3, so none
    // of their objects exist and no editor opens.
    w.dbgProject->dataModel()->setCurrentRow(4);
    compileAll(w);
    EXPECT_TRUE(editors.opened.empty());
    EXPECT_EQ(statusOf(QStringLiteral("P_A5")), QStringLiteral("VALID"));
    EXPECT_EQ(statusOf(QStringLiteral("P_A1")), QStringLiteral("none"));
    EXPECT_EQ(statusOf(QStringLiteral("P_A4")), QStringLiteral("none"));
}

TEST_F(TfmProjectTest, CompileAllStopsAfterTheSixthFailingFile) {
    std::vector<std::pair<QString, QByteArray>> files;
    // This builds seven faulty files. After the sixth failure the pass stops, so P_F7 is never
    // sent to the database.
    for (int i = 1; i <= 7; ++i)
        files.emplace_back(QStringLiteral("P_F%1").arg(i), unit(kFaulty, QStringLiteral("p_f%1").arg(i)));
    projectOf(files);
    auto& w = openProject(QStringLiteral("TESTP"), QStringLiteral("PROCEDURE"));
    // The expected closing text is the sixth path alone, not a list of all six.
    dialogs.answerMessage(platform::DialogResult::Ok, sourcePath(QStringLiteral("P_F6")));
    compileAll(w);
    EXPECT_EQ(editors.opened.size(), 6u);
    EXPECT_EQ(statusOf(QStringLiteral("P_F6")), QStringLiteral("INVALID"));
    EXPECT_EQ(statusOf(QStringLiteral("P_F7")), QStringLiteral("none"));
}

// P_GONE has a row but no file. The message names the unreadable file, then, after a blank line,
// the failures so far; P_B3, which follows it, is never compiled.
TEST_F(TfmProjectTest, AnUnreadableFileStopsCompileAllWithItsName) {
    projectOf({{QStringLiteral("P_B1"), unit(kFaulty, QStringLiteral("p_b1"))},
               {QStringLiteral("P_GONE"), QByteArray()},
               {QStringLiteral("P_B3"), unit(kValid, QStringLiteral("p_b3"))}});
    auto& w = openProject(QStringLiteral("TESTP"), QStringLiteral("PROCEDURE"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("THE FILE CANNOT BE READ: ") + sourcePath(QStringLiteral("P_GONE"))
                                                          + QStringLiteral("\n\n") + sourcePath(QStringLiteral("P_B1")));
    compileAll(w);
    EXPECT_EQ(statusOf(QStringLiteral("P_B3")), QStringLiteral("none"));

    // With the active type cleared, the click only shows "Choose Type" and no pass starts.
    main->CurrentActiveType.clear();
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("Choose Type"));
    w.btCompileAllClick();
    EXPECT_FALSE(w.isCompilingAll());
}

TEST_F(TfmProjectTest, TheSearchOffersEachFileThatHoldsTheText) {
    // The files hold the text in lower case while the search uses upper case, so a match here
    // shows that matching ignores case.
    const QByteArray uses = "SELECT * FROM plom.partnerji;";
    projectOf({{QStringLiteral("S_1"), uses}, {QStringLiteral("S_2"), "-- nothing"}, {QStringLiteral("S_3"), uses},
               {QStringLiteral("S_4"), uses}, {QStringLiteral("S_5"), uses}});
    auto& w = openProject(QStringLiteral("TESTP"), QStringLiteral("ALL"));
    w.edSearch->setText(QStringLiteral("PARTNERJI"));
    // The answer for S_1's question is queued before the click. Yes opens S_1 in an editor without
    // compiling it.
    dialogs.answerProgramMessage(platform::DialogResult::Yes, QStringLiteral("EDIT : S_1"));
    w.BitBtn1Click();
    settle();
    // While that editor is open, the search is paused rather than looping. nadaljuj stays false
    // and compile-all is disabled until it resumes.
    ASSERT_TRUE(w.isSearching()) << "waits for the editor, without a loop";
    EXPECT_FALSE(w.nadaljuj);
    EXPECT_FALSE(w.btCompileAll->isEnabled());
    EXPECT_EQ(editors.paths(), QStringList{sourcePath(QStringLiteral("S_1"))});
    EXPECT_FALSE(editors.opened[0].compile);

    // Answers for the next matches are queued before the editor closes, because closing resumes
    // the search. S_2 is skipped as it lacks the text, and Cancel at S_4 ends the search.
    dialogs.answerProgramMessage(platform::DialogResult::No, QStringLiteral("EDIT : S_3"))
        .answerProgramMessage(platform::DialogResult::Cancel, QStringLiteral("EDIT : S_4"));
    editors.close(0);
    EXPECT_TRUE(waitForPass());
    EXPECT_TRUE(w.nadaljuj);
    EXPECT_EQ(editors.opened.size(), 1u) << "No and Cancel open nothing; S_5 is never asked about";
    EXPECT_TRUE(w.btCompileAll->isEnabled());

    w.edSearch->clear();
    // With the text cleared, the click starts no search at all.
    w.BitBtn1Click();
    settle();
    EXPECT_FALSE(w.isSearching()) << "an empty text finds nothing";
}

TEST_F(TfmProjectTest, ClosingTheWindowEndsTheSearchThatWaits) {
    projectOf({{QStringLiteral("S_1"), "-- PARTNERJI"}, {QStringLiteral("S_2"), "-- PARTNERJI"}});
    auto& w = openProject(QStringLiteral("TESTP"), QStringLiteral("ALL"));
    w.edSearch->setText(QStringLiteral("PARTNERJI"));
    dialogs.answerProgramMessage(platform::DialogResult::Yes);
    w.BitBtn1Click();
    settle();
    ASSERT_TRUE(w.isSearching());
    // The window is deleted only when deferred deletes are processed, after which the fixture's
    // project pointer is null.
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(project.isNull());
    editors.close(0);   // heard by nobody: no question about S_2
    // This lets any queued reaction to the editor's closing run while the window is already gone.
    QCoreApplication::processEvents();
}

TEST_F(TfmProjectTest, TheBuilderJoinsTheFilesByTypeEachOnce) {
    // All six rows share position 1. The builder orders them by type (PACKAGE, FUNCTION,
    // PROCEDURE, TRIGGER, then ALL) and within a type by name, so K_ALL1 comes before K_ALL2.
    const std::pair<const char*, const char*> rows[] = {{"PACKAGE", "K_PKG"}, {"FUNCTION", "K_FUN"}, {"TRIGGER", "K_TRG"},
                                                        {"PROCEDURE", "K_PRC"}, {"ALL", "K_ALL2"}, {"ALL", "K_ALL1"}};
    for (const auto& [type, name] : rows) {
        addRow(QStringLiteral("TESTB"), 1, QString::fromLatin1(name), QStringLiteral("#SRC"), QString::fromLatin1(type));
        writeSource(QString::fromLatin1(name), QByteArray("-- ") + name + "\r\nselect 1 from dual\r\n");
    }
    // Positions 100 and -100 lie outside the range the builder reads, so K_FAR and K_NEAR are
    // missing from the expected list.
    addRow(QStringLiteral("TESTB"), 100, QStringLiteral("K_FAR"), QStringLiteral("#SRC"), QStringLiteral("ALL"));
    addRow(QStringLiteral("TESTB"), -100, QStringLiteral("K_NEAR"), QStringLiteral("#SRC"), QStringLiteral("PACKAGE"));
    // The type is empty, so the list shows nothing, yet the builder still collects every type of
    // the project.
    auto& w = openProject(QStringLiteral("TESTB"), QString());
    ASSERT_EQ(w.quORVI_PL.recordCount(), 0) << "no type chosen: the list shows nothing";

    w.tbCreateScriptClick();

    settle();
    auto* builder = w.findChild<deployment::TfmCreateScript*>();
    ASSERT_NE(builder, nullptr);
    QStringList firstLines;
    // Each source begins with "-- name", so the lines with that prefix give the order in which
    // files entered the builder text.
    const QStringList lines = builder->meCreate->toPlainText().split(u'\n');
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("-- ")))
            firstLines << line.mid(3);
    }
    EXPECT_EQ(firstLines, (QStringList{QStringLiteral("K_PKG"), QStringLiteral("K_FUN"), QStringLiteral("K_PRC"),
                                       QStringLiteral("K_TRG"), QStringLiteral("K_ALL1"), QStringLiteral("K_ALL2")}));

    // Without a script name, the first Create only shows this message and writes nothing.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("DEFINE SCRIPT NAME!"));
    builder->btCreateClick();
    // The drives folder backs drive C, so C/IZHOD is the output folder for the script.
    const QString out = drives.filePath(QStringLiteral("C/IZHOD"));
    QDir().mkpath(out);
    builder->setScriptFolder(out);
    builder->edName->setText(QStringLiteral("SKRIPTA"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPT IS PREPARED"));
    builder->btCreateClick();

    QFile written(out + QStringLiteral("/SKRIPTA.SQL"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Each file's text is followed by its own "/" line, all with CRLF ends, in builder order.
    EXPECT_TRUE(written.readAll().startsWith("-- K_PKG\r\nselect 1 from dual\r\n/\r\n-- K_FUN\r\n"));
    deployment::ScriptParser parser([](const QString&) { return true; });
    const std::vector<deployment::ScriptStatement> statements =
        parser.storedStatements(platform::TextFile::read(written.fileName())->lines);
    // The "/" lines split the script, so the parser finds exactly one stored statement per source
    // file.
    ASSERT_EQ(statements.size(), 6u) << "one statement per file";
    EXPECT_EQ(statements[0].text, QStringLiteral("select 1 from dual"));
    EXPECT_EQ(w.quORVI_PL.recordCount(), 0) << "the builder read through a data set of its own";
}

TEST_F(TfmProjectTest, TheBuilderWritesWhatTheCodePageCannotHoldAsUtf8) {
    addRow(QStringLiteral("TESTB"), 1, QStringLiteral("K_ONE"), QStringLiteral("#SRC"), QStringLiteral("ALL"));
    writeSource(QStringLiteral("K_ONE"), "-- \xe8rka\r\n");   // Windows-1250: a c with caron
    auto& w = openProject(QStringLiteral("TESTB"), QStringLiteral("ALL"));
    w.dbgProject->dataModel()->setCurrentRow(0);
    w.tbCreateScriptClick();
    settle();
    auto* builder = w.findChild<deployment::TfmCreateScript*>();
    ASSERT_NE(builder, nullptr);
    // A character that Windows-1250 cannot hold is appended to the builder text.
    builder->meCreate->appendPlainText(QStringLiteral("-- \u65E5"));
    builder->setScriptFolder(drives.path());
    builder->edName->setText(QStringLiteral("UTF"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPT IS PREPARED"));
    builder->btCreateClick();
    QFile written(drives.filePath(QStringLiteral("UTF.SQL")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Because that character cannot be held, the whole file is written as UTF-8 with a byte-order
    // mark, and the first line is converted too. A "/" line still closes the source's block.
    EXPECT_EQ(written.readAll(), QByteArray("\xEF\xBB\xBF-- \xC4\x8Drka\r\n/\r\n-- \xE6\x97\xA5\r\n"));
    EXPECT_EQ(w.dbgProject->currentRow(), 0);

    builder->close();
    // Removing K_ONE's file makes the next builder open fail with the unreadable-file message.
    QFile::remove(drives.filePath(QStringLiteral("C/KALVENDO/SRC/K_ONE.SQL")));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("THE FILE CANNOT BE READ: ") + sourcePath(QStringLiteral("K_ONE")));
    w.tbCreateScriptClick();
    settle();
    // Deferred deletes run first, so a builder that was created and then discarded would already
    // be gone when findChild looks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.findChild<deployment::TfmCreateScript*>(), nullptr) << "the builder does not open";
}

TEST_F(TfmProjectTest, AFailingFileOpensInThePlSqlEditorThatCompilesIt) {
    // The hand-off makes failing files open in TfmEditPL, which compiles them itself, instead of
    // in the fixture's editors.
    sqltools::installEditPLHandOff(*main);
    projectOf({{QStringLiteral("P_E1"), unit(kFaulty, QStringLiteral("p_e1"))},
               {QStringLiteral("P_E2"), unit(kValid, QStringLiteral("p_e2"))}});
    auto& w = openProject(QStringLiteral("TESTP"), QStringLiteral("PROCEDURE"));
    dialogs.answerMessage(platform::DialogResult::Ok, sourcePath(QStringLiteral("P_E1")));
    compileAll(w);
    sqltools::TfmEditPL* editor = nullptr;
    // The editor is found among the top-level windows by its title, which equals the file's path.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* e = qobject_cast<sqltools::TfmEditPL*>(top); e && e->windowTitle() == sourcePath(QStringLiteral("P_E1")))
            editor = e;
    }
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->edStatus->text(), QStringLiteral("NOK")) << "it compiled the file again and shows its errors";
    EXPECT_TRUE(editor->AutoCompile);
    EXPECT_EQ(statusOf(QStringLiteral("P_E2")), QStringLiteral("VALID")) << "the pass went on after the editor's compile";
    // The test deletes the editor itself so that it does not outlive the test.
    delete editor;
}

} // namespace
