// The main window's commands that open task windows: which item and button open which window, their enabled states, the lock and audit windows and the readiness tests.
#include "shell/TfmMain.h"

#include "access/OracleError.h"
#include "shell/TaskWindows.h"
#include "ui/SessionQueue.h"
#include "ui/WindowMessages.h"
#include "workspace/WorkspaceQueries.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

#include <memory>

namespace shell {

namespace {

bool holdsEnabledItem(const QMenu* menu) {
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->isVisible() && action->isEnabled())
            return true;
    }
    return false;
}

} // namespace

void TfmMain::buildOpeners() {
    taskWindows_ = std::make_unique<TaskWindows>(*this, this);
    connect(taskWindows_.get(), &TaskWindows::windowJoined, this, [this] { refreshCommandStates(); });
    connect(taskWindows_.get(), &TaskWindows::windowsChanged, this, [this] { refreshCommandStates(); });

    auto opens = [this](const QString& window) { return [this, window] { windowOpeners.open(window); }; };
    auto row = [&](QAction* item, QAction* button, QStringList windows, QString prefix = {},
                   std::function<void()> open = {}) {
        if (!open)
            open = opens(windows.first());
        openers_.push_back(Opener{item, button, std::move(windows), std::move(prefix), std::move(open)});
    };
    // In the order of the menu; a tool button without a prefix opens without a chooser.
    row(mmNormal, tbWorkSheet, {TaskWindows::kWorkSheet}, TaskWindows::kWorkSheet, [this] { mmNormalClick(); });
    row(mmMasterDetail, tbMasterDetail, {QStringLiteral("fmMasterDetail")}, QStringLiteral("fmMasterDetail"));
    row(mmScript, tbWSPart, {QStringLiteral("fmSQLPart")}, QStringLiteral("fmSQLPart"));
    row(Project1, nullptr, {QStringLiteral("fmProject")});
    row(mmVersionCheck, tbOpenProject, {QStringLiteral("fmCheckVersion")});
    row(mmInstalations, nullptr, {QStringLiteral("fmInstUsers")});
    row(mmEditPL, tbEditPL, {QStringLiteral("fmEditPL")}, QStringLiteral("fmEdit"));
    row(mmExecScript, tbExecScript, {QStringLiteral("fmScript")}, QStringLiteral("fmScript"));
    row(mmTabStru, tbStructures, {QStringLiteral("fmTableStru")}, QStringLiteral("fmTableStru"));
    row(mmPLSQLStru, tbPLBlocks, {QStringLiteral("fmplSQLStru")}, QStringLiteral("fmplSQLStru"));
    // The menu item offers the open grant windows, at the place of the structures button.
    row(mmGrantRevokerights, nullptr, {QStringLiteral("fmGrantAll")}, QStringLiteral("fmGrantAll"));
    row(mmStatus, tbErrors, {QStringLiteral("fmErrors")}, QStringLiteral("fmErrors"));
    row(mmSorvaneLOGactivities, nullptr, {QStringLiteral("fmShowLog")});
    row(mmShowSORVANElog, nullptr, {QStringLiteral("fmOrviLog")});
    row(mmShowOraclesfile, nullptr, {QStringLiteral("fmBeriFile")});
    row(mmPipe, nullptr, {QStringLiteral("fmPipes")});
    row(mmSistemskiParametri, nullptr, {QStringLiteral("fmSistemskiParametri")});
    row(mmLongLogin, nullptr, {QStringLiteral("fmLongLogins")});
    row(mmRefreshTables, nullptr, {QStringLiteral("fmRefresh")});
    row(mmCompare2, nullptr, {QStringLiteral("fmCmpStru")});
    row(mmChecktables, nullptr, {QStringLiteral("fmValiStru")});
    row(mmRepairtables, nullptr, {QStringLiteral("fmRepairTable")});
    row(mmConstraints, nullptr, {QStringLiteral("fmDisRef")});
    row(mmSearchfordisabledtriggers, nullptr, {QStringLiteral("fmDisTrigg")});
    row(mmSQLUtil, nullptr, {QStringLiteral("fmSQLUtl")});
    row(mmTablesreccount, nullptr, {QStringLiteral("fmtableUtil")});
    row(mmSistem, nullptr, {QStringLiteral("fmSysCheck")});
    row(mmGenerateProc, nullptr, {QStringLiteral("fmGenReplProc")});
    row(mmInstalationsformoreusers, nullptr, {QStringLiteral("fmMoreUsers")});
    row(mmLock, nullptr, {QStringLiteral("fmLock"), QStringLiteral("fmLockOra19")}, {}, [this] { mmLockClick(); });
    row(mmAudit, nullptr, {QStringLiteral("fmAudit"), QStringLiteral("fmAuditOra19")}, {}, [this] { mmAuditClick(); });
    row(mmKocka, nullptr, {QStringLiteral("fmKocka")});
    row(mmMonitor, nullptr, {QStringLiteral("fmOrviMonitor")}, {}, [this] { mmMonitorClick(); });
    row(mmTableLength, nullptr, {QStringLiteral("FmDolTabel")}, {}, [this] { mmTableLengthClick(); });
    row(mmAnalyzeTable, nullptr, {QStringLiteral("fmAly")});

    for (std::size_t i = 0; i < openers_.size(); ++i) {
        const Opener& opener = openers_[i];
        if (opener.menuItem == mmGrantRevokerights)
            connect(opener.menuItem, &QAction::triggered, this, [this, i] { chooseWindow(openers_[i], tbStructures); });
        else
            connect(opener.menuItem, &QAction::triggered, this, [this, i] { openers_[i].open(); });
        // A sub-menu is enabled only while it shows an enabled item.
        connect(opener.menuItem, &QAction::visibleChanged, this, [this] { refreshCommandStates(); });
        if (!opener.toolButton)
            continue;
        if (opener.chooserPrefix.isEmpty())
            connect(opener.toolButton, &QAction::triggered, this, [this, i] { openers_[i].open(); });
        else
            connect(opener.toolButton, &QAction::triggered, this,
                    [this, i] { chooseWindow(openers_[i], openers_[i].toolButton); });
    }
}

