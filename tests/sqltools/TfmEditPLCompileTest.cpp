// The editor's compile against the embedded database: blocks in order, the rejected block's box, the error list with caret and mark, the 100 cap, AutoCompile, ZOPAK, the refusal during a transaction, a failing error query.
#include "EditPLFixture.h"
#include "workspace/StringLines.h"

#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Four blocks: a package; its body with two faults; a trigger with DECLARE and one fault; a view
// over a missing table, which the server refuses.
const QString kFourBlocks = QStringLiteral(
    "CREATE OR REPLACE PACKAGE pck_ed IS\n"
    "  PROCEDURE a;\n"
    "END;\n"
    "/\n"
    "\n"
    "CREATE OR REPLACE PACKAGE BODY pck_ed IS\n"
    "  n NUMBER;\n"
    "  PROCEDURE a IS\n"
    "  BEGIN\n"
    "\n"
    "    x := 1;\n"
    "    SELECT count(*) INTO n FROM no_table;\n"
    "  END;\n"
    "END;\n"
    "/\n"
    "CREATE OR REPLACE TRIGGER tr_ed\n"
    "  BEFORE INSERT ON plom.pr107par\n"
    "  FOR EACH ROW\n"
    "DECLARE\n"
    "  m NUMBER;\n"
    "BEGIN\n"
    "  m := nosuch;\n"
    "END;\n"
    "/\n"
    "CREATE OR REPLACE VIEW v_ed AS SELECT * FROM no_table\n"
    "/\n");

// Adds to EditPLFixture a snapshot of what the editor shows and a list of the marked lines.
class TfmEditPLCompileTest : public EditPLFixture {
protected:
    // One reading of the caret line, the caret column and the two error labels.
    struct Shown {
        QString line;      // the editor line the caret is on
        int column = 0;    // the caret's column, from 0
        QString message;   // meError
        QString object;    // laError
    };

    // Takes all four values at once, so the state after one step can be compared as a whole.
    static Shown shown(const sqltools::TfmEditPL& w) {
        return Shown{caretLineText(w), w.mePLSQL->caretColumn(), w.meError->toPlainText(), w.laError->text()};
    }

    // The lines with an error mark.
    static QList<int> markedLines(const sqltools::TfmEditPL& w) {
        // Collects the index of each editor line with any marker, so a test can check that exactly
        // the shown error's line is marked.
        QList<int> lines;
        for (int line = 0; line < w.mePLSQL->lineCount(); ++line)
            if (w.mePLSQL->markersAtLine(line) != 0)
                lines << line;
        return lines;
    }
};

