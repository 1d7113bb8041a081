// The task windows that menu items, tool buttons and other windows open by name, one line per window.
#include "shell/TaskWindowRegistry.h"

#include "deployment/TfmCheckVersion.h"
#include "deployment/TfmErrors.h"
#include "deployment/TfmGrantAll.h"
#include "deployment/TfmInstUsers.h"
#include "deployment/TfmMoreUsers.h"
#include "deployment/TfmProject.h"
#include "deployment/TfmScript.h"
#include "deployment/TfmtableUtil.h"
#include "maintenance/TFmDolTabel.h"
#include "maintenance/TfmAly.h"
#include "maintenance/TfmAudit.h"
#include "maintenance/TfmAuditOra19.h"
#include "maintenance/TfmBeriFile.h"
#include "maintenance/TfmCmpStru.h"
#include "maintenance/TfmDisRef.h"
#include "maintenance/TfmDisTrigg.h"
#include "maintenance/TfmGenReplProc.h"
#include "maintenance/TfmKocka.h"
#include "maintenance/TfmLock.h"
#include "maintenance/TfmLockOra19.h"
#include "maintenance/TfmLongLogins.h"
#include "maintenance/TfmOrviLog.h"
#include "maintenance/TfmOrviMonitor.h"
#include "maintenance/TfmPipes.h"
#include "maintenance/TfmRefresh.h"
#include "maintenance/TfmRepairTable.h"
#include "maintenance/TfmShowLog.h"
#include "maintenance/TfmSysCheck.h"
#include "maintenance/TfmValiStru.h"
#include "shell/TfmSistemskiParametri.h"
#include "sqltools/TfmEditPL.h"
#include "sqltools/TfmMasterDetail.h"
#include "sqltools/TfmSQLPart.h"
#include "sqltools/TfmSQLUtl.h"
#include "sqltools/TfmTableStru.h"
#include "sqltools/TfmWorkSheet.h"
#include "sqltools/TfmplSQLStru.h"
#include "workspace/WindowOpeners.h"

namespace shell {

// Each add pairs a name with an optional OpenMode and a factory. TaskWindows::present calls the
// factory with the Workspace and main_.dialogs(); these factories ignore the Dialogs. A Single
// window is created once and then only brought to the front. A NewModal window is made
// application-modal. Any other window gets a fresh object name from uniqueName: opening fmScript
// twice gives "fmScript", then "fmScript_1". The name strings must match the names that the menu
// items and other callers ask for, letter case included.
void registerTaskWindows(workspace::WindowOpeners& openers) {
    // NewModal: present sets Qt::ApplicationModal on each window it creates, so the other windows
    // take no input while the parameters editor is open.
    openers.add(QStringLiteral("fmSistemskiParametri"), workspace::OpenMode::NewModal,
                [](workspace::Workspace& main, platform::Dialogs&) { return new shell::TfmSistemskiParametri(main); });
    // Added without a mode. Unless that mode is Single, each open creates another window, named by
    // uniqueName.
    openers.add(QStringLiteral("fmInstUsers"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmInstUsers(main);
    });
    openers.add(QStringLiteral("fmScript"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmScript(main);
    });
    openers.add(QStringLiteral("fmtableUtil"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmtableUtil(main);
    });
    openers.add(QStringLiteral("fmMoreUsers"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmMoreUsers(main);
    });
    openers.add(QStringLiteral("fmTableStru"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new sqltools::TfmTableStru(main);
    });
    openers.add(QStringLiteral("fmEditPL"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new sqltools::TfmEditPL(main);
    });
    openers.add(QStringLiteral("fmErrors"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmErrors(main);
    });
    openers.add(QStringLiteral("fmCheckVersion"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmCheckVersion(main);
    });
    // Single: present keeps this window in singles_ under "fmLock". Later opens restore and raise
    // that same window instead of creating a second one. The TaskWindows destructor deletes it.
    openers.add(QStringLiteral("fmLock"), workspace::OpenMode::Single,
                [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmLock(main); });
    // Single, like fmLock. It is keyed by its own name, so it can be open at the same time as
    // fmLock.
    openers.add(QStringLiteral("fmLockOra19"), workspace::OpenMode::Single,
                [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmLockOra19(main); });
    // Single, so one audit window is reused for the whole run.
    openers.add(QStringLiteral("fmAudit"), workspace::OpenMode::Single,
                [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmAudit(main); });
    // Single, keyed separately from fmAudit.
    openers.add(QStringLiteral("fmAuditOra19"), workspace::OpenMode::Single,
                [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmAuditOra19(main); });
    openers.add(QStringLiteral("fmKocka"), [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmKocka(main); });
    openers.add(QStringLiteral("fmOrviMonitor"),
                [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmOrviMonitor(main); });
    // The name starts with a capital F, unlike the others. Callers must ask for "FmDolTabel"
    // exactly.
    openers.add(QStringLiteral("FmDolTabel"), [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TFmDolTabel(main); });
    openers.add(QStringLiteral("fmLongLogins"),
                [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmLongLogins(main); });
    openers.add(QStringLiteral("fmAly"), [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmAly(main); });
    openers.add(QStringLiteral("fmPipes"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmPipes(main);
    });
    openers.add(QStringLiteral("fmRefresh"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmRefresh(main);
    });
    openers.add(QStringLiteral("fmDisTrigg"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmDisTrigg(main);
    });
    openers.add(QStringLiteral("fmDisRef"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmDisRef(main);
    });
    openers.add(QStringLiteral("fmRepairTable"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmRepairTable(main);
    });
    openers.add(QStringLiteral("fmValiStru"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmValiStru(main);
    });
    openers.add(QStringLiteral("fmProject"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmProject(main);
    });
    // Single, so opening it again brings back the one window that already exists, with its state.
    openers.add(QStringLiteral("fmGenReplProc"), workspace::OpenMode::Single,
                [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmGenReplProc(main); });
    // This name must equal TaskWindows::kWorkSheet. Only then does present skip uniqueName and
    // name each worksheet "WorkSheet_" plus the raised workSheetStevec. With the counter at 0, the
    // first worksheet is "WorkSheet_1" and the next is "WorkSheet_2", even after the first is
    // closed.
    openers.add(QStringLiteral("WorkSheet"), [](workspace::Workspace& main, platform::Dialogs&) {
        // Built by a factory function, not by new. If it returns nullptr, present returns nullptr
        // and names nothing. The counter has already been raised by then.
        return sqltools::TfmWorkSheet::create(main);
    });
    openers.add(QStringLiteral("fmMasterDetail"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new sqltools::TfmMasterDetail(main);
    });
    openers.add(QStringLiteral("fmplSQLStru"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new sqltools::TfmplSQLStru(main);
    });
    // No control opens it: its main-window item stays hidden.
    openers.add(QStringLiteral("fmSQLUtl"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new sqltools::TfmSQLUtl(main);
    });
    // The remaining entries are added without a mode, so each open goes through uniqueName like
    // the entries above.
    openers.add(QStringLiteral("fmCmpStru"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmCmpStru(main);
    });
    openers.add(QStringLiteral("fmSysCheck"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmSysCheck(main);
    });
    openers.add(QStringLiteral("fmSQLPart"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new sqltools::TfmSQLPart(main);
    });
    openers.add(QStringLiteral("fmGrantAll"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmGrantAll(main);
    });
    openers.add(QStringLiteral("fmOrviLog"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmOrviLog(main);
    });
    openers.add(QStringLiteral("fmShowLog"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmShowLog(main);
    });
    openers.add(QStringLiteral("fmBeriFile"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmBeriFile(main);
    });
}

} // namespace shell
