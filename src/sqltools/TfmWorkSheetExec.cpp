// Execute: the run or break of the editor's statement, its worker, its completion, and Commit and Rollback.
#include "sqltools/TfmWorkSheet.h"

#include "access/OracleError.h"
#include "access/Session.h"
#include "sqltools/ElapsedTime.h"
#include "sqltools/ErrorPane.h"
#include "sqltools/TSQLThread.h"
#include "sqltools/TSelectThread.h"
#include "ui/CodeEditor.h"
#include "ui/CommitButtons.h"
#include "ui/DataMemo.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace sqltools {

namespace {
constexpr const char* kPrivilegeMissing = "SELECT ANY DICTIONARY privileg is missing";
constexpr const char* kStatementProcessed = "Statement processed";
}

void TfmWorkSheet::spExeClick() {
    if (running_) {
        if (pTipkaF9) {
            // The keyboard asks for a run; one is under way, and only the button breaks it.
            pTipkaF9 = false;
            spExe->setChecked(true);
            return;
        }
        tiCas->stop();
        showElapsedTime(true);
        control_.request(*currDataBase);
        tiBreak_->start();
        spExe->setToolTip(nizSpExeHint);
        pTipkaF9 = false;
        return;
    }
    if (!spExe->isChecked() && !pTipkaF9)
        return;

    spExe->setToolTip(nizSpExeHintBreak);
    pTipkaF9 = false;
    QString editorText = StatementPreparation::editorText(meWork->textLines());
    QString trimmed = editorText;
    while (!trimmed.isEmpty() && (trimmed.back() == u' ' || trimmed.back() == u'\r' || trimmed.back() == u'\n'))
        trimmed.chop(1);
    const PreparedStatement statement = StatementPreparation::prepare(editorText);
    if (trimmed.isEmpty() || statement.text.isEmpty()) {
        spExe->setChecked(false);
        spExe->setToolTip(nizSpExeHint);
        emit executionFinished();
        return;
    }
    clearPane(meRespError);
    meWork->clearErrors();
    spExe->setChecked(true);
    dbmMemo->bind(nullptr, QString());
    dbmMemo->hide();
    meWork->setFocus();
    startRun(statement);
}

void TfmWorkSheet::startRun(const PreparedStatement& statement) {
    runStatement_ = statement;
    lSelect = statement.lSelect;
    lUpdate = statement.lUpdate;
    lDelete = statement.lDelete;
    lInsert = statement.lInsert;

    StatementRequest request;
    request.window = ui::SessionQueue::holderName(*this);
    request.statement = statement;
    request.enableOutput = mmDBMS_Output->isChecked();
    request.statistics = mmStatisticsView->isEnabled();
    request.sid = ORACLESid;
    if (statement.isQuery()) {
        launch(new TSelectThread(*this, statements(), control_, request), QStringLiteral("GRID"));
        return;
    }
    if (mmClearOutputON->isChecked()) {
        outputClearPending_ = true;
        outputClear_->start();
    } else {
        meRespSQL->appendPlainText(QString());
    }
    launch(new TSQLThread(*this, statements(), control_, request), QStringLiteral("MEMO"));
}

bool TfmWorkSheet::reopenResult(bool executeQuery) {
    const dbaccess::DataSet& result = statements().quDynWork;
    if (running_ || (!result.isOpen() && result.state() != dbaccess::DataSetState::QueryByExample))
        return false;
    StatementRequest request;
    request.window = ui::SessionQueue::holderName(*this);
    request.open = executeQuery ? StatementRequest::Open::QueryByExample : StatementRequest::Open::Refresh;
    request.statement = runStatement_;
    spExe->setChecked(true);
    spExe->setToolTip(nizSpExeHintBreak);
    launch(new TSelectThread(*this, statements(), control_, request), QStringLiteral("GRID"));
    return true;
}

void TfmWorkSheet::launch(WorkSheetThread* worker, const QString& screen) {
    zadnjiEkran = screen;
    lError = true;
    setCursor(Qt::WaitCursor);
    control_.reset();
    // The moment itself; a local-time reading would consult the zone file on every statement.
    currdt = QDateTime::currentDateTimeUtc();
    elapsed_.start();
    tiCas->start();
    running_ = true;
    // A worker that opens the result has it to itself: the grid lets go of it meanwhile.
    if (screen == QStringLiteral("GRID"))
        dbgSelect->setDataSet(nullptr);
    worker_ = worker;
    currentRun_ = runner_.start(worker, *currDataBase);
}

