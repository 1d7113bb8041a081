// The script window's execution page: the statement list and the executor's commands, each run on a worker.
#include "deployment/TfmScript.h"

#include "access/OracleError.h"
#include "deployment/ScriptListEdits.h"
#include "deployment/ScriptRun.h"
#include "ui/CodeEditor.h"
#include "ui/SessionQueue.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace deployment {

void TfmScript::setRunning(RunKind kind) {
    runKind_ = kind;
    const bool idle = kind == RunKind::None;
    enDisButtons(idle);
    // Whatever starts, changes or filters a run waits for its end; Stop is the one way in.
    for (QWidget* w : std::initializer_list<QWidget*>{
             tbOpenF, tbRun, tbSearch, tbStat, tbLargeRB, ToolButton2, tbDeleteMore, cbStat, edFilter, edNapaka,
             spFltScript, btScriptPut, btOpenFile, cbStopOnError, cbThread, cbMess, btCommit, btRollback, btDelete,
             lbSkripte, btFind, dbgSearch, btStatRefresh, btShowScript, sgStat})
        w->setEnabled(idle && (w != btCommit && w != btRollback && w != btScriptPut));
    if (idle)
        ToolButton2->setEnabled(main_.windowOpeners.isAvailable(QStringLiteral("fmErrors")));
    // The statement under way is the memo's; it is not edited meanwhile.
    meLong->setReadOnly(!idle);
    btStop->setEnabled(kind == RunKind::All);
    if (idle)
        emit runEnded();
}

ScriptRunSettings TfmScript::runSettings() const {
    ScriptRunSettings settings;
    settings.script = listScript_;
    settings.napaka = listNapaka_;
    settings.filter = listFilter_;
    settings.owner = main_.currMoreInstall ? main_.connUser : QString();
    settings.listOwner = ownerFilter();
    settings.stopOnError = cbStopOnError->isChecked();
    settings.workerMode = cbThread->isChecked();
    settings.scriptDateOwner = p_scriptDateOwner;
    return settings;
}

// --- Execute Current -----------------------------------------------------------------------------

void TfmScript::ExecScript() {
    runRow_ = listOpen_ ? currentRow() : -1;
    QString statement;
    bool edited = false;
    if (runRow_ >= 0) {
        napolniSkriptoIzTabele();
        // Execute Current runs what the memo shows, the user's edits included, which go into
        // the row first.
        statement = meLong->text();
        edited = ScriptListEdits::statementEdited(statement, tekocaScr);
        meLong->clearErrors();
    }
    threadNadaljuj = false;
    // The worker writes the row's status into the list: the grid lets go of it meanwhile.
    listOpen_ = false;
    dbgSkripte->setDataSet(nullptr);
    auto result = std::make_shared<CurrentRowResult>();
    queue_->post(
        main_.osOracle,
        [this, result, row = runRow_, statement, edited, workerMode = cbThread->isChecked()] {
            *result = ScriptRun::executeCurrent(executor, quSkripte, row, statement, workerMode, edited);
        },
        [this, result] { rowExecuted(*result); },
        [this](const dbaccess::OracleError& error) {
            CurrentRowResult failed;
            failed.outcome = RowOutcome{QStringLiteral("E"), error.message(), false, error};
            failed.writeFailure = error;
            rowExecuted(failed);
        });
}

void TfmScript::rowExecuted(const CurrentRowResult& result) {
    threadNadaljuj = true;
    listShown();
    setCurrentRow(runRow_);
    const RowOutcome& outcome = result.outcome;
    if (result.saveFailure) {
        // Nothing ran; the memo keeps the edit, for the user to run it again once the row is free.
        setRunning(RunKind::None);
        showError(result.saveFailure->message());
        return;
    }
    if (runRow_ >= 0)
        tekocaScr = ScriptListEdits::withCrLf(meLong->text());
    if (result.writeFailure) {
        p_napaka = true;
        main_.pExecuteScriptNapaka = true;
        setRunning(RunKind::None);
        showError(result.writeFailure->message());
        return;
    }
    if (runRow_ >= 0) {
        dbmError->setPlainText(outcome.error.left(ScriptExecutor::errorWidth));
        // The place the server named, marked in the statement the memo shows.
        if (outcome.failure && outcome.failure->errorLine() > 0 && runRow_ == currentRow())
            meLong->markError(outcome.failure->errorLine(), outcome.failure->errorPosition());
    }
    setRunning(RunKind::None);
    showMessagePoSQL(outcome.result ? nizEnaUspesno : nizEnaNeUspesno);
    if (result.commitFailure)
        showError(result.commitFailure->message());
    btCommit->setEnabled(false);
    btRollback->setEnabled(false);
}

