// The script window's execution page: the statement list and the executor's commands, directly or on the worker.
#include "deployment/TfmScript.h"

#include "access/OracleError.h"
#include "deployment/ScriptQueries.h"
#include "deployment/TExecSqlThread.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

namespace deployment {

void TfmScript::tbRunClick() {
    pcExec->setCurrentWidget(tabExec);
    paGlava->show();
    btRefreshClick();
}

void TfmScript::btRefreshClick() {
    listNapaka_ = edNapaka->text().isEmpty() ? QStringLiteral("A") : edNapaka->text();
    QString filter = edFilter->text();
    while (filter.endsWith(u' '))
        filter.chop(1);
    listFilter_ = filter.isEmpty() ? QStringLiteral("A") : edFilter->text();
    if (main_.currentScript.isEmpty()) {
        listOpen_ = false;
        rows.clear();
        fillGrid();
        return;
    }
    listScript_ = main_.currentScript;
    try {
        openList(cbShowType->currentText().left(1));
    } catch (const dbaccess::OracleError& error) {
        showError(error.message());
        return;
    }
    napolniSkriptoIzTabele();
}

void TfmScript::openList(const QString& stat) {
    listOpen_ = false;
    rows.clear();
    quSkripte.close();
    quSkripte.setSqlText(queries::skripte(p_owner));
    quSkripte.deleteVariables();
    if (p_owner) {
        quSkripte.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
        quSkripte.setVariable(QStringLiteral("lastnik"), main_.connUser);
    }
    for (const char* name : {"skripta", "stat", "napaka", "filter"})
        quSkripte.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    quSkripte.setVariable(QStringLiteral("skripta"), listScript_);
    quSkripte.setVariable(QStringLiteral("stat"), stat);
    quSkripte.setVariable(QStringLiteral("napaka"), listNapaka_);
    quSkripte.setVariable(QStringLiteral("filter"), listFilter_);
    // Rows are read whole before any runs: each write-back changes the rows the list selects.
    quSkripte.setQueryAllRecords(true);
    quSkripte.open();
    const bool hasOwner = quSkripte.fieldIndex(QStringLiteral("SCRIPT_OWNER")) >= 0;
    for (bool more = !quSkripte.isEmpty(); more; quSkripte.next(), more = !quSkripte.eof()) {
        ScriptRow row;
        row.name = quSkripte.field(QStringLiteral("SCRIPT_NAME")).asString();
        row.counter = quSkripte.field(QStringLiteral("SCRIPT_COUNTER")).asInteger();
        row.stat = quSkripte.field(QStringLiteral("SCRIPT_STAT")).asString();
        row.cont = quSkripte.field(QStringLiteral("SCRIPT_CONT")).asMemo();
        row.err = quSkripte.field(QStringLiteral("SCRIPT_ERR")).asString();
        if (hasOwner)
            row.owner = quSkripte.field(QStringLiteral("SCRIPT_OWNER")).asString();
        row.rowid = quSkripte.field(QStringLiteral("ROWID")).asRowid();
        rows.push_back(row);
    }
    quSkripte.close();
    listOpen_ = true;
    fillGrid();
}

void TfmScript::fillGrid() {
    const QSignalBlocker blocker(dbgSkripte);
    dbgSkripte->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        showRowInGrid(i);
    dbgSkripte->setCurrentCell(rows.empty() ? -1 : 0, 0);
}

void TfmScript::showRowInGrid(int row) {
    const ScriptRow& r = rows[static_cast<std::size_t>(row)];
    dbgSkripte->setItem(row, 0, new QTableWidgetItem(QString::number(r.counter)));
    dbgSkripte->setItem(row, 1, new QTableWidgetItem(r.stat));
    if (row == currentRow())
        dbmError->setPlainText(r.err);
}

int TfmScript::currentRow() const {
    const int row = dbgSkripte->currentRow();
    return row >= 0 && row < static_cast<int>(rows.size()) ? row : -1;
}

void TfmScript::setCurrentRow(int row) {
    const QSignalBlocker blocker(dbgSkripte);
    dbgSkripte->setCurrentCell(row, 0);
}

void TfmScript::napolniSkriptoIzTabele() {
    if (!listOpen_)
        return;
    const int current = currentRow();
    if (current < 0) {
        dbmError->clear();
        return;
    }
    const ScriptRow& row = rows[static_cast<std::size_t>(current)];
    dbmError->setPlainText(row.err);
    if (row.key() == zadnjaSkripta)
        return;   // the memo may hold the user's edits of this very row
    zadnjaSkripta = row.key();
    loadedLong_ = executor.longText(row, p_scriptDateOwner);
    meLong->setPlainText(loadedLong_);
}

bool TfmScript::ExecScript() {
    const int current = currentRow();
    if (!listOpen_ || current < 0)
        return true;
    napolniSkriptoIzTabele();
    // The memo shows line ends as it keeps them; an unedited statement runs as stored.
    const QString shown = meLong->toPlainText();
    QString normalized = loadedLong_;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QString statement = shown == normalized ? loadedLong_ : shown;

    const PreparedStatement prepared = executor.prepare(statement);
    RowOutcome outcome;
    if (prepared.settled) {
        outcome = prepared.outcome;
    } else if (cbThread->isChecked()) {
        threadNadaljuj = false;
        enDisButtons(false);
        runExecSQL(prepared.sql);
        while (!threadNadaljuj)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        enDisButtons(true);
        if (!threadSQLErr.isEmpty())
            unsetCursor();
        outcome = ScriptExecutor::afterWorker(prepared.sql, threadSQLErr);
    } else {
        outcome = executor.runDirect(prepared.sql);
    }

    ScriptRow& row = rows[static_cast<std::size_t>(current)];
    executor.writeBack(row, outcome);
    row.stat = outcome.status;
    row.err = outcome.error.left(ScriptExecutor::errorWidth);
    showRowInGrid(current);
    return outcome.result;
}

void TfmScript::runExecSQL(const QString& sql) {
    auto* worker = new TExecSqlThread(main_.osOracle, sql, ++workerRun_);
    connect(worker, &TExecSqlThread::DeloKoncano, this, &TfmScript::DeloKoncano, Qt::QueuedConnection);
    worker->startLow();
}

void TfmScript::DeloKoncano(quint64 run, bool napaka, const QString& error) {
    if (run != workerRun_)
        return;   // a result of an earlier run, which nobody waits for any more
    threadsqlNapaka = napaka;
    threadSQLErr = error;
    threadNadaljuj = true;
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

void TfmScript::spExecAllScriptClick() {
    progressLayout();
    konec = false;
    btStop->setEnabled(true);
    running_ = true;
    int errors = 0;
    bool allSucceeded = true;
    try {
        quStevecUkazov.close();
        quStevecUkazov.setSql(queries::stevecUkazov());
        quStevecUkazov.deleteVariables();
        for (const char* name : {"skripta", "stat", "napaka", "filter"})
            quStevecUkazov.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
        QString filter = edFilter->text().trimmed();
        quStevecUkazov.setVariable(QStringLiteral("skripta"), cbAllScripts->currentText());
        quStevecUkazov.setVariable(QStringLiteral("stat"), QStringLiteral("N"));
        quStevecUkazov.setVariable(QStringLiteral("napaka"), edNapaka->text().isEmpty() ? QStringLiteral("A") : edNapaka->text());
        quStevecUkazov.setVariable(QStringLiteral("filter"), filter.isEmpty() ? QStringLiteral("A") : edFilter->text());
        quStevecUkazov.open();
        laStevec->setText(quStevecUkazov.field(QStringLiteral("STEVEC")).asString());
        quStevecUkazov.close();

        cbShowType->setEditText(cbShowType->itemText(0));
        openList(QStringLiteral("N"));
        setCurrentRow(rows.empty() ? -1 : 0);
        QCoreApplication::processEvents();
        int current = 0;
        for (int i = 0; i < static_cast<int>(rows.size()) && !konec; ++i) {
            setCurrentRow(i);
            const ScriptRow& row = rows[static_cast<std::size_t>(i)];
            meTekocaSkripta->setPlainText(row.cont);
            laCurrent->setText(QString::number(++current));
            laSkriptNumber->setText(QString::number(row.counter));
            QCoreApplication::processEvents();
            if (ExecScript())
                continue;
            laErrors->setText(QString::number(++errors));
            if (cbStopOnError->isChecked()) {
                konec = true;
                if (cbMess->isChecked()) {
                    platform::MessageRequest request;
                    request.text = main_.nizError + QStringLiteral(":\n\n") + meLong->toPlainText();
                    request.kind = platform::MessageKind::Confirmation;
                    request.buttons = platform::DialogButton::Yes;
                    main_.dialogs().programMessage(request, main_.currLanguage);
                }
            }
            listLayout();
            if (cbStopOnError->isChecked()) {
                p_napaka = true;
                main_.pExecuteScriptNapaka = true;
                running_ = false;
                return;
            }
            allSucceeded = false;
        }
    } catch (const dbaccess::OracleError& error) {
        // A list or write-back failure ends the run as a stop: the script did not get through.
        listLayout();
        running_ = false;
        p_napaka = true;
        main_.pExecuteScriptNapaka = true;
        showError(error.message());
        return;
    }
    listLayout();
    running_ = false;
    btCommitClick();
    main_.pExecuteScriptNapaka = false;
    if (!allSucceeded) {
        p_auto = false;
        showMessagePoSQL(nizNeuspesno);
    } else if (!p_auto) {
        showMessagePoSQL(nizUspesno);
    }
    edSkripta->clear();
}

void TfmScript::spExecOneClick() {
    bool ok = false;
    try {
        ok = ExecScript();
    } catch (const dbaccess::OracleError& error) {
        showError(error.message());
        return;
    }
    showMessagePoSQL(ok ? nizEnaUspesno : nizEnaNeUspesno);
    btCommitClick();
}

void TfmScript::btStopClick() {
    konec = true;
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