// The compile runs in the background: right after spCompileClick the button is off and edStatus
// reads COMP. The view over a missing table is refused with ORA-00942, answered in advance. The
// package body and the trigger give six errors, shown in block order.
TEST_F(TfmEditPLCompileTest, FourBlocksGiveTheRejectedBoxAndTheErrorsInBlockOrder) {
    auto& w = createWindow();
    w.mePLSQL->setText(kFourBlocks);
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ORA-00942"));
    w.spCompileClick();
    EXPECT_FALSE(w.spCompile->isEnabled()) << "no second compile while one runs";
    EXPECT_EQ(w.edStatus->text(), QStringLiteral("COMP"));
    ASSERT_TRUE(waitForCompile(w));
    EXPECT_TRUE(dialogs.failures().isEmpty());

    EXPECT_EQ(w.edStatus->text(), QStringLiteral("NOK"));
    EXPECT_TRUE(w.spCompile->isEnabled());
    // A height of 100 means the error panel is open, and btCloseErrorScreenClick sets it back to
    // 0.
    EXPECT_EQ(w.paPLSQLError->height(), 100);
    EXPECT_EQ(w.laAllErr->text(), QStringLiteral("6"));

    // Each faulty line gives two errors. The caret columns are the server's columns less one, so
    // "9/5" puts the caret at 4 and "20/8" at 7.
    const std::vector<std::pair<QString, int>> expected = {
        {QStringLiteral("    x := 1;"), 4},   // Statement ignored
        {QStringLiteral("    x := 1;"), 4},
        {QStringLiteral("    SELECT count(*) INTO n FROM no_table;"), 4},
        {QStringLiteral("    SELECT count(*) INTO n FROM no_table;"), 32},
        {QStringLiteral("  m := nosuch;"), 2},
        {QStringLiteral("  m := nosuch;"), 7},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // The first error is shown at once, and the loop steps on with spbNaprejClick.
        if (i > 0)
            w.spbNaprejClick();
        const Shown now = shown(w);
        EXPECT_EQ(now.line, expected[i].first);
        EXPECT_EQ(now.column, expected[i].second);
        EXPECT_EQ(w.btErrCodeNr->text(), QString::number(i + 1));
        // Back is enabled except on the first error, and forward except on the last.
        EXPECT_EQ(w.spbNazaj->isEnabled(), i > 0);
        EXPECT_EQ(w.spbNaprej->isEnabled(), i + 1 < expected.size());
        EXPECT_EQ(markedLines(w), QList<int>{w.mePLSQL->caretLine()}) << "the shown error is marked";
    }
    EXPECT_EQ(shown(w).object, QStringLiteral("TR_ED"));
    EXPECT_TRUE(shown(w).message.startsWith(QStringLiteral("20/8   PLS-00201: identifier 'NOSUCH' must be declared")))
        << shown(w).message.toStdString();
    w.spbNaprejClick();
    EXPECT_EQ(w.btErrCodeNr->text(), QStringLiteral("6")) << "next stops at the last";
    // Seven steps back from the sixth error would pass the first, and the counter stops at 1.
    for (int i = 0; i < 7; ++i)
        w.spbNazajClick();
    EXPECT_EQ(w.btErrCodeNr->text(), QStringLiteral("1"));
    EXPECT_EQ(shown(w).object, QStringLiteral("PCK_ED"));
    EXPECT_EQ(shown(w).message, QStringLiteral("9/5   PL/SQL: Statement ignored"));

    // The list holds every error at once; a click on one goes to its place.
    ASSERT_EQ(w.lbCompileErrors->count(), 6);
    // Each list item is the message followed by three blanks and the object name in parentheses.
    EXPECT_EQ(w.lbCompileErrors->item(0)->text(), QStringLiteral("9/5   PL/SQL: Statement ignored   (PCK_ED)"));
    EXPECT_TRUE(w.lbCompileErrors->item(5)->text().startsWith(QStringLiteral("20/8   PLS-00201")));
    // A click on the fifth item, sent as itemClicked, sets the counter to 5 and puts the caret on
    // the trigger's line.
    emit w.lbCompileErrors->itemClicked(w.lbCompileErrors->item(4));
    EXPECT_EQ(w.btErrCodeNr->text(), QStringLiteral("5"));
    EXPECT_EQ(shown(w).line, QStringLiteral("  m := nosuch;"));
    EXPECT_EQ(shown(w).column, 2);
    EXPECT_EQ(w.lbCompileErrors->currentRow(), 4);
    w.spbNazajClick();
    EXPECT_EQ(w.lbCompileErrors->currentRow(), 3) << "the arrows move the list's choice too";

    // Again: the same list, the rejected block's box again first.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ORA-00942"));
    // A second compile rebuilds the list rather than adding to it: the count is six again and the
    // first error is shown.
    compile(w);
    EXPECT_EQ(w.laAllErr->text(), QStringLiteral("6"));
    EXPECT_EQ(shown(w).line, QStringLiteral("    x := 1;"));
    w.btCloseErrorScreenClick();
    EXPECT_EQ(w.paPLSQLError->height(), 0);
}

TEST_F(TfmEditPLCompileTest, ErrorsOfAnotherSchemaAndOfUnitsCompiledInTheSameSecondStayApart) {
    auto& w = createWindow();
    // Line 2 names no owner; the block of another schema reads that schema's errors; two units
    // compiled within one second list only their own errors.
    w.mePLSQL->setText(QStringLiteral("CREATE OR REPLACE PACKAGE pck_v AS\n"
                                      "ORVI_VERSION CONSTANT VARCHAR2(6) := 'V01.02';\n"
                                      "  PROCEDURE p(a nosuch1);\n"
                                      "END;\n"
                                      "/\n"
                                      "CREATE OR REPLACE\n"
                                      "PROCEDURE direru.p_other IS\n"
                                      "BEGIN\n"
                                      "  y := 2;\n"
                                      "END;\n"));
    compile(w);
    ASSERT_EQ(w.stNapak, 4);
    const auto& errors = w.compiler.errors();
    EXPECT_EQ(errors[0].objekt, QStringLiteral("PCK_V"));
    EXPECT_EQ(errors[0].vrsta, 3);
    EXPECT_EQ(errors[2].objekt, QStringLiteral("P_OTHER"));
    EXPECT_EQ(errors[2].vrsta, 9) << "the server counts from PROCEDURE, one line below CREATE OR REPLACE";
    EXPECT_EQ(errors[3].napaka, QStringLiteral("PLS-00201: identifier 'Y' must be declared"));
}

