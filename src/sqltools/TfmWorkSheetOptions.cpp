// The worksheet's handlers wired to its controls, and the option items of its Setup, View and Utilities menus.
#include "sqltools/TfmWorkSheet.h"

#include "access/OracleError.h"
#include "access/Session.h"
#include "ui/CodeEditor.h"
#include "ui/CommitButtons.h"
#include "ui/DataSetNavigator.h"
#include "ui/LargeRollbackClick.h"
#include "ui/SessionQueue.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace sqltools {

void TfmWorkSheet::connectHandlers() {
    connect(&runner_, &ui::StatementRunner::finished, this, &TfmWorkSheet::workerDone);
    connect(tiCas, &QTimer::timeout, this, &TfmWorkSheet::tiCasTimer);
    connect(outputClear_, &QTimer::timeout, this, &TfmWorkSheet::clearOutputNow);
    connect(tiBreak_, &QTimer::timeout, this, [this] {
        if (running_)
            control_.request(*currDataBase);
        else
            tiBreak_->stop();
    });

    connect(spExe, &QToolButton::clicked, this, &TfmWorkSheet::spExeClick);
    connect(spBack, &QToolButton::clicked, this, &TfmWorkSheet::spBackClick);
    connect(spNext, &QToolButton::clicked, this, &TfmWorkSheet::spNextClick);
    connect(spClearMemo, &QToolButton::clicked, this, &TfmWorkSheet::spClearMemoClick);
    connect(spExplain, &QToolButton::clicked, this, &TfmWorkSheet::spExplainClick);
    connect(btLive, &QToolButton::clicked, this, &TfmWorkSheet::btLiveClick);
    connect(spSaveHist, &QToolButton::clicked, this, &TfmWorkSheet::spSaveHistClick);
    connect(spClear, &QToolButton::clicked, this, &TfmWorkSheet::spClearClick);
    connect(spConvertToAscii, &QToolButton::clicked, this, &TfmWorkSheet::spConvertToAsciiClick);
    connect(spRefreshHist, &QToolButton::clicked, this, &TfmWorkSheet::spRefreshHistClick);
    connect(spUpdateHist, &QToolButton::clicked, this, &TfmWorkSheet::spUpdateHistClick);
    connect(spDeleteHist, &QToolButton::clicked, this, &TfmWorkSheet::spDeleteHistClick);
    connect(shHelpHint, &QPushButton::clicked, this, &TfmWorkSheet::shHelpHintClick);
    connect(spSelExp, &QPushButton::clicked, this, &TfmWorkSheet::spSelExpClick);
    connect(btCommit, &QPushButton::clicked, this, &TfmWorkSheet::btCommitClick);
    connect(btRollback, &QPushButton::clicked, this, &TfmWorkSheet::btRollbackClick);

    connect(mmConnect, &QAction::triggered, this, &TfmWorkSheet::mmConnectClick);
    connect(mmDisconnect, &QAction::triggered, this, &TfmWorkSheet::mmDisconnectClick);
    connect(Open2, &QAction::triggered, this, &TfmWorkSheet::Open2Click);
    connect(Save2, &QAction::triggered, this, &TfmWorkSheet::Save2Click);
    connect(SaveAs1, &QAction::triggered, this, &TfmWorkSheet::SaveAs1Click);
    connect(SelectGrid1, &QAction::triggered, this, &TfmWorkSheet::SelectGrid1Click);
    connect(mmStatisticsView, &QAction::triggered, this, &TfmWorkSheet::mmStatisticsViewClick);
    connect(Response1, &QAction::triggered, this, &TfmWorkSheet::Response1Click);
    // The items toggle themselves in their handlers, as the menu's check items do.
    const auto untoggled = [](QAction* action, auto handler) {
        return [action, handler] {
            action->setChecked(!action->isChecked());
            handler();
        };
    };
    connect(mmStatistics, &QAction::triggered, this, untoggled(mmStatistics, [this] { mmStatisticsClick(); }));
    connect(mmQueryAllRecords, &QAction::triggered, this, untoggled(mmQueryAllRecords, [this] { mmQueryAllRecordsClick(); }));
    connect(mmQueryByExample, &QAction::triggered, this, untoggled(mmQueryByExample, [this] { mmQueryByExampleClick(); }));
    connect(mmDBMS_Output, &QAction::triggered, this, untoggled(mmDBMS_Output, [this] { mmDBMS_OutputClick(); }));
    connect(mmClearOutputON, &QAction::triggered, this, untoggled(mmClearOutputON, [this] { mmClearOutputONClick(); }));
    connect(mmEchoON, &QAction::triggered, this, untoggled(mmEchoON, [this] { mmEchoON->setChecked(!mmEchoON->isChecked()); }));
    connect(LargeRBONLINE, &QAction::triggered, this, untoggled(LargeRBONLINE, [this] { LargeRBONLINEClick(); }));
    connect(mmStringToSql, &QAction::triggered, this, &TfmWorkSheet::mmStringToSqlClick);
    connect(MakeQueryLive1, &QAction::triggered, this, &TfmWorkSheet::MakeQueryLive1Click);
    connect(mmHistory, &QAction::triggered, this, &TfmWorkSheet::mmHistoryClick);
    connect(Help1, &QAction::triggered, this, &TfmWorkSheet::Help1Click);
    connect(Exit1, &QAction::triggered, this, &TfmWorkSheet::Exit1Click);

    connect(meWork, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmWorkMacros->popup(meWork->mapToGlobal(at)); });
    connect(dbgSelect, &ui::TThemedDBGrid::titleClicked, this, &TfmWorkSheet::dbgSelectTitleClick);
    connect(dbgSelect, &QAbstractItemView::doubleClicked, this, [this] { dbgSelectDblClick(); });
    connect(dbgSelect, &ui::TThemedDBGrid::errorOccurred, this, [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); });
    connect(dbgHist, &ui::TThemedDBGrid::currentRowChanged, this, [this] { dsHistoryDataChange(); });

    commitButtons_->follow(dbgSelect->dataModel());
    // Refresh and query by example reopen the result on the worker, breakable as Execute is.
    oNavigator->setCommand(ui::DataSetNavigator::Button::Refresh, [this] { return reopenResult(false); });
    oNavigator->setCommand(ui::DataSetNavigator::Button::ExecuteQuery, [this] { return reopenResult(true); });
    connect(oNavigator, &ui::DataSetNavigator::clicked, this, [this](ui::DataSetNavigator::Button button) {
        // A reopen reports its transaction state when it has completed.
        if (button != ui::DataSetNavigator::Button::Refresh && button != ui::DataSetNavigator::Button::ExecuteQuery)
            commitButtons_->navigatorClicked(button);
    });
}