void TfmScript::spExecOneClick() {
    if (isRunning())
        return;
    if (otherWindowsWorkOpen())
        return;
    if (!queue_->admitClick(main_.osOracle))
        return;
    setRunning(RunKind::One);
    // On the row current once the work queued before it has ended; the edited statement goes
    // into its row on the worker, before the row runs.
    queue_->whenFree(main_.osOracle, [this] { ExecScript(); });
}

// --- Execute All ---------------------------------------------------------------------------------

void TfmScript::enDisButtons(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{spExecOne, spExecAllScript, btRefresh, cbShowType, sbNeizvedeno,
                                                      spDelete, spDeleteAll, cbAllScripts, dbgSkripte})
        w->setEnabled(enabled);
}

void TfmScript::progressLayout() {
    dbgSkripte->hide();
    dbgSkripte->setUpdatesEnabled(false);
    dbmError->hide();
    meLong->hide();
    paStat->show();
    meTekocaSkripta->show();
    meTekocaSkripta->clear();
    for (QLabel* label : {laCurrent, laStevec, laSkriptNumber, laErrors})
        label->clear();
}

void TfmScript::listLayout() {
    dbgSkripte->setUpdatesEnabled(true);
    dbgSkripte->show();
    meLong->show();
    dbmError->show();
    paStat->hide();
    meTekocaSkripta->hide();
    unsetCursor();
    btStop->setEnabled(false);
}

bool TfmScript::otherWindowsWorkOpen() {
    // The window commits the main session after its statements; that commit would settle the
    // uncommitted work other windows made on it, which only they may settle.
    const QStringList holders = main_.mainTransaction.otherHolders(this);
    if (holders.isEmpty())
        return false;
    showError((main_.currLanguage == QStringLiteral("SLO")
                   ? QStringLiteral("Glavna povezava ima nepotrjeno delo drugih oken (%1). Najprej ga potrdi ali prekliči tam.")
                   : QStringLiteral("Other windows hold uncommitted work on the main session (%1). Commit or roll it back there first."))
                  .arg(holders.join(QStringLiteral(", "))));
    return true;
}

void TfmScript::spExecAllScriptClick() {
    if (isRunning())
        return;   // a click queued during a run must not start another
    if (otherWindowsWorkOpen()) {
        p_napaka = true;
        main_.pExecuteScriptNapaka = true;
        emit runEnded();
        return;
    }
    // An edited statement goes into its row first, so that the row runs and keeps what was run:
    // its write is queued before the run.
    writeBackStatement();
    progressLayout();
    konec = false;
    stopped_ = false;
    cbShowType->setEditText(cbShowType->itemText(0));
    // The run owns the list until it ends: the grid lets go of it, and the window reads none of
    // it meanwhile. The worker reads and writes it, and the window shows the run's progress.
    // The list keeps the script and filters of its last refresh; only the status becomes "N".
    listOpen_ = false;
    dbgSkripte->setDataSet(nullptr);
    run_ = std::make_unique<ScriptRun>(executor, loader, quSkripte, runSettings());
    shownStep_ = 0;
    threadNadaljuj = false;
    setRunning(RunKind::All);
    // Progress shows where someone can see it, at most every kProgressMs; an unattended run
    // without a display shows none.
    if (!main_.runReport().answersAlone())
        progressTimer_->start();
    queue_->post(
        main_.osOracle, [run = run_.get()] { run->execute(); }, [this] { runAllEnded(); },
        [this](const dbaccess::OracleError& error) {
            // Only a failure outside the run's own handling lands here.
            ScriptRunResult failed;
            failed.end = ScriptRunEnd::Failed;
            failed.failure = error;
            runAllEnded(&failed);
        });
}