bool TfmMain::isJoined(const Opener& opener) const {
    for (const QString& window : opener.windows) {
        if (!windowOpeners.isAvailable(window))
            return false;
    }
    return true;
}

void TfmMain::enableConnectedActions(bool enabled) {
    connectedCommands_ = enabled;
    refreshCommandStates();
}

void TfmMain::refreshCommandStates() {
    if (!taskWindows_)
        return;
    // The commands that need a connection; every other one is enabled as soon as its window has joined.
    const QList<QAction*> bound = {tbWorkSheet, tbWSPart, tbOpenProject, tbEditPL, tbExecScript, tbErrors,
                                   tbStructures, tbPLBlocks, mmEditPL, mmExecScript, mmStatus};
    for (const Opener& opener : openers_) {
        const bool joined = isJoined(opener);
        for (QAction* action : {opener.menuItem, opener.toolButton}) {
            if (action)
                action->setEnabled(joined && (connectedCommands_ || !bound.contains(action)));
        }
    }
    for (QMenu* menu : {mmWorkSheet, mmProject, mmStructures, mmCompare})
        menu->menuAction()->setEnabled(connectedCommands_ && holdsEnabledItem(menu));
    mmLockAudit->menuAction()->setEnabled(holdsEnabledItem(mmLockAudit));
    // With no other window there is nothing to choose from.
    tbOkna->setEnabled(!taskWindows_->windows().isEmpty());
}

void TfmMain::mmNormalClick() {
    // The opener raises workSheetStevec and names the worksheet after it.
    windowOpeners.open(TaskWindows::kWorkSheet);
}

void TfmMain::mmLockClick() {
    openSingle(QStringLiteral("fmLock"), QStringLiteral("fmLockOra19"), FfmLockOra19);
}

void TfmMain::mmAuditClick() {
    openSingle(QStringLiteral("fmAudit"), QStringLiteral("fmAuditOra19"), FfmAuditOra19);
}

void TfmMain::openSingle(const QString& plain, const QString& ora19, QPointer<QWidget>& ora19Field) {
    // Servers above 18 run the jobs as scheduler jobs, which the other pair of windows handles.
    bool whole = false;
    const int major = ORACLEVersion.trimmed().toInt(&whole);
    if (!whole) {
        dialogs().messageBox(platform::message(QStringLiteral("'%1' is not a valid integer value").arg(ORACLEVersion),
                                     platform::MessageKind::Error));
        return;
    }
    if (major > 18) {
        if (QWidget* window = windowOpeners.open(ora19))
            ora19Field = window;
    } else {
        windowOpeners.open(plain);
    }
}

void TfmMain::whenReady(const QString& statement, std::function<void(qint64)> then) {
    // A click: while another window's statement holds the session the user chooses to wait for
    // it or to give the command up; the count is read on the worker either way.
    if (!activationWork_->admitClick(osOracle))
        return;
    auto count = std::make_shared<qint64>(0);
    activationWork_->post(
        osOracle, [this, statement, count] { *count = ActivationReads::count(quDynDS, statement); },
        [count, then = std::move(then)] { then(*count); },
        [this](const dbaccess::OracleError& error) { ui::showError(dialogs(), error); });
}

void TfmMain::mmMonitorClick() {
    whenReady(workspace::queries::monitorTables(), [this](qint64 tables) {
        if (tables > 1)
            windowOpeners.open(QStringLiteral("fmOrviMonitor"));
        else
            ui::showMessage(dialogs(), QStringLiteral("Potrebna je nastavitev"));
    });
}

void TfmMain::mmTableLengthClick() {
    whenReady(workspace::queries::tableSizeTables(), [this](qint64 tables) {
        if (tables == 3)
            windowOpeners.open(QStringLiteral("FmDolTabel"));
        else
            ui::showMessage(dialogs(), QStringLiteral("INIT NEEDED"));
    });
}

int TfmMain::toolBarLeft(QAction* button) const {
    const QWidget* widget = tbMain->widgetForAction(button);
    return widget ? widget->geometry().left() : 0;
}

} // namespace shell
