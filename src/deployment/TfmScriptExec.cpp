// The script window's execution page: the statement list and the executor's commands, directly or on the worker.
#include "deployment/TfmScript.h"

#include "access/OracleError.h"
#include "deployment/ScriptQueries.h"
#include "deployment/TExecSqlThread.h"
#include "ui/CodeEditor.h"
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

QString TfmScript::preview(const QString& statement) {
    if (statement.size() <= kPreviewLength)
        return statement;
    return statement.left(kPreviewLength) + QStringLiteral("\n... (%1)").arg(statement.size());
}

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

void TfmScript::ExecScript() {
    runRow_ = currentRow();
    if (!listOpen_ || runRow_ < 0) {
        // Without a current row there is nothing to run, which counts as a success.
        QTimer::singleShot(0, this, [this] { rowExecuted(RowOutcome{QStringLiteral("X"), QString(), true, std::nullopt}); });
        return;
    }
    napolniSkriptoIzTabele();
    // Execute Current runs what the memo shows, the user's edits included; a run of all rows
    // runs the texts as stored.
    const QString statement = runKind_ == RunKind::One ? meLong->text() : tekocaScr;
    meLong->clearErrors();

    const PreparedStatement prepared = executor.prepare(statement);
    if (prepared.settled) {
        QTimer::singleShot(0, this, [this, outcome = prepared.outcome] { rowExecuted(outcome); });
        return;
    }
    runSql_ = prepared.sql;
    runOnWorker_ = cbThread->isChecked();
    threadNadaljuj = false;
    if (runOnWorker_) {
        runExecSQL(runSql_);
    } else {
        // The direct mode's retries and its outcome rules, off the user-interface thread too.
        workerRun_ = runner_.run(main_.osOracle, [this, sql = runSql_] { directOutcome_ = executor.runDirect(sql); });
    }
}

void TfmScript::runExecSQL(const QString& sql) {
    auto* worker = new TExecSqlThread(main_.osOracle, sql);
    workerCompileError_ = std::make_shared<QString>();
    worker->keepCompileErrorIn(workerCompileError_);
    workerRun_ = runner_.start(worker, main_.osOracle);
}

void TfmScript::DeloKoncano(quint64 run) {
    if (run != workerRun_)
        return;   // a result of an earlier run, which nobody waits for any more
    threadNadaljuj = true;
}

void TfmScript::rowExecuted(const RowOutcome& outcome) {
    threadNadaljuj = true;
    const bool ok = outcome.result;
    if (runRow_ >= 0) {
        try {
            ScriptExecutor::writeBack(quSkripte, runRow_, outcome);
            dbmError->setPlainText(outcome.error.left(ScriptExecutor::errorWidth));
            // The place the server named, marked in the statement the memo shows.
            if (outcome.failure && outcome.failure->errorLine() > 0 && runRow_ == currentRow())
                meLong->markError(outcome.failure->errorLine(), outcome.failure->errorPosition());
        } catch (const dbaccess::OracleError& error) {
            // The table no longer says how far the script got: the run ends as a failure.
            listLayout();
            p_napaka = true;
            main_.pExecuteScriptNapaka = true;
            setRunning(RunKind::None);
            showError(error.message());
            return;
        }
    }

    if (runKind_ == RunKind::One) {
        setRunning(RunKind::None);
        showMessagePoSQL(ok ? nizEnaUspesno : nizEnaNeUspesno);
        btCommitClick();
        return;
    }

    if (!ok) {
        laErrors->setText(QString::number(++runErrors_));
        if (cbStopOnError->isChecked()) {
            stopRunOnError(outcome);
            return;
        }
        listLayout();
        btStop->setEnabled(true);
        runAllSucceeded_ = false;
    }
    ++runNext_;
    // Back to the event loop between statements: Stop, repaints and the window stay served.
    QTimer::singleShot(0, this, &TfmScript::runNextRow);
}

