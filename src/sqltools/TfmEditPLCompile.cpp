// The PL/SQL editor's compile: blocks one at a time on the statement runner, and the error panel.
#include "sqltools/TfmEditPL.h"

#include "ui/CodeEditor.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

namespace sqltools {

using workspace::PlSqlBlock;
using workspace::PlSqlBlockCompiler;
using workspace::TNapake;

namespace {

// This is the height the error panel gets when a compile finds errors; btCloseErrorScreenClick
// sets it back to 0 when it hides the panel.
constexpr int kErrorPanelHeight = 100;

} // namespace

// Refused while another compile runs, or while the main session has an open transaction (with the
// nizVTrans message). Otherwise it resets the error count, hides the old error panel, optionally
// translates the text in place, splits it into blocks and schedules runNextBlock. spCompile stays
// disabled until endCompile or stopCompileOnLookup enables it again.
void TfmEditPL::spCompileClick() {
    if (compiling_)
        return;   // a key press queued while a compile runs starts none
    if (main_.SessionInTransaction()) {
        platform::MessageRequest request;
        request.text = nizVTrans;
        main_.dialogs().messageBox(request);
        return;
    }
    spCompile->setEnabled(false);
    compiler.start();
    stNapak = 0;
    // Hides the previous compile's error panel before its errors are replaced.
    btCloseErrorScreenClick();
    edStatus->setText(QStringLiteral("COMP"));
    mePLSQL->clearErrors();
    if (cbTranslate->isChecked()) {
        mePLSQL->hide();
        compiler.translate(*mePLSQL);
        mePLSQL->show();
    }
    // The split comes after the translation, so the blocks carry the translated text.
    blocks_ = compiler.splitBlocks(*mePLSQL);
    nextBlock_ = 0;
    // Set before the timer fires: blockDone ignores every outcome while this is false, and
    // threadNadaljuj reports false so the main window refuses to close.
    compiling_ = true;
    // Back to the event loop first, so that "COMP" shows before the first block runs.
    QTimer::singleShot(0, this, &TfmEditPL::runNextBlock);
}

// Runs one step of the compile. Once nextBlock_ has passed the last block it finishes through
// endCompile; otherwise it sends block nextBlock_ to runner_ on the main session. nextBlock_ is
// advanced only in blockDone, which reads the same index again.
void TfmEditPL::runNextBlock() {
    if (nextBlock_ >= blocks_.size()) {
        endCompile();
        return;
    }
    // The block is a copy because the lambda captures it by value and runs after this call has
    // returned.
    const PlSqlBlock block = blocks_[nextBlock_];
    if (spDebug->isChecked()) {
        // The access layer has no debug option: the block is shown as it will be sent.
        platform::MessageRequest request;
        request.text = block.text;
        request.kind = platform::MessageKind::Information;
        main_.dialogs().messageBox(request);
    }
    // Cleared so that the previous block's outcome cannot be taken for this one.
    blockOutcome_ = {};
    dbaccess::Session& session = main_.osOracle;
    // The run number is kept so that blockDone accepts only the outcome of this run; the lambda
    // stores its result in blockOutcome_ for blockDone to move out.
    blockRun_ = runner_.run(session, [this, &session, block] { blockOutcome_ = PlSqlBlockCompiler::runBlock(session, block); });
}

// Handles one block's outcome. A rejected block shows its message and sets NOK, but the compile
// goes on. A failed error lookup ends the compile. Otherwise the block's error rows go to the
// compiler. Every case that does not end the compile schedules the next block through the event
// loop.
void TfmEditPL::blockDone(quint64 run, const std::optional<dbaccess::OracleError>& failure) {
    if (run != blockRun_ || !compiling_)
        return;
    const PlSqlBlock block = blocks_[nextBlock_++];
    PlSqlBlockCompiler::BlockRun outcome = std::move(blockOutcome_);
    // A runner failure counts as a failed lookup only when the block was not rejected; a rejection
    // keeps its own message and the compile continues.
    if (failure && !outcome.rejected)
        outcome.lookupFailed = failure;
    if (outcome.rejected) {
        // The box comes before the next block runs; the compile goes on after it.
        edStatus->setText(QStringLiteral("NOK"));
        ui::showError(main_.dialogs(), outcome.rejected->message());
    } else if (outcome.lookupFailed) {
        stopCompileOnLookup(*outcome.lookupFailed);
        return;
    } else {
        // The debug box is shown only until the first block whose error lookup succeeds.
        spDebug->setChecked(false);
        compiler.addErrors(block, outcome.rows);
    }
    QTimer::singleShot(0, this, &TfmEditPL::runNextBlock);
}

// endCompile is not called here, so stNapak stays 0, the errors gathered from earlier blocks are
// not listed, and AutoCompile does not close the window.
void TfmEditPL::stopCompileOnLookup(const dbaccess::OracleError& error) {
    // Without the errors of the block's unit the compile cannot say OK: it ends here.
    compiling_ = false;
    edStatus->setText(QStringLiteral("NOK"));
    spCompile->setEnabled(true);
    ui::showError(main_.dialogs(), error.message());
    emit compileEnded();
}

// With errors, it lists each one as "line/column   text   (object)", shows the panel, jumps to the
// first error and reports NOK. With none, it reports OK and, if AutoCompile is set, clears it and
// closes the window. compileEnded is emitted in both cases before any close.
void TfmEditPL::endCompile() {
    compiling_ = false;
    stNapak = static_cast<int>(compiler.errors().size());
    if (stNapak > 0) {
        laAllErr->setText(QString::number(stNapak));
        lbCompileErrors->clear();
        for (const TNapake& error : compiler.errors())
            lbCompileErrors->addItem(QString::number(error.vrsta) + u'/' + QString::number(error.kolona) + QStringLiteral("   ")
                                     + error.napaka.simplified() + QStringLiteral("   (") + error.objekt + u')');
        paPLSQLError->setFixedHeight(kErrorPanelHeight);
        paPLSQLError->show();
        trenutnaNapaka = 1;
        showCompileError(0);
        edStatus->setText(QStringLiteral("NOK"));
        spCompile->setEnabled(true);
        // With translation on, the translated text is saved as ZOPAK in the current directory, and
        // a failed save reports that path.
        if (cbTranslate->isChecked() && !mePLSQL->saveToFile(QDir::current().filePath(QStringLiteral("ZOPAK"))))
            ui::showError(main_.dialogs(), QStringLiteral("ZOPAK: ") + QDir::current().filePath(QStringLiteral("ZOPAK")));
        emit compileEnded();
        return;
    }
    edStatus->setText(QStringLiteral("OK"));
    spCompile->setEnabled(true);
    emit compileEnded();
    if (AutoCompile) {
        AutoCompile = false;
        close();
    }
}

// Moves by step (-1, 0 or +1), clamped to 1..stNapak: with 5 errors and the current one at 5, +1
// stays at 5. trenutnaNapaka is 1-based, while the errors index and the list row are one less.
void TfmEditPL::showCompileError(int step) {
    if (stNapak <= 0)
        return;
    trenutnaNapaka = std::clamp(trenutnaNapaka + step, 1, stNapak);
    const TNapake& error = compiler.errors()[static_cast<std::size_t>(trenutnaNapaka - 1)];
    meError->setPlainText(QString::number(error.vrsta) + u'/' + QString::number(error.kolona) + QStringLiteral("   ")
                          + error.napaka);
    laError->setText(error.objekt);

    mePLSQL->setFocus();
    mePLSQL->clearErrors();
    // A negative line from lineOfVrsta puts the caret at the end of the text instead of marking a
    // place; otherwise markError gets the line plus one.
    const int line = PlSqlBlockCompiler::lineOfVrsta(*mePLSQL, error.vrsta);
    if (line < 0)
        mePLSQL->setCaretOffset(static_cast<int>(mePLSQL->offsetText().size()));
    else
        mePLSQL->markError(line + 1, error.kolona);

    btErrCodeNr->setText(QString::number(trenutnaNapaka));
    {
        // Signals are blocked so that selecting the row emits no selection change back into the
        // list's handlers.
        const QSignalBlocker quiet(lbCompileErrors);
        lbCompileErrors->setCurrentRow(trenutnaNapaka - 1);
    }
    // Back is disabled on the first error and forward on the last; with a single error both are
    // disabled.
    spbNazaj->setEnabled(trenutnaNapaka != 1);
    spbNaprej->setEnabled(trenutnaNapaka != stNapak);
}

void TfmEditPL::btCloseErrorScreenClick() {
    // Height 0 alongside hide; endCompile sets kErrorPanelHeight again before showing the panel.
    paPLSQLError->setFixedHeight(0);
    paPLSQLError->hide();
}

} // namespace sqltools
