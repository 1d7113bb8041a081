// The script worksheet's statements: one at the caret, Previous and Next, run-all, grid as text and the automatic run.
#include "sqltools/TfmSQLPart.h"

#include "access/Session.h"
#include "platform/TextFile.h"
#include "sqltools/PreparedStatement.h"
#include "sqltools/SqlPartResults.h"
#include "sqltools/StatementFinder.h"
#include "ui/CodeEditor.h"
#include "ui/CommitButtons.h"
#include "ui/DataSetModel.h"
#include "ui/GridSnapshot.h"
#include "ui/GridText.h"
#include "ui/SessionQueue.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/ClosingSemicolon.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace sqltools {

namespace {

constexpr int kOutputBuffer = 100000;

} // namespace

void TfmSQLPart::selectStatementAtCaret() {
    const StatementFinder::Range range = StatementFinder::statementAt(mePart->offsetText(), mePart->caretOffset());
    mePart->setSelectionRange(range.start, range.length);
}

bool TfmSQLPart::moveToStatement(int d) {
    const QString text = mePart->offsetText();
    const int target = StatementFinder::moveTarget(text, mePart->caretOffset(), d);
    bool changed = true;
    if (lIzvediVse) {
        changed = target != lLastPoz;
        lLastPoz = target;
    }
    mePart->setCaretOffset(std::clamp(target, 0, static_cast<int>(text.size())));
    selectStatementAtCaret();
    return changed;
}

void TfmSQLPart::spBackClick() {
    moveToStatement(-1);
    setEditMode(false);
}

void TfmSQLPart::spNextClick() {
    moveToStatement(+1);
    setEditMode(false);
}

void TfmSQLPart::spExeClick() {
    executeCurrentStatement(true);
}

void TfmSQLPart::mmExecuteClick() {
    executeCurrentStatement();
}

void TfmSQLPart::executeCurrentStatement(bool fromButton) {
    if (running_)
        return;
    fromButton_ = fromButton;
    const QString text = mePart->offsetText();
    StatementFinder::Range selectRange{-1, 0};
    const StatementFinder::Range selection{mePart->selectionStart(), mePart->selectionLength()};
    statement_ = StatementFinder::currentStatement(text, mePart->caretOffset(), selection, &selectRange);
    if (selectRange.start >= 0)
        mePart->setSelectionRange(selectRange.start, selectRange.length);
    output_.clear();
    if (statement_.isEmpty()) {
        // A piece with nothing in it (after the last "/" line, or between two) asks no server.
        QTimer::singleShot(0, this, [this] { afterStatement(); });
        return;
    }
    isSelect_ = StatementPreparation::isQueryText(statement_);
    if (pAuto)
        appendResultLines(SqlPartResults::statementHeader(statement_));
    const QString statement = workspace::withoutClosingSemicolon(statement_);
    const bool editable = isSelect_ && statement.toUpper().contains(QStringLiteral("ROWID"));
    const bool isSelect = isSelect_;
    // The automatic run's results file takes every row of a query as text: the rows are fetched,
    // and the text made as the grid would show it, by the run itself, which Break reaches.
    const bool asText = pAuto && isSelect;
    const QString separator = main_.pretvoriDescriptor();
    const QString dateFormat = dgResult->dataModel()->dateFormat();
    const QString holder = ui::SessionQueue::holderName(*this);
    gridLines_.clear();
    dgResult->setDataSet(nullptr);
    setRunning(true);
    dbaccess::Session& session = main_.osOracle;
    currentRun_ = runner_.run(session, [this, &session, statement, editable, isSelect, asText, separator, dateFormat, holder] {
        // No other window's call comes between the statement and the fetch of its rows.
        const dbaccess::Session::Reservation reservation = session.reserve(holder);
        session.enableServerOutput(kOutputBuffer);
        quDyn.close();
        quDyn.setCachedUpdates(false);
        quDyn.setSqlText(statement);
        quDyn.deleteVariables();
        quDyn.setCachedUpdates(editable);
        quDyn.open();
        if (asText) {
            quDyn.fetchAll();
            ui::DataSetModel rows;
            rows.setDateFormat(dateFormat);
            rows.setDataSet(&quDyn);
            gridLines_ = ui::gridText(rows, separator);
            rows.setDataSet(nullptr);
        }
        if (isSelect)
            return;
        QString line;
        int status = 0;
        for (session.getLine(line, status); status == 0; session.getLine(line, status))
            output_ << line;
    });
}

void TfmSQLPart::statementDone(quint64 run, const std::optional<dbaccess::OracleError>& error) {
    if (run != currentRun_)
        return;
    setRunning(false);
    if (error) {
        quDyn.close();
        if (pAuto) {
            autoFailed_ = true;
            reportFailure(error->message() + QStringLiteral(" at: ") + statement_);
        }
        showResultLines(SqlPartResults::errorLayout(error->message(), statement_));
        pcPart->setCurrentWidget(tabMemo);
    } else if (isSelect_) {
        dgResult->setDataSet(&quDyn);
        pcPart->setCurrentWidget(tabResult);
        if (pAuto)
            appendResultLines(gridLines_);
    } else {
        showResultLines(SqlPartResults::outputOrDone(output_));
        pcPart->setCurrentWidget(tabMemo);
    }
    if (pAuto)
        appendResultLines({QString(), QString()});
    afterStatement();
}

