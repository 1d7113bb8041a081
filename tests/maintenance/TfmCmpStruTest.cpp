// The structure compare window driven through its handlers: dumps made and saved, opened, compared, differences listed and saved; the automatic run.
#include "StructureFixture.h"

#include "maintenance/StructureComparer.h"
#include "maintenance/TfmCmpStru.h"
#include "ui/CodeEditor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using maintenance::TfmCmpStru;
using platform::DialogResult;

namespace {

// Every difference file starts with these bytes: a fixed block framed by star lines, then three
// empty CR LF lines.
const QByteArray kHeader = "************************************************\r\n"
                           "KALVENDO D.O.O.\r\n"
                           "Dunajska cesta 1,1000 Ljubljana\r\n"
                           "01 234 56 78\r\n"
                           "************************************************\r\n"
                           "\r\n\r\n\r\n";

class TfmCmpStruTest : public StructureFixture {
protected:
    void SetUp() override {
        StructureFixture::SetUp();
        createSchema();
    }

    void TearDown() override {
        // The QPointer is null once the window has deleted itself (after Exit or an automatic
        // run), so this delete can run only once.
        if (window)
            delete window.data();
        StructureFixture::TearDown();
    }

    TfmCmpStru& createWindow() {
        // The window is made on the heap because it may delete itself when closed.
        window = new TfmCmpStru(*main);
        return *window;
    }

    // A dump of STRU as the window makes it; the window waits on the statement runner meanwhile.
    void makeDump(TfmCmpStru& w, const QString& type = QStringLiteral("ALL")) {
        // spCreateClick switches to the page for making a dump. The dump then runs in the
        // background: the window is busy right after the click and idle once it is done.
        w.spCreateClick();
        w.edUser->setText(QStringLiteral("STRU"));
        w.cbType->setCurrentText(type);
        w.btCreateScriptClick();
        EXPECT_FALSE(w.idle());
        ASSERT_TRUE(uitest::waitUntil([&w] { return w.idle(); }));
    }

    // The dump file of STRU at a Windows path, as the package gives it now.
    void writeDump(const QString& windowsPath, const QStringList& lines) {
        // The lines are joined with CR LF, a final CR LF is added and the result is written as
        // UTF-8, the same bytes spSaveClick is expected to write.
        writeBytes(drivePath(windowsPath), (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }

    // The expected dump comes from the SYSTEM session, apart from anything the window does.
    QStringList strusDump(const QString& type = {}) { return dumpOf(*dba, QStringLiteral("STRU"), QStringLiteral("%"), type); }

    void open(TfmCmpStru& w, const QString& reference, const QString& current) {
        // The answers are queued in order: the first open dialog gets the reference and the second
        // gets the current file.
        dialogs.answerOpenFile(drivePath(reference)).answerOpenFile(drivePath(current));
        w.btSourceSearchClick();
        w.btDestSearchClick();
    }

    QPointer<TfmCmpStru> window;
};

TEST_F(TfmCmpStruTest, DumpIsMadeShownAndSavedWithCrLf) {
    auto& w = createWindow();
    // The user field starts as the logged-on user PLOM.
    EXPECT_EQ(w.edUser->text(), QStringLiteral("PLOM"));
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("  (PLOM@DEMO)")));
    makeDump(w);
    EXPECT_EQ(w.dumpLines(), strusDump());
    EXPECT_EQ(w.meTemp->toPlainText().split(u'\n'), strusDump());
    EXPECT_TRUE(w.laStatus->text().isEmpty());
    EXPECT_TRUE(w.spSave->isEnabled());
    EXPECT_FALSE(main->osOracle.inTransaction());

    // An empty path stands for a cancelled save dialog.
    dialogs.answerSaveFile(QString());
    w.spSaveClick();
    EXPECT_TRUE(w.spSave->isEnabled()) << "a cancelled save changes nothing";
    EXPECT_TRUE(w.pcCmp->isVisibleTo(&w));

