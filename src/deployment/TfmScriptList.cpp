// The script window's statement list and header: choosing and filtering scripts, statuses, the edited statement, deletes.
#include "deployment/TfmScript.h"

#include "access/OracleError.h"
#include "deployment/ScriptListEdits.h"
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

// The longest statement the list's field is trusted to hold whole; a longer one is read apart.
constexpr qsizetype kListedTextLength = 1900;

} // namespace

void TfmScript::tbRunClick() {
    pcExec->setCurrentWidget(tabExec);
    paGlava->show();
    btRefreshClick();
}

void TfmScript::btRefreshClick(std::function<void()> then) {
    refreshList({}, std::move(then));
}

void TfmScript::refreshList(std::function<void(dbaccess::DataSet&)> onWorker, std::function<void()> then) {
    listNapaka_ = edNapaka->text().isEmpty() ? QStringLiteral("A") : edNapaka->text();
    QString filter = edFilter->text();
    while (filter.endsWith(u' '))
        filter.chop(1);
    listFilter_ = filter.isEmpty() ? QStringLiteral("A") : edFilter->text();
    if (main_.currentScript.isEmpty()) {
        dbmError->clear();
        if (listWork_ > 0) {
            // List work still queued has the list: it is closed after it.
            postListWork([this] { quSkripte.close(); }, then, {});
            return;
        }
        listOpen_ = false;
        quSkripte.close();
        if (then)
            then();
        return;
    }
    listScript_ = main_.currentScript;
    // Set up on the worker too: list work queued before it still has the list.
    postListWork(
        [this, settings = runSettings(), stat = listedStatus(), onWorker] {
            ScriptRun::setUpList(quSkripte, settings, stat, false);
            quSkripte.open();
            if (onWorker)
                onWorker(quSkripte);
        },
        [this, then] {
            napolniSkriptoIzTabele();
            if (then)
                then();
        },
        [this](const dbaccess::OracleError& error) { showError(error.message()); });
}

void TfmScript::postListWork(std::function<void()> work, std::function<void()> done,
                             std::function<void(const dbaccess::OracleError&)> failed) {
    ++listWork_;
    listOpen_ = false;
    dbgSkripte->setDataSet(nullptr);
    queue_->post(
        main_.osOracle, std::move(work),
        [this, done] {
            --listWork_;
            listShown();
            if (done)
                done();
        },
        [this, failed](const dbaccess::OracleError& error) {
            --listWork_;
            listShown();
            if (failed)
                failed(error);
        });
}

void TfmScript::listShown() {
    // A run that started meanwhile owns the list until it ends; list work still queued has it
    // until the last piece ends.
    if (runKind_ == RunKind::All || listWork_ > 0)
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
    tekocaScr = row.cont;
    meLong->setText(tekocaScr);
    if (row.cont.size() >= kListedTextLength)
        readLongText(row);
}

void TfmScript::readLongText(const ScriptRow& row) {
    auto text = std::make_shared<QString>();
    queue_->post(
        main_.osOracle, [this, text, row, withOwner = p_scriptDateOwner] { *text = executor.longText(row, withOwner); },
        [this, text, key = row.key()] {
            // Only into the memo that still shows the row, unedited.
            if (zadnjaSkripta != key || ScriptListEdits::statementEdited(meLong->text(), tekocaScr) || *text == tekocaScr)
                return;
            tekocaScr = *text;
            meLong->setText(tekocaScr);
        });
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

void TfmScript::writeBackStatement() {
    if (isRunning() || shownRow_ < 0)
        return;
    const QString memo = meLong->text();
    if (!ScriptListEdits::statementEdited(memo, tekocaScr))
        return;   // unchanged: nothing is written
    // Taken as written at once, so that leaving the memo again, or a run started meanwhile,
    // writes it only once; a write that fails, or finds the row no longer listed, gives the
    // memo back its edit, for the user to leave it again once the row is free.
    const QString before = tekocaScr;
    const QString key = zadnjaSkripta;
    tekocaScr = ScriptListEdits::withCrLf(memo);
    const auto restore = [this, before, key] {
        if (zadnjaSkripta == key)
            tekocaScr = before;
    };
    // The memo shows its row by the row's key: list work queued before may have moved it.
    auto row = std::make_shared<int>(-1);
    postListWork(
        [this, row, key, memo] {
            *row = ScriptListEdits::rowOf(quSkripte, key);
            if (*row >= 0)
                ScriptListEdits::writeStatement(quSkripte, *row, memo);
        },
        [this, row, restore] {
            if (*row < 0)
                restore();
            setCurrentRow(*row);
        },
        [this, row, restore](const dbaccess::OracleError& error) {
            setCurrentRow(*row);
            restore();
            showError(error.message());
        });
}

void TfmScript::meLongExit() {
    writeBackStatement();
}

void TfmScript::spDeleteClick() {
    if (isRunning())
        return;
    // On the row current once the work queued before it (an edited statement's write) has ended.
    queue_->whenFree(main_.osOracle, [this] { toggleCurrentRow(); });
}

void TfmScript::toggleCurrentRow() {
    if (isRunning())
        return;
    napolniSkriptoIzTabele();
    const int row = currentRow();
    if (row < 0)
        return;
    postListWork([this, row] { ScriptListEdits::toggleDeleted(quSkripte, row); },
                 [this, row] {
                     setCurrentRow(row);
                     btCommit->setEnabled(true);
                     btRollback->setEnabled(true);
                 },
                 [this, row](const dbaccess::OracleError& error) {
                     setCurrentRow(row);
                     showError(error.message());
                 });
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
    const auto refresh = [this] {
        btCommit->setEnabled(false);
        btRollback->setEnabled(false);
        forgetShownRow();
        btRefreshClick();
    };
    // The rows as the list shows them once the work queued before has ended, fetched on the worker.
    postListWork([this] { ScriptListEdits::deleteListedRows(quSkripte, store); }, refresh,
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
        // The store commits the deletion itself.
        [this, script = main_.currentScript, owner = ownerFilter()] { store.deleteScript(script, owner); },
        refresh,
        [this, refresh](const dbaccess::OracleError& error) {
            showError(error.message());
            refresh();
        });
}

} // namespace deployment