void TfmWorkSheet::mmStatisticsClick() {
    if (!mmStatistics->isChecked()) {
        mmStatistics->setChecked(true);
        pcResp->setCurrentWidget(tabSesStat);
        return;
    }
    mmStatistics->setChecked(false);
    if (pcResp->currentWidget() != tabSesStat) {
        pcResp->setCurrentWidget(tabSesStat);
        return;
    }
    if (zadnjiEkran == QStringLiteral("GRID"))
        pcResp->setCurrentWidget(TabRespGrid);
    else if (zadnjiEkran == QStringLiteral("MEMO"))
        pcResp->setCurrentWidget(TabRespSQL);
    else
        pcResp->setCurrentWidget(TabRespError);
}

void TfmWorkSheet::mmQueryAllRecordsClick() {
    mmQueryAllRecords->setChecked(!mmQueryAllRecords->isChecked());
    statements().quDynWork.setQueryAllRecords(mmQueryAllRecords->isChecked());
}

void TfmWorkSheet::mmQueryByExampleClick() {
    mmQueryByExample->setChecked(!mmQueryByExample->isChecked());
    showNavigatorButtons(mmQueryByExample->isChecked());
    dbaccess::DataSet& result = statements().quDynWork;
    if (!mmQueryByExample->isChecked()) {
        // Off: the conditions typed go, and so does the state they were typed in.
        if (result.state() == dbaccess::DataSetState::QueryByExample)
            result.cancel();
        result.clearQueryByExample();
    }
}

void TfmWorkSheet::mmDBMS_OutputClick() {
    const bool on = !mmDBMS_Output->isChecked();
    mmDBMS_Output->setChecked(on);
    postSessionWork([this, on] { WorkSheetTasks::setServerOutput(statements(), on); }, {});
}

void TfmWorkSheet::mmClearOutputONClick() {
    mmClearOutputON->setChecked(!mmClearOutputON->isChecked());
}

void TfmWorkSheet::SelectGrid1Click() {
    pcResp->setCurrentWidget(TabRespGrid);
}

void TfmWorkSheet::mmStatisticsViewClick() {
    pcResp->setCurrentWidget(tabSesStat);
}

void TfmWorkSheet::Response1Click() {
    pcResp->setCurrentWidget(TabRespSQL);
}

void TfmWorkSheet::LargeRBONLINEClick() {
    ui::switchLargeRollbackSegment(*sessionWork_, main_, [this] { LargeRBONLINE->setChecked(main_.mmActivateLargeRB.isChecked()); });
    LargeRBONLINE->setChecked(main_.mmActivateLargeRB.isChecked());
}

void TfmWorkSheet::Exit1Click() {
    close();
}

} // namespace sqltools