    const QString file = drivePath(QStringLiteral("C:\\DUMPS\\STRU.SFG"));
    dialogs.answerSaveFile(file);
    w.spSaveClick();
    // The saved bytes are the shown dump with CR LF endings.
    EXPECT_EQ(readBytes(file), (strusDump().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    EXPECT_FALSE(w.spSave->isEnabled());
    EXPECT_FALSE(w.pcCmp->isVisibleTo(&w));
    EXPECT_TRUE(w.laKind->text().isEmpty());
    // The folder of the saved file, with a trailing slash, becomes the start folder for the next
    // dialog.
    EXPECT_EQ(main->CurrentCheckInitDir, QFileInfo(file).path() + u'/');
    EXPECT_EQ(dialogs.failures(), QStringList());
}

TEST_F(TfmCmpStruTest, SavedDumpOpensAsReferenceAndCurrentAndIsEqual) {
    writeDump(QStringLiteral("C:\\DUMPS\\A.SFG"), strusDump());
    auto& w = createWindow();
    open(w, QStringLiteral("C:\\DUMPS\\A.SFG"), QStringLiteral("C:\\DUMPS\\A.SFG"));
    // The file fields show only the file name, not the full path.
    EXPECT_EQ(w.edfSource->text(), QStringLiteral("A.SFG"));
    EXPECT_EQ(w.edFileSource->text(), QStringLiteral("A.SFG"));
    EXPECT_EQ(w.edfDest->text(), QStringLiteral("A.SFG"));
    EXPECT_EQ(w.meSource->textLines(), strusDump());

    w.spCompareClick();
    EXPECT_EQ(w.laKind->text(), QStringLiteral("COMPARE STRUCTURE"));
    // The equal result is a message box; no answers left pending shows that the message came.
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("SHEMAS ARE EQUAL"));
    w.btCompareClick();
    EXPECT_EQ(w.stNapak, 0);
    EXPECT_FALSE(w.btSaveDiff->isEnabled());
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

TEST_F(TfmCmpStruTest, DifferencesAreListedSelectedAndSaved) {
    QStringList reference = strusDump();
    reference.replace(reference.indexOf(QStringLiteral("NAME VARCHAR2(30)")), QStringLiteral("NAME VARCHAR2(60)"));
    // The inserted element holds a CR LF, so once the lines are joined it becomes two lines in the
    // file: a header and a one-line body.
    reference.insert(reference.indexOf(QStringLiteral("###PROCEDURE#RAISE_ALL#")),
                     QStringLiteral("###PROCEDURE#GONE#\r\nPROCEDURE GONE IS BEGIN NULL; END;"));
    writeDump(QStringLiteral("C:\\DUMPS\\REF.SFG"), reference);
    writeDump(QStringLiteral("C:\\DUMPS\\CUR.SFG"), strusDump());
    auto& w = createWindow();
    open(w, QStringLiteral("C:\\DUMPS\\REF.SFG"), QStringLiteral("C:\\DUMPS\\CUR.SFG"));
    w.btCompareClick();

    // There are two differences, the missing procedure and the changed column; current lines that
    // the reference lacks are not reported.
    ASSERT_EQ(w.stNapak, 2);
    ASSERT_EQ(w.sgError->rowCount(), 2);
    EXPECT_EQ(w.sgError->item(0, 0)->text(), QStringLiteral("PROCEDURE"));
    EXPECT_EQ(w.sgError->item(0, 1)->text(), QStringLiteral("GONE"));
    EXPECT_EQ(w.sgError->item(0, 2)->text(), QStringLiteral("DOES NOT EXISTS"));
    // A changed line reads reference  -->  current, with two blanks on each side of the arrow.
    EXPECT_EQ(w.sgError->item(1, 2)->text(), QStringLiteral("NAME VARCHAR2(60)  -->  NAME VARCHAR2(30)"));
    EXPECT_EQ(w.sgError->horizontalHeaderItem(2)->text(), QStringLiteral("SOURCE   -->  ORIGINAL"));
    w.sgError->setCurrentCell(1, 0);
    // Choosing a row shows its full difference text in meError.
    EXPECT_EQ(w.meError->toPlainText(), QStringLiteral("NAME VARCHAR2(60)  -->  NAME VARCHAR2(30)"));
    EXPECT_TRUE(w.btSaveDiff->isEnabled());
    EXPECT_TRUE(w.pNapake);

    dialogs.answerSaveFile(QString());
    w.btSaveDiffClick();
    EXPECT_TRUE(w.btSaveDiff->isEnabled()) << "a cancelled save writes nothing";

    const QString file = drivePath(QStringLiteral("C:\\DUMPS\\DIFF.DFR"));
    dialogs.answerSaveFile(file);
    w.btSaveDiffClick();
    // After the header, each difference takes two lines: type, name and two blanks, then the text
    // indented by six blanks.
    EXPECT_EQ(readBytes(file), kHeader + "PROCEDURE GONE  \r\n"
                                         "      DOES NOT EXISTS\r\n"
                                         "TABLE DEPT  \r\n"
                                         "      NAME VARCHAR2(60)  -->  NAME VARCHAR2(30)\r\n");
    EXPECT_FALSE(w.btSaveDiff->isEnabled());
    EXPECT_FALSE(w.pcCmp->isVisibleTo(&w));
    EXPECT_EQ(dialogs.failures(), QStringList());
}

TEST_F(TfmCmpStruTest, OpensOnItsInstructionsAndTypedPathsCompareLikeChosenOnes) {
    QStringList reference = strusDump();
    reference.replace(reference.indexOf(QStringLiteral("NAME VARCHAR2(30)")), QStringLiteral("NAME VARCHAR2(60)"));
    writeDump(QStringLiteral("C:\\DUMPS\\REF.SFG"), reference);
    writeDump(QStringLiteral("C:\\DUMPS\\CUR.SFG"), strusDump());
    auto& w = createWindow();
    // The intro text shows until the compare page is chosen.
    EXPECT_TRUE(w.laIntro->isVisibleTo(&w));
    EXPECT_TRUE(w.laIntro->text().contains(QStringLiteral("reference"))) << w.laIntro->text().toStdString();
    w.spCompareClick();
    EXPECT_FALSE(w.laIntro->isVisibleTo(&w));

    w.edfSource->setText(QStringLiteral("C:\\DUMPS\\REF.SFG"));
    // The current file is typed in lower case and still reaches CUR.SFG, as the single difference
    // below shows.
    w.edfDest->setText(QStringLiteral("c:\\dumps\\cur.sfg"));
    w.btCompareClick();
    ASSERT_EQ(w.stNapak, 1) << "the typed files were compared";
    EXPECT_EQ(w.sgError->item(0, 2)->text(), QStringLiteral("NAME VARCHAR2(60)  -->  NAME VARCHAR2(30)"));
    // Comparing typed paths also loads the reference file into meSource.
    EXPECT_EQ(w.meSource->textLines(), reference);

    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("C:\\DUMPS\\NONE.SFG"));
    // A typed reference that does not exist stops the compare with a message naming the path.
    w.edfSource->setText(QStringLiteral("C:\\DUMPS\\NONE.SFG"));
    w.btCompareClick();
    EXPECT_EQ(dialogs.pendingAnswers(), 0) << "a typed file that is missing is named";
    EXPECT_EQ(dialogs.failures(), QStringList());
}

TEST_F(TfmCmpStruTest, EmptyTextsAreRefusedWithTheirMessage) {
    auto& w = createWindow();
    // With both texts empty, the destination is checked first.
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("DESTINATION IS EMPTY"));
    w.btCompareClick();
    // Once the destination has text, the empty source gets its own message.
    w.meDest->setText(QStringLiteral("###TABLE#T#\r\n###END##\r\n"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("SOURCE IS EMPTY"));
    w.btCompareClick();
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    EXPECT_FALSE(w.btSaveDiff->isEnabled());
}

TEST_F(TfmCmpStruTest, SlovenianTexts) {
    main->currLanguage = QStringLiteral("SLO");
    auto& w = createWindow();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Primerjanje struktur  (PLOM@DEMO)"));
    EXPECT_EQ(w.btCompare->text(), QStringLiteral("&Primerjaj"));
    EXPECT_EQ(w.btSaveDiff->text(), QStringLiteral("Shrani razlike"));
    EXPECT_EQ(w.laSource->text(), QStringLiteral("Prava:"));
    // The Slovenian header has the same order, wrong before right.
    EXPECT_EQ(w.sgError->horizontalHeaderItem(2)->text(), QStringLiteral("NEPRAVILNO   -->  PRAVILNO"));
    w.spCreateClick();
    EXPECT_EQ(w.laKind->text(), QStringLiteral("KREIRAJ PRIMERJALNO SHEMO"));

    writeDump(QStringLiteral("C:\\DUMPS\\A.SFG"), strusDump());
    QStringList changed = strusDump();
    changed.removeOne(QStringLiteral("HIRED DATE"));
    writeDump(QStringLiteral("C:\\DUMPS\\B.SFG"), changed);
    open(w, QStringLiteral("C:\\DUMPS\\A.SFG"), QStringLiteral("C:\\DUMPS\\B.SFG"));
    w.btCompareClick();
    ASSERT_EQ(w.stNapak, 1);
    // The Slovenian missing-column text follows the column name after two blanks, like the English
    // one.
    EXPECT_EQ(w.bError[0].napaka, QStringLiteral("HIRED  NE OBSTAJA"));
    // Opening the same file on both sides of the same window gives no differences, and the
    // Slovenian no-differences message.
    open(w, QStringLiteral("C:\\DUMPS\\A.SFG"), QStringLiteral("C:\\DUMPS\\A.SFG"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("NI RAZLIK"));
    w.btCompareClick();
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

TEST_F(TfmCmpStruTest, ExitClosesTheWindowAndPrintIsNotOffered) {
    auto& w = createWindow();
    w.show();
    // Printing is not offered in this window.
    EXPECT_FALSE(w.sbPrint->isEnabled());
    w.mmExit->trigger();
    // Exit closes the window, and it deletes itself, which nulls the QPointer.
    EXPECT_TRUE(uitest::waitUntil([this] { return window.isNull(); }));
}

class TfmCmpStruAutoTest : public TfmCmpStruTest {
protected:
    // The window as COMPARE shows it, with the reference `reference`; served until its run ends.
    void autoRun(const QString& reference) {
        // drivePath is called only to create the DUMPS folder, so the run can write CUR.SFG into
        // it.
        drivePath(QStringLiteral("C:\\DUMPS\\CUR.SFG"));   // its folder
        auto& w = createWindow();
        // In automatic mode the window dumps when shown, compares with the reference, and reports
        // through autoRunEnded.
        w.pAuto = true;
        w.edfSource->setText(reference);
        w.edfDest->setText(QStringLiteral("C:\\DUMPS\\CUR.SFG"));
        // The difference file path; the tests expect it to exist only when there are differences.
        w.pShraniDir = QStringLiteral("C:\\DUMPS\\DFKALV!.txt");
        QObject::connect(&w, &TfmCmpStru::autoRunEnded, [this](bool ok) {
            ended = true;
            succeeded = ok;
        });
        w.show();
        // The run ends asynchronously after show(), so the test waits for the signal.
        ASSERT_TRUE(uitest::waitUntil([this] { return ended; }));
        // A window that closes itself is gone once the events after its run are served.
        uitest::waitUntil([this] { return window.isNull() || window->isVisible(); }, 200);
    }

    // The automatic run dumps PLOM's tables, as the CUR.SFG bytes in the first automatic test
    // confirm.
    QStringList plomTables() { return dumpOf(*dba, QStringLiteral("PLOM"), QStringLiteral("%"), QStringLiteral("TABLE")); }
    QString differenceFile() { return drivePath(QStringLiteral("C:\\DUMPS\\DFKALV!.txt")); }

    bool ended = false;
    bool succeeded = false;
};

TEST_F(TfmCmpStruAutoTest, IdenticalDumpsWriteNoDifferenceFileAndClose) {
    writeDump(QStringLiteral("C:\\DUMPS\\REF.SFG"), plomTables());
    autoRun(QStringLiteral("C:\\DUMPS\\REF.SFG"));
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(uitest::waitUntil([this] { return window.isNull(); }));
    // The run saves its own dump at the destination path, with the same CR LF bytes as a manual
    // save.
    EXPECT_EQ(readBytes(drivePath(QStringLiteral("C:\\DUMPS\\CUR.SFG"))),
              (plomTables().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    EXPECT_FALSE(QFile::exists(differenceFile()));
    EXPECT_EQ(dialogs.failures(), QStringList());
}

TEST_F(TfmCmpStruAutoTest, DifferencesGoToTheDifferenceFileWithTheHeader) {
    QStringList reference = plomTables();
    // An extra column is put directly after the PR107PAR header, so only the reference has it.
    reference.insert(reference.indexOf(QStringLiteral("###TABLE#PR107PAR#")) + 1, QStringLiteral("OLD_FLAG CHAR(1)"));
    writeDump(QStringLiteral("C:\\DUMPS\\REF.SFG"), reference);
    autoRun(QStringLiteral("C:\\DUMPS\\REF.SFG"));
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(uitest::waitUntil([this] { return window.isNull(); }));
    // A missing column is written as its name, two blanks, then the missing text.
    EXPECT_EQ(readBytes(differenceFile()), kHeader + "TABLE PR107PAR  \r\n      OLD_FLAG  DOES NOT EXISTS\r\n");
}

TEST_F(TfmCmpStruAutoTest, MissingReferenceIsReportedAndTheWindowWaitsForTheUser) {
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("C:\\DUMPS\\NONE.SFG"));
    autoRun(QStringLiteral("C:\\DUMPS\\NONE.SFG"));
    // A missing reference ends the run unsuccessfully, after a message naming the path.
    EXPECT_FALSE(succeeded);
    ASSERT_FALSE(window.isNull());
    // The window stays visible so the user can act on it.
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(QFile::exists(differenceFile()));
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

TEST_F(TfmCmpStruAutoTest, WithoutADisplayAFailedRunClosesToo) {
    // With the run report started as here, a failed run closes the window instead of waiting for
    // the user.
    main->runReport().startReporting(true);
    autoRun(QStringLiteral("C:\\DUMPS\\NONE.SFG"));
    main->runReport().stopReporting();
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(uitest::waitUntil([this] { return window.isNull(); }));
}

} // namespace