void TfmScript::showProgress() {
    if (!run_)
        return;
    const ScriptRunProgress progress = run_->progress();
    if (progress.step == shownStep_)
        return;
    shownStep_ = progress.step;
    if (progress.toExecute >= 0)
        laStevec->setText(QString::number(progress.toExecute));
    laErrors->setText(progress.errors > 0 ? QString::number(progress.errors) : QString());
    if (progress.row < 0)
        return;
    if (laCurrent->text() != QString::number(progress.current)) {
        meTekocaSkripta->setPlainText(preview(progress.statement));
        laCurrent->setText(QString::number(progress.current));
        laSkriptNumber->setText(QString::number(progress.counter));
    }
}

void TfmScript::runAllEnded(const ScriptRunResult* failedOutside) {
    progressTimer_->stop();
    if (!main_.runReport().answersAlone())
        showProgress();
    const ScriptRunResult result = failedOutside ? *failedOutside : run_->result();
    run_.reset();
    threadNadaljuj = true;
    // The list is the window's again, its records as the run left them.
    listOpen_ = quSkripte.isOpen();
    dbgSkripte->setDataSet(&quSkripte);
    if (result.lastRow >= 0 && result.lastRow < rowCount()) {
        setCurrentRow(result.lastRow);
        if (result.lastOutcome)
            dbmError->setPlainText(result.lastOutcome->error.left(ScriptExecutor::errorWidth));
    } else {
        setCurrentRow(0);
    }

    switch (result.end) {
    case ScriptRunEnd::Failed:
        listLayout();
        p_napaka = true;
        main_.pExecuteScriptNapaka = true;
        setRunning(RunKind::None);
        if (result.failure)
            showError(result.failure->message());
        return;
    case ScriptRunEnd::StoppedOnError:
        stopRunOnError(result);
        return;
    case ScriptRunEnd::Completed:
    case ScriptRunEnd::Stopped:
        endRunAll(result);
        return;
    }
}

void TfmScript::stopRunOnError(const ScriptRunResult& result) {
    konec = true;
    // The box names the statement; a scheduler reading standard error also needs the server's
    // reason and which statement of the script it was.
    if (main_.runReport().reporting())
        main_.runReport().report(result.stopReport(main_.nizError));
    if (cbMess->isChecked()) {
        platform::MessageRequest request;
        request.text = result.stopMessage(main_.nizError);
        request.kind = platform::MessageKind::Confirmation;
        request.buttons = platform::DialogButton::Yes;
        main_.dialogs().programMessage(request, main_.currLanguage);
    }
    listLayout();
    p_napaka = true;
    main_.pExecuteScriptNapaka = true;
    setRunning(RunKind::None);
}

void TfmScript::endRunAll(const ScriptRunResult& result) {
    listLayout();
    setRunning(RunKind::None);
    // The run committed on its worker; the buttons say there is nothing left to settle.
    if (result.commitFailure)
        showError(result.commitFailure->message());
    btCommit->setEnabled(false);
    btRollback->setEnabled(false);
    main_.pExecuteScriptNapaka = result.scriptFailed();
    switch (result.endMessage(p_auto)) {
    case ScriptRunResult::EndMessage::Failed:
        p_auto = false;
        showMessagePoSQL(nizNeuspesno);
        break;
    case ScriptRunResult::EndMessage::NoStatements:
        showMessagePoSQL(nizNoStatements);
        break;
    case ScriptRunResult::EndMessage::Succeeded:
        showMessagePoSQL(nizUspesno);
        break;
    case ScriptRunResult::EndMessage::None:
        break;
    }
    edSkripta->clear();
    napolniSkriptoIzTabele();
}

void TfmScript::btStopClick() {
    if (konec && runKind_ == RunKind::All) {
        // Pressed again while the statement still runs: it is broken, and fails with ORA-01013.
        main_.osOracle.breakExecution();
        return;
    }
    konec = true;
    stopped_ = true;
    if (run_)
        run_->stop();
}

void TfmScript::btCommitClick() {
    btCommit->setEnabled(false);
    btRollback->setEnabled(false);
    queue_->post(
        main_.osOracle, [&session = main_.osOracle] { session.commit(); }, {},
        [this](const dbaccess::OracleError& error) { showError(error.message()); });
}

} // namespace deployment
