// The script window's statement list and header: choosing and filtering scripts, statuses, the edited statement, deletes.
#include "deployment/TfmScript.h"

#include "access/OracleError.h"
#include "deployment/ListRowWriter.h"
#include "deployment/ScriptQueries.h"
#include "ui/CodeEditor.h"
#include "ui/SessionQueue.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace deployment {

namespace {

// The status combos show this until the user first chooses a status.
const QString kInitialStatus = QStringLiteral("NOT EXECUTED");

// A statement as the table keeps it: every line ended by CR LF, as the loader stores them.
QString withCrLf(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return result.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

void TfmScript::tbRunClick() {
    pcExec->setCurrentWidget(tabExec);
    paGlava->show();
    btRefreshClick();
}

void TfmScript::btRefreshClick(std::function<void()> then) {
    listNapaka_ = edNapaka->text().isEmpty() ? QStringLiteral("A") : edNapaka->text();
    QString filter = edFilter->text();
    while (filter.endsWith(u' '))
        filter.chop(1);
    listFilter_ = filter.isEmpty() ? QStringLiteral("A") : edFilter->text();
    if (main_.currentScript.isEmpty()) {
        listOpen_ = false;
        quSkripte.close();
        dbmError->clear();
        if (then)
            then();
        return;
    }
    listScript_ = main_.currentScript;
    // The grid lets go of the list while the worker opens it.
    listOpen_ = false;
    dbgSkripte->setDataSet(nullptr);
    ScriptRun::setUpList(quSkripte, runSettings(), listedStatus(), false);
    queue_->post(
        main_.osOracle, [this] { quSkripte.open(); },
        [this, then] {
            listShown();
            napolniSkriptoIzTabele();
            if (then)
                then();
        },
        [this](const dbaccess::OracleError& error) {
            listShown();
            showError(error.message());
        });
}

void TfmScript::listShown() {
    // A run that started meanwhile owns the list until it ends.
    if (runKind_ == RunKind::All)
        return;
    dbgSkripte->setDataSet(&quSkripte);
    listOpen_ = quSkripte.isOpen();
}

int TfmScript::rowCount() const {
    return listOpen_ ? quSkripte.recordCount() : 0;
}

ScriptRow TfmScript::rowAt(int row) const {
    return ScriptRun::rowAt(quSkripte, row);
}

int TfmScript::currentRow() const {
    return listOpen_ && !quSkripte.isEmpty() ? quSkripte.recNo() - 1 : -1;
}

void TfmScript::setCurrentRow(int row) {
    if (listOpen_ && row >= 0)
        quSkripte.setRecNo(row + 1);
}

void TfmScript::napolniSkriptoIzTabele() {
    if (!listOpen_)
        return;
    const int current = currentRow();
    if (current < 0) {
        // Nothing listed: no statement to show, and none that an edit could go into.
        dbmError->clear();
        shownRow_ = -1;
        forgetShownRow();
        tekocaScr.clear();
        meLong->clear();
        return;
    }
    const ScriptRow row = rowAt(current);
    dbmError->setPlainText(row.err);
    shownRow_ = current;
    if (row.key() == zadnjaSkripta)
        return;   // the memo may hold the user's edits of this very row
    zadnjaSkripta = row.key();
    tekocaScr = executor.longText(row, p_scriptDateOwner);
    meLong->setText(tekocaScr);
}

QString TfmScript::listedStatus() const {
    return cbShowType->currentText().left(1);
}

QString TfmScript::ownerFilter() const {
    return p_owner ? main_.connUser : QString();
}

void TfmScript::cbShowTypeChange() {
    cbShowType->setEditText(cbShowType->currentText().toUpper());
    listLayout();
    btRefreshClick();
}

void TfmScript::cbAllScriptsClick() {
    cbAllScripts->setEditText(cbAllScripts->currentText().toUpper());
    main_.currentScript = cbAllScripts->currentText();
    if (pcExec->currentWidget() != tabOpenFile) {
        // The first choice of a script shows all its rows; a status the user chose stays.
        if (cbShowType->currentText() == kInitialStatus)
            cbShowType->setEditText(QStringLiteral("A - ") + nizAll);
        tbRunClick();
    }
    napolniSkriptoIzTabele();
}

void TfmScript::cbAllScriptsChange(const QString& typed) {
    p_zadVnosFilterSkripta = typed;
}

QString TfmScript::selectedScript() const {
    const int index = cbAllScripts->findText(cbAllScripts->currentText(), Qt::MatchFixedString);
    return index < 0 ? QString() : cbAllScripts->itemText(index);
}

void TfmScript::pmDeleteClick() {
    // The pop-up item names the chosen script; deleting is the Delete key's.
    const QString chosen = selectedScript();
    showMessagePoSQL(chosen.isEmpty() ? QString::fromLatin1(nizNotSelected) : chosen);
}

void TfmScript::cbAllScriptsKeyDown() {
    brezVprasanja = true;
    cbShowType->setEditText(QStringLiteral("A - ") + nizAll);
    const QString chosen = selectedScript();
    if (chosen.isEmpty()) {
        showMessagePoSQL(QString::fromLatin1(nizNotSelected));
    } else {
        main_.currentScript = chosen.toUpper();
        cbAllScripts->setEditText(main_.currentScript);
        spDeleteAllClick();
        cbAllScripts->setEditText(p_zadVnosFilterSkripta);
    }
    brezVprasanja = false;
}

void TfmScript::spFltScriptClick() {
    currFile.clear();
    const QString list = cbAllScripts->currentText();
    ScriptFilter filter;
    filter.owner = p_owner ? main_.connUser : QStringLiteral("*");
    filter.script = list + u'%';
    filter.stat = cbStat->currentText().left(1);
    filter.napaka = edNapaka->text().isEmpty() ? QStringLiteral("A") : edNapaka->text();
    filter.filter = edFilter->text().isEmpty() ? QStringLiteral("A") : edFilter->text();
    auto names = std::make_shared<QStringList>();
    queue_->post(
        main_.osOracle,
        [names, filter, &session = main_.osOracle] { *names = ScriptWindowReads::filteredScripts(session, filter); },
        [this, names, list] { showFilteredScripts(*names, list); },
        [this](const dbaccess::OracleError& error) { showError(error.message()); });
}

void TfmScript::showFilteredScripts(const QStringList& names, const QString& list) {
    cbAllScripts->clear();
    cbAllScripts->addItems(names);
    if (names.isEmpty()) {
        // No stored script passes the filters: the list stays empty and the typed text stays
        // for the user to change.
        cbAllScripts->setEditText(list);
        return;
    }
    cbAllScripts->setEditText(names.first());
    if (!cbStat->currentText().isEmpty())
        cbShowType->setEditText(cbStat->currentText());
    cbAllScriptsClick();
}

bool TfmScript::writeBackStatement() {
    return isRunning() || writeEditedStatement();
}

bool TfmScript::writeEditedStatement() {
    if (!listOpen_ || shownRow_ < 0 || shownRow_ >= rowCount())
        return true;
    const QString edited = withCrLf(meLong->text());
    if (edited == withCrLf(tekocaScr))
        return true;   // unchanged: nothing is written
    try {
        writeListRow(quSkripte, shownRow_, {{QStringLiteral("SCRIPT_CONT"), edited}});
    } catch (const dbaccess::OracleError& error) {
        // The memo keeps the edit, for the user to leave it again once the row is free.
        showError(error.message());
        return false;
    }
    tekocaScr = edited;
    return true;
}

void TfmScript::meLongExit() {
    writeBackStatement();
}

void TfmScript::spDeleteClick() {
    if (isRunning())
        return;
    napolniSkriptoIzTabele();
    const int row = currentRow();
    if (row < 0)
        return;
    const QString status = rowAt(row).stat == QStringLiteral("D") ? QStringLiteral("N") : QStringLiteral("D");
    try {
        writeListRow(quSkripte, row, {{QStringLiteral("SCRIPT_STAT"), status}});
    } catch (const dbaccess::OracleError& error) {
        showError(error.message());
        return;
    }
    btCommit->setEnabled(true);
    btRollback->setEnabled(true);
}

void TfmScript::btRollbackClick() {
    // Every write-back has been committed already; nothing is left to discard.
    btCommit->setEnabled(false);
    btRollback->setEnabled(false);
}

bool TfmScript::askYesNo(const QString& question) {
    return ui::askYesNo(main_.dialogs(), question, main_.currLanguage);
}

void TfmScript::sbNeizvedenoClick() {
    if (isRunning())
        return;
    if (!askYesNo(nizChange))
        return;
    // Committed at once: a reset left pending would hold the script's rows locked, and be
    // lost when the program ends before the next commit.
    queue_->post(
        main_.osOracle,
        [this, script = cbAllScripts->currentText(), owner = ownerFilter()] { store.resetStatuses(script, owner); },
        [this] { tbRunClick(); },
        [this](const dbaccess::OracleError& error) {
            showError(error.message());
            tbRunClick();
        });
}

void TfmScript::spDeleteAllClick() {
    if (isRunning())
        return;
    if (!brezVprasanja && !askYesNo(nizdelPerm))
        return;
    // A list the error or text filter narrows loses only the rows it shows; the whole script
    // goes only from an unfiltered list of all statuses, or by the Delete key.
    const bool narrowed = listNapaka_ != QStringLiteral("A") || listFilter_ != QStringLiteral("A");
    edFilter->clear();
    if (listedStatus() != QStringLiteral("A") || (narrowed && !brezVprasanja))
        deleteListedRows();
    else
        deleteWholeScript();
}

void TfmScript::deleteListedRows() {
    QStringList rowids;
    if (listOpen_) {
        quSkripte.fetchAll();
        for (int row = 0; row < rowCount(); ++row)
            rowids << rowAt(row).rowid;
    }
    const auto refresh = [this] {
        btCommit->setEnabled(false);
        btRollback->setEnabled(false);
        forgetShownRow();
        btRefreshClick();
    };
    queue_->post(
        main_.osOracle,
        [this, rowids] {
            store.deleteRows(rowids);
            main_.osOracle.commit();
        },
        refresh,
        [this, refresh](const dbaccess::OracleError& error) {
            showError(error.message());
            refresh();
        });
}

void TfmScript::deleteWholeScript() {
    const auto refresh = [this] {
        forgetShownRow();
        btRefreshClick();
        btCommit->setEnabled(false);
        btRollback->setEnabled(false);
        fillScriptList();
        cbAllScripts->setFocus();
    };
    queue_->post(
        main_.osOracle,
        [this, script = main_.currentScript, owner = ownerFilter()] {
            store.deleteScript(script, owner);
            main_.osOracle.commit();
        },
        refresh,
        [this, refresh](const dbaccess::OracleError& error) {
            showError(error.message());
            refresh();
        });
}

} // namespace deployment
