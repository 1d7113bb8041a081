// The worksheet's command history: the ring with Previous and Next, and the user's stored ring in ORVI_UTIL.ORVI_HIST.
#include "sqltools/TfmWorkSheet.h"

#include "access/OracleError.h"
#include "access/Session.h"
#include "ui/CodeEditor.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QPushButton>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

#include <memory>

namespace sqltools {

void TfmWorkSheet::spBackClick() {
    if (const auto text = ring.previous())
        meWork->setText(*text);
}

void TfmWorkSheet::spNextClick() {
    if (const auto text = ring.next())
        meWork->setText(*text);
}

void TfmWorkSheet::spSaveHistClick() {
    if (!sessionWork_->admitClick(*currDataBase))
        return;
    // The text as typed: a trailing line break would make every command look like several lines
    // on the History page.
    auto saved = std::make_shared<bool>(false);
    postSessionWork([this, saved, text = meWork->text()] { *saved = WorkSheetTasks::saveToHistory(statements(), text); },
                    [this, saved] {
                        if (!*saved)
                            ui::showMessage(main_.dialogs(), nizErrExp);
                    });
}

void TfmWorkSheet::loadHistory() {
    auto load = std::make_shared<WorkSheetTasks::HistoryLoad>();
    postSessionWork([this, load, owner = edOwner->text().toUpper()] { *load = WorkSheetTasks::loadHistory(statements(), owner); },
                    [this, load] { showHistory(*load); });
}

void TfmWorkSheet::showHistory(const WorkSheetTasks::HistoryLoad& load) {
    if (load.failed) {
        ui::showError(main_.dialogs(), nizErrHist);
        return;
    }
    if (!load.commands.empty())
        HistoryRing::place(load.commands, load.pointer, ring);
}

void TfmWorkSheet::mmHistoryClick() {
    if (!sessionWork_->admitClick(*currDataBase))
        return;
    // The grid lets go of the rows while the worker reads them again.
    dbgHist->setDataSet(nullptr);
    historyOwner = edOwner->text().toUpper();
    pcResp->setCurrentWidget(tabHist);
    showHistoryButtons();
    const auto attach = [this] { dbgHist->setDataSet(&statements().quHistory); };
    postSessionWork([this, owner = historyOwner] { WorkSheetTasks::openHistoryPage(statements(), owner); }, attach,
                    [this, attach](const dbaccess::OracleError& error) {
                        ui::showError(main_.dialogs(), error);
                        attach();
                    });
}

void TfmWorkSheet::spRefreshHistClick() {
    mmHistoryClick();
}

void TfmWorkSheet::showHistoryButtons() {
    // Update and Delete act on the session's own user: not on rows listed for someone else.
    const bool own = historyOwner == currDataBase->logonUsername().toUpper();
    spUpdateHist->setEnabled(own);
    spDeleteHist->setEnabled(own);
}

void TfmWorkSheet::dsHistoryDataChange() {
    dbaccess::DataSet& quHistory = statements().quHistory;
    if (dbgHist->dataSet() != &quHistory || !quHistory.isOpen() || quHistory.isEmpty())
        return;
    meWork->setText(quHistory.field(QStringLiteral("HIST_UKAZ")).asString());
}

void TfmWorkSheet::spUpdateHistClick() {
    dbaccess::DataSet& quHistory = statements().quHistory;
    if (dbgHist->dataSet() != &quHistory || !quHistory.isOpen() || quHistory.isEmpty())
        return;
    if (!sessionWork_->admitClick(*currDataBase))
        return;
    const qint64 slot = quHistory.field(QStringLiteral("HIST_ZPST")).asInteger();
    postSessionWork([this, slot, text = meWork->text()] { WorkSheetTasks::updateHistory(statements(), slot, text); },
                    [this] { enableCommitButtons(true); });
}

void TfmWorkSheet::spDeleteHistClick() {
    dbaccess::DataSet& quHistory = statements().quHistory;
    if (dbgHist->dataSet() != &quHistory || !quHistory.isOpen() || quHistory.isEmpty())
        return;
    if (!sessionWork_->admitClick(*currDataBase))
        return;
    const qint64 slot = quHistory.field(QStringLiteral("HIST_ZPST")).asInteger();
    postSessionWork([this, slot] { WorkSheetTasks::deleteFromHistory(statements(), slot); },
                    [this] {
                        enableCommitButtons(true);
                        mmHistoryClick();
                    });
}

} // namespace sqltools