// Drives PlSqlBlockCompiler directly, forty times over one block, so the compile starts fall at
// many fractions of a second. Each run must be neither rejected nor a failed lookup, and must find
// the two errors that "x := 1" gives.
TEST_F(TfmEditPLCompileTest, EveryCompileOfAFaultyUnitFindsItsErrors) {
    // The block's start time, read back through the access layer, must not pass the time the
    // server gives the unit it compiles, whatever fraction of a second the compile starts at.
    workspace::PlSqlBlockCompiler compiler(*main);
    workspace::StringLines lines({"CREATE OR REPLACE PROCEDURE p_again IS", "BEGIN", "  x := 1;", "END;"});
    // Four lines without a "/" form a single block.
    const std::vector<workspace::PlSqlBlock> blocks = compiler.splitBlocks(lines);
    ASSERT_EQ(blocks.size(), 1u);
    for (int i = 0; i < 40; ++i) {
        const auto run = workspace::PlSqlBlockCompiler::runBlock(main->osOracle, blocks[0]);
        ASSERT_FALSE(run.rejected || run.lookupFailed);
        ASSERT_EQ(run.rows.size(), 2u) << "compile " << i;
    }
}

// Fifty-one faulty lines give two errors each, 102 in all, and the count stops at 100.
TEST_F(TfmEditPLCompileTest, TheListHoldsAHundredErrors) {
    QString body;
    for (int i = 0; i < 51; ++i)
        body += QStringLiteral("  x := %1;\n").arg(i);
    auto& w = createWindow();
    w.mePLSQL->setText(QStringLiteral("CREATE OR REPLACE PROCEDURE p_many IS\nBEGIN\n") + body + QStringLiteral("END;\n"));
    compile(w);
    EXPECT_EQ(w.stNapak, 100);
    EXPECT_EQ(w.laAllErr->text(), QStringLiteral("100"));
}

// With AutoCompile on, a compile with errors leaves the window open and AutoCompile still set.
// serveDeletes is called before window is checked, so a window that closed would already be gone.
TEST_F(TfmEditPLCompileTest, AutoCompileClosesOnlyWithoutCompileErrors) {
    auto& w = createWindow();
    w.mePLSQL->setText(QStringLiteral("CREATE OR REPLACE PROCEDURE p_bad IS BEGIN x := 1; END;\n"));
    w.snapshotText();
    w.AutoCompile = true;
    compile(w);
    serveDeletes();
    ASSERT_TRUE(window) << "errors keep it open";
    EXPECT_TRUE(w.AutoCompile);

    // A rejected block does not keep it open: the list decides.
    w.mePLSQL->setText(QStringLiteral("CREATE OR REPLACE PROCEDURE p_bad IS BEGIN NULL; END;\n/\ncreate view v_x as select * from no_table\n"));
    // Here the procedure compiles cleanly and only the view is rejected, so the window emits
    // closed and is deleted.
    w.snapshotText();
    bool closed = false;
    QObject::connect(&w, &sqltools::TfmEditPL::closed, [&closed] { closed = true; });
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ORA-00942"));
    compile(w);
    serveDeletes();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window);
}

// In translate mode a faulty compile writes the text to ZOPAK, with the owner "plom." turned into
// currUserAsPlom's "PLOM.". A clean compile writes no file.
TEST_F(TfmEditPLCompileTest, TranslateModeWritesZopakOnlyWithErrors) {
    // This makes the current folder the one where the test looks for ZOPAK.
    workInProgramFolder();
    const QString zopak = QDir::current().filePath(QStringLiteral("ZOPAK"));
    auto& w = createWindow();
    EXPECT_FALSE(w.cbTranslate->isChecked());
    w.cbTranslate->setChecked(true);
    main->currUserAsPlom = QStringLiteral("PLOM");
    main->currUserAsFaktur = QStringLiteral("DIRERU");
    w.mePLSQL->setText(QStringLiteral("CREATE OR REPLACE PROCEDURE plom.p_tr IS BEGIN NULL; END;\n"));
    compile(w);
    EXPECT_EQ(w.edStatus->text(), QStringLiteral("OK"));
    EXPECT_FALSE(QFile::exists(zopak));

    w.mePLSQL->setText(QStringLiteral("CREATE OR REPLACE PROCEDURE plom.p_tr IS BEGIN x := 1; END;\n"));
    compile(w);
    EXPECT_EQ(w.edStatus->text(), QStringLiteral("NOK"));
    QFile written(zopak);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("CREATE OR REPLACE PROCEDURE PLOM.p_tr IS BEGIN x := 1; END;\n"));
}