void TfmSQLPart::afterStatement() {
    if (fromButton_) {
        try {
            // A query adds no work to a transaction another window opened.
            const bool open = main_.osOracle.inTransaction();
            if (!open)
                main_.mainTransaction.settle();
            enableCommitButtons(open && (!isSelect_ || main_.mainTransaction.holds(this)));
        } catch (const dbaccess::OracleError&) {
            enableCommitButtons(false);
        }
        setEditMode(false);
    }
    emit statementFinished();
    if (lIzvediVse) {
        const bool moved = !closeAfterRun_ && moveToStatement(+1);
        if (moved && mePart->offsetText().size() > lLastPoz)
            runAllStep();
        else
            endRunAll();
        return;
    }
    if (closeAfterRun_)
        close();
}

void TfmSQLPart::spAllClick() {
    if (isRunning())
        return;
    lIzvediVse = true;
    lLastPoz = -1;
    updateCommands();
    runAllStep();
}

void TfmSQLPart::runAllStep() {
    // Each step starts from the event loop, so that a long file of empty pieces builds no stack.
    QTimer::singleShot(0, this, [this] {
        if (closeAfterRun_)
            endRunAll();
        else
            executeCurrentStatement(true);
    });
}

void TfmSQLPart::endRunAll() {
    lIzvediVse = false;
    updateCommands();
    emit runAllFinished();
    if (pAuto) {
        finishAutomaticRun();
        return;
    }
    if (closeAfterRun_) {
        close();
        return;
    }
    main_.dialogs().messageBox(platform::message(nizEnd));
}

void TfmSQLPart::setRunning(bool running) {
    running_ = running;
    updateCommands();
}

void TfmSQLPart::updateCommands() {
    const bool idle = !isRunning();
    // Disabling the editor hands its keyboard focus on to the result memo; the run's end gives it
    // back, so that Up, Down and F9 act on the editor again.
    QWidget* focused = focusWidget();
    if (!idle && mePart->isEnabled())
        editorHadFocus_ = focused && (focused == mePart || mePart->isAncestorOf(focused));
    mePart->setEnabled(idle);
    for (QToolButton* button : {spExe, spBack, spNext, spAll, spEdit, spClearMemo})
        button->setEnabled(idle);
    for (QAction* action : {mmExecute, mmLoad, mmNew})
        action->setEnabled(idle);
    if (idle && editorHadFocus_) {
        editorHadFocus_ = false;
        mePart->setFocus();
    }
}

void TfmSQLPart::showResultLines(const QStringList& lines) {
    if (pAuto) {
        appendResultLines(lines);
        return;
    }
    MeResult->setPlainText(lines.join(u'\n'));
}

void TfmSQLPart::appendResultLines(const QStringList& lines) {
    // The memo's document drops an empty first line; the collected lines keep every one.
    collected_ += lines;
    // One paragraph per call: a large result goes in at once.
    if (!lines.isEmpty())
        MeResult->appendPlainText(lines.join(u'\n'));
}

void TfmSQLPart::spShraniVTextClick() {
    // The rows still to come are fetched, and the text made, off the window thread.
    auto text = std::make_shared<QStringList>();
    dgResult->workOnAllRows(
        [text, separator = main_.pretvoriDescriptor()](const ui::GridSnapshot& rows) { *text = ui::gridText(rows, separator); },
        [this, text] {
            const QStringList& lines = *text;
            // The pages have no tabs: the text is shown where the grid was.
            if (pAuto) {
                appendResultLines(lines);
            } else {
                MeResult->setPlainText(lines.join(u'\n'));
                pcPart->setCurrentWidget(tabMemo);
            }
        });
}

// --- The automatic run ---------------------------------------------------------------------------

void TfmSQLPart::tiStartTimer() {
    tiStart->stop();
    main_.userVhodniParametri();
    MeResult->clear();
    collected_.clear();
    const bool loaded = mePart->loadFromFile(localPath(pFile));
    appendResultLines(main_.meVhod);
    if (!loaded) {
        autoFailed_ = true;
        reportFailure(SqlPartResults::cannotReadFile(pFile));
        appendResultLines(SqlPartResults::errorLayout(SqlPartResults::cannotReadFile(pFile), QString()));
        finishAutomaticRun();
        return;
    }
    mePart->setCaretOffset(0);
    spAllClick();
}

void TfmSQLPart::reportFailure(const QString& text) {
    // The results file holds the details; a scheduler reads standard error.
    if (main_.runReport().reporting())
        main_.runReport().report(text);
}

void TfmSQLPart::finishAutomaticRun() {
    writeResultsFile();
    emit automaticRunEnded(autoFailed_);
    close();
}

void TfmSQLPart::writeResultsFile() {
    const QString text = collected_.join(u'\n');
    const platform::TextEncoding encoding = platform::TextFile::encodingToHold(text, platform::TextEncoding::Windows1250);
    if (platform::TextFile::write(localPath(pShraniFile), collected_, encoding))
        return;
    autoFailed_ = true;
    ui::showError(main_.dialogs(), QStringLiteral("Cannot create file \"%1\".").arg(pShraniFile));
}

} // namespace sqltools