void TfmWorkSheet::workerDone(quint64 run) {
    if (run != currentRun_)
        return;
    tiBreak_->stop();
    running_ = false;
    rememberLogonDatabase();
    if (WorkSheetThread* worker = worker_) {
        worker_.clear();
        worker->deloKoncano();
    }
    emit executionFinished();
    if (closeAfterRun_)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TfmWorkSheet::attachResult() {
    dbgSelect->setDataSet(&statements().quDynWork);
}

void TfmWorkSheet::queryCompleted(TSelectThread& worker) {
    tiCas->stop();
    iFigures = worker.outcome.before.value_or(IoFigures{});
    attachResult();
    // The final time shows after a failure too, so that the label never shows an earlier run's.
    showElapsedTime(true);
    if (worker.napakaT) {
        showStatementError(worker.errorL, worker.errorP, worker.errorMSG);
        pcResp->setCurrentWidget(TabRespError);
    } else {
        lError = false;
        pcResp->setCurrentWidget(TabRespGrid);
    }
    finishExecution(worker.outcome);
}

void TfmWorkSheet::statementCompleted(TSQLThread& worker) {
    tiCas->stop();
    const StatementOutcome& outcome = worker.outcome;
    iFigures = outcome.before.value_or(IoFigures{});
    dtOra = outcome.dtOra;
    showElapsedTime(true);
    // The page the completion ends on is shown once: passing through the error page on the way
    // to the output page costs a relayout of the pages and shows nothing.
    QWidget* page = nullptr;
    bool failed = worker.napakaT;
    if (failed) {
        showStatementError(worker.errorL, worker.errorP, worker.errorMSG);
        page = TabRespError;
    } else {
        if (outcome.probed && !outcome.probeFailed) {
            clearPane(meRespError);
            showOutputLines(outcome.compileErrors, true);
            page = TabRespError;
            failed = !outcome.compileErrors.isEmpty();
        }
        if (outcome.probeFailed)
            ui::showMessage(main_.dialogs(), QString::fromLatin1(kPrivilegeMissing), platform::MessageKind::Warning);
        // A statement that ended the main session's transaction (DDL commits) ended it for every
        // window that held it.
        if (!outcome.inTransaction && currDataBase == &main_.osOracle)
            main_.mainTransaction.settle();
        enableCommitButtons(outcome.inTransaction);
    }
    QStringList done;
    if (!failed) {
        lError = false;
        done << main_.nizDone;
        if (mmEchoON->isChecked()) {
            for (const QString& line : meWork->textLines())
                done << u'>' + line;
            done << QString();
        }
        if (lDelete || lUpdate || lInsert)
            done << QString::number(worker.iRowsProcessed) + QStringLiteral(" rows processed");
        page = TabRespSQL;
    }
    // A run that ended before the pane was cleared: when the pane already shows what it would
    // show now, it is left as it is (clearing and filling it again costs two layouts of its text).
    const bool unchanged = outputClearPending_ && meRespSQL->toPlainText() == outputText(done, outcome.output, failed);
    outputClear_->stop();
    if (!unchanged) {
        clearOutputNow();
        if (!failed)
            appendLines(meRespSQL, done);
    }
    outputClearPending_ = false;
    if (page)
        pcResp->setCurrentWidget(page);
    if (!unchanged && meRespSQL->document()->isEmpty())
        meRespSQL->setPlainText(QString::fromLatin1(kStatementProcessed));
    if (!unchanged || failed)
        showOutputLines(outcome.output, failed);
    finishExecution(outcome);
}

QString TfmWorkSheet::outputText(const QStringList& done, const QStringList& output, bool failed) {
    // What clearing the pane and appending each part to it leaves: an empty pane drops the leading
    // empty lines of the first part, and the pane never stays empty.
    QStringList lines = done;
    while (!lines.isEmpty() && lines.front().isEmpty())
        lines.removeFirst();
    if (lines.isEmpty())
        lines << QString::fromLatin1(kStatementProcessed);
    if (!failed)
        lines += output;
    return lines.join(u'\n');
}

void TfmWorkSheet::clearOutputNow() {
    if (!outputClearPending_)
        return;
    outputClearPending_ = false;
    clearPane(meRespSQL);
}

void TfmWorkSheet::showOutputLines(const QStringList& lines, bool toErrorPane) {
    appendLines(toErrorPane ? meRespError : meRespSQL, lines);
}

void TfmWorkSheet::appendLines(QPlainTextEdit* pane, QStringList lines) {
    // One paragraph per line, as appending them one by one gives (an empty line appended to an
    // empty pane adds nothing), in one edit: the pane lays itself out once.
    if (pane->document()->isEmpty())
        while (!lines.isEmpty() && lines.front().isEmpty())
            lines.removeFirst();
    if (!lines.isEmpty())
        pane->appendPlainText(lines.join(u'\n'));
}

void TfmWorkSheet::clearPane(QPlainTextEdit* pane) {
    // Clearing an empty pane still rebuilds and lays out its document.
    if (!pane->document()->isEmpty())
        pane->clear();
}

void TfmWorkSheet::showStatementError(quint32 errorL, quint32 errorP, const QString& message) {
    meRespError->clear();
    const ErrorPane::Place place =
        ErrorPane::editorPlace(runStatement_, static_cast<int>(errorL), static_cast<int>(errorP));
    meRespError->setPlainText(ErrorPane::text(meWork->textLines(), place, message).join(u'\n'));
    if (place.line > 0)
        meWork->markError(place.line, place.position);
}

void TfmWorkSheet::finishExecution(const StatementOutcome& outcome) {
    unsetCursor();
    if (outcome.statisticsError) {
        mmStatisticsView->setEnabled(false);
        mmStatistics->setEnabled(false);
        mmStatistics->setChecked(false);
        iFigures = IoFigures{};
        sFigures = IoFigures{};
        ui::showError(main_.dialogs(), nizErrStat);
    }
    if (!lError)
        showStatistics(outcome);
    ring.store(StatementPreparation::editorText(meWork->textLines()));
    // The selection and the view stay as the user left them.
    spExe->setChecked(false);
    spExe->setToolTip(nizSpExeHint);
}

void TfmWorkSheet::showStatistics(const StatementOutcome& outcome) {
    sFigures = outcome.after.value_or(IoFigures{});
    laBlocks->setText(QString::number(sFigures.blockGets - iFigures.blockGets));
    laConsGets->setText(QString::number(sFigures.consistentGets - iFigures.consistentGets));
    laPhReads->setText(QString::number(sFigures.physicalReads - iFigures.physicalReads));
    laBlockChanges->setText(QString::number(sFigures.blockChanges - iFigures.blockChanges));
    laConsChanges->setText(QString::number(sFigures.consistentChanges - iFigures.consistentChanges));
    if (mmStatistics->isChecked())
        pcResp->setCurrentWidget(tabSesStat);
}

void TfmWorkSheet::tiCasTimer() {
    showElapsedTime(false);
}

void TfmWorkSheet::showElapsedTime(bool final) {
    laTime->setText(ElapsedTime::text(elapsed_.isValid() ? elapsed_.elapsed() : 0, final));
}

void TfmWorkSheet::enableCommitButtons(bool enabled) {
    // Work this window's statements left open on the main session is this window's to settle.
    if (enabled && currDataBase == &main_.osOracle)
        main_.mainTransaction.joined(this);
    commitButtons_->enableCommitButtons(enabled);
}

bool TfmWorkSheet::ownsSessionWork() const {
    return currDataBase != &main_.osOracle || main_.mainTransaction.holds(this);
}

bool TfmWorkSheet::hasOwnWork() const {
    if (!currDataBase || !currDataBase->isConnected())
        return false;
    if (btCommit->isEnabled())
        return true;
    // The main session's transaction may be another window's; a private session's is this one's.
    return currDataBase == &main_.osOracle ? main_.mainTransaction.holds(this) : currDataBase->inTransaction();
}

void TfmWorkSheet::btCommitClick() {
    commitButtons_->commit(*sessionWork_, [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); });
}

void TfmWorkSheet::btRollbackClick() {
    commitButtons_->rollback(*sessionWork_);
}

} // namespace sqltools