void TfmScript::workerFinished(quint64 run, const std::optional<dbaccess::OracleError>& error) {
    if (run != workerRun_)
        return;
    DeloKoncano(run);
    RowOutcome outcome;
    if (runOnWorker_) {
        outcome = ScriptExecutor::afterWorker(runSql_, error);
        if (!error && workerCompileError_ && !workerCompileError_->isEmpty())
            outcome.error = *workerCompileError_;
    }
    else if (error)   // the direct mode keeps its own outcome; only a failure outside it lands here
        outcome = RowOutcome{QStringLiteral("E"), error->message(), false, error};
    else
        outcome = directOutcome_;
    rowExecuted(outcome);
}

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
    // An edited statement goes into its row first, so that the row runs and keeps what was run.
    if (!writeBackStatement())
        return;
    progressLayout();
    konec = false;
    stopped_ = false;
    try {
        quStevecUkazov.close();
        quStevecUkazov.setSql(queries::stevecUkazov());
        quStevecUkazov.deleteVariables();
        for (const char* name : {"skripta", "stat", "napaka", "filter"})
            quStevecUkazov.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
        const QString filter = edFilter->text().trimmed();
        quStevecUkazov.setVariable(QStringLiteral("skripta"), cbAllScripts->currentText());
        quStevecUkazov.setVariable(QStringLiteral("stat"), QStringLiteral("N"));
        quStevecUkazov.setVariable(QStringLiteral("napaka"), edNapaka->text().isEmpty() ? QStringLiteral("A") : edNapaka->text());
        quStevecUkazov.setVariable(QStringLiteral("filter"), filter.isEmpty() ? QStringLiteral("A") : edFilter->text());
        quStevecUkazov.open();
        laStevec->setText(quStevecUkazov.field(QStringLiteral("STEVEC")).asString());
        quStevecUkazov.close();

        cbShowType->setEditText(cbShowType->itemText(0));
        openList(QStringLiteral("N"), true);
    } catch (const dbaccess::OracleError& error) {
        // Without its rows the script did not get through: the run ends as a stop.
        listLayout();
        p_napaka = true;
        main_.pExecuteScriptNapaka = true;
        showError(error.message());
        emit runEnded();
        return;
    }
    setCurrentRow(0);
    runNext_ = 0;
    runCurrent_ = 0;
    runErrors_ = 0;
    runAllSucceeded_ = true;
    setRunning(RunKind::All);
    QTimer::singleShot(0, this, &TfmScript::runNextRow);
}

void TfmScript::runNextRow() {
    if (runKind_ != RunKind::All)
        return;
    if (konec || runNext_ >= rowCount()) {
        endRunAll();
        return;
    }
    setCurrentRow(runNext_);
    const ScriptRow row = rowAt(runNext_);
    meTekocaSkripta->setPlainText(preview(row.cont));
    laCurrent->setText(QString::number(++runCurrent_));
    laSkriptNumber->setText(QString::number(row.counter));
    ExecScript();
}

void TfmScript::stopRunOnError(const RowOutcome& outcome) {
    konec = true;
    // The box names the statement; a scheduler reading standard error also needs the server's
    // reason and which statement of the script it was.
    if (main_.runReport().reporting() && runNext_ < rowCount()) {
        main_.runReport().report(QStringLiteral("%1 at statement %2: %3")
                                     .arg(outcome.error.trimmed().isEmpty() ? main_.nizError : outcome.error.trimmed())
                                     .arg(rowAt(runNext_).counter)
                                     .arg(preview(tekocaScr)));
    }
    if (cbMess->isChecked()) {
        platform::MessageRequest request;
        request.text = main_.nizError + QStringLiteral(":\n\n") + preview(tekocaScr);
        request.kind = platform::MessageKind::Confirmation;
        request.buttons = platform::DialogButton::Yes;
        main_.dialogs().programMessage(request, main_.currLanguage);
    }
    listLayout();
    p_napaka = true;
    main_.pExecuteScriptNapaka = true;
    setRunning(RunKind::None);
}

void TfmScript::endRunAll() {
    listLayout();
    setRunning(RunKind::None);
    btCommitClick();
    // Rows left "E" or "N" (an earlier stop, this run's failures or Stop) leave the script
    // unfinished, however this run's own statements went.
    main_.pExecuteScriptNapaka = !runAllSucceeded_ || stopped_ || scriptUnfinished();
    // The success box claims a complete run: something ran, nothing failed and Stop did not end it.
    if (!runAllSucceeded_) {
        p_auto = false;
        showMessagePoSQL(nizNeuspesno);
    } else if (!p_auto && runCurrent_ == 0) {
        showMessagePoSQL(nizNoStatements);
    } else if (!p_auto && !stopped_) {
        showMessagePoSQL(nizUspesno);
    }
    edSkripta->clear();
    napolniSkriptoIzTabele();
}

bool TfmScript::scriptUnfinished() {
    const QString script = cbAllScripts->currentText().trimmed();
    if (script.isEmpty())
        return false;
    try {
        return loader.statuses(script, main_.currMoreInstall ? main_.connUser : QString()).unfinished();
    } catch (const dbaccess::OracleError&) {
        // Without the counts the run cannot claim the script is complete.
        return true;
    }
}

void TfmScript::spExecOneClick() {
    if (isRunning())
        return;
    if (otherWindowsWorkOpen())
        return;
    if (!writeBackStatement())
        return;
    setRunning(RunKind::One);
    ExecScript();
}

void TfmScript::btStopClick() {
    if (konec && runner_.isRunning()) {
        runner_.cancel();
        return;
    }
    konec = true;
    stopped_ = true;
}

void TfmScript::btCommitClick() {
    try {
        main_.osOracle.commit();
    } catch (const dbaccess::OracleError& error) {
        showError(error.message());
    }
    btCommit->setEnabled(false);
    btRollback->setEnabled(false);
}

} // namespace deployment