// addTransactionProbe registers the worksheet object with a check that answers yes for the main
// session's database. spCompileClick then shows the refusal and starts nothing, leaving edStatus
// empty and the button on, and user_objects has no P_REFUSED.
TEST_F(TfmEditPLCompileTest, AnOpenWorksheetTransactionRefusesTheCompile) {
    // Stands in for a worksheet with a transaction open on the main session's database, as its
    // jeVTransakciji answers.
    QObject worksheet;
    const QString database = main->osOracle.logonDatabase();
    main->addTransactionProbe(&worksheet, [database](const QString& ime) { return ime == database; });
    auto& w = createWindow();
    w.mePLSQL->setText(QStringLiteral("CREATE OR REPLACE PROCEDURE p_refused IS BEGIN NULL; END;\n"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("Open transaction. Compiling is not available!"));
    w.spCompileClick();
    EXPECT_FALSE(w.isCompiling());
    EXPECT_TRUE(w.edStatus->text().isEmpty());
    EXPECT_TRUE(w.spCompile->isEnabled());
    dbaccess::Query count(main->osOracle);
    count.setSqlText(QStringLiteral("select count(*) from user_objects where object_name = 'P_REFUSED'"));
    count.execute();
    EXPECT_EQ(count.field(0).asInteger(), 0);
}

TEST_F(TfmEditPLCompileTest, AFailingErrorQueryEndsTheCompileWithItsMessage) {
    // The error query, recognized by its "all_errors e,all_objects o" text, is made to fail with
    // code 1013. The compile shows ORA-01013 and ends NOK with the error panel closed, and the
    // second block never reaches the server.
    hooks().failExecution("all_errors e,all_objects o", 1, 1013);
    auto& w = createWindow();
    w.mePLSQL->setText(QStringLiteral("CREATE OR REPLACE PROCEDURE p_lookup IS BEGIN x := 1; END;\n/\n"
                                      "CREATE OR REPLACE PROCEDURE p_never IS BEGIN NULL; END;\n"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ORA-01013"));
    compile(w);
    EXPECT_EQ(w.edStatus->text(), QStringLiteral("NOK"));
    EXPECT_TRUE(w.spCompile->isEnabled());
    EXPECT_EQ(w.paPLSQLError->height(), 0);
    dbaccess::Query count(main->osOracle);
    count.setSqlText(QStringLiteral("select count(*) from user_objects where object_name = 'P_NEVER'"));
    count.execute();
    EXPECT_EQ(count.field(0).asInteger(), 0) << "the compile ends there";
}

// With spDebug on, each block is shown before it runs; the answered message expects the text
// without the blank line and with "\r\n" line ends. After a successful compile spDebug is off
// again.
TEST_F(TfmEditPLCompileTest, DebugShowsTheBlockBeforeItRunsAndIsReleasedAfterASuccess) {
    auto& w = createWindow();
    w.mePLSQL->setText(QStringLiteral("CREATE OR REPLACE PROCEDURE p_dbg IS\n\nBEGIN NULL; END;\n"));
    w.spDebug->setChecked(true);
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("CREATE OR REPLACE PROCEDURE p_dbg IS\r\nBEGIN NULL; END;\r\n"));
    compile(w);
    EXPECT_FALSE(w.spDebug->isChecked());
    EXPECT_EQ(w.edStatus->text(), QStringLiteral("OK"));
}

// Ctrl+Enter in the editor starts a compile and is consumed, so the text still has one line.
// Closing during the compile is refused with a message, and close() returns false.
TEST_F(TfmEditPLCompileTest, CtrlEnterAndF9CompileAndClosingWaitsForTheCompile) {
    auto& w = createWindow();
    w.mePLSQL->setText(QStringLiteral("CREATE OR REPLACE PROCEDURE p_keys IS BEGIN NULL; END;\n"));
    QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::sendEvent(w.mePLSQL, &ctrlEnter);
    EXPECT_TRUE(w.isCompiling());
    EXPECT_EQ(w.mePLSQL->lineCount(), 1) << "the key was consumed";
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("still running"));
    EXPECT_FALSE(w.close());
    ASSERT_TRUE(waitForCompile(w));
    EXPECT_EQ(w.edStatus->text(), QStringLiteral("OK"));

    // edStatus is cleared first so that the OK checked after Shift+F9 comes from that run.
    w.edStatus->clear();
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::ShiftModifier);
    QCoreApplication::sendEvent(w.mePLSQL, &f9);
    ASSERT_TRUE(waitForCompile(w));
    EXPECT_EQ(w.edStatus->text(), QStringLiteral("OK"));
}

} // namespace
