// The opener registry: every task window that a menu item, a tool button or another window opens by its name.
//
// Joining it is one line per window in src/shell/TaskWindowRegistry.cpp `registerTaskWindows`, added by the change
// that builds the window:
//
//     openers.add(QStringLiteral("fmEditPL"), [](workspace::Workspace& main, platform::Dialogs& dialogs) {
//         return new sqltools::TfmEditPL(main, dialogs);
//     });
//     openers.add(QStringLiteral("fmLock"), workspace::OpenMode::Single, [](auto& main, auto& dialogs) {
//         return new maintenance::TfmLock(main, dialogs);
//     });
//
// The factory only creates the window (owned by nobody: it frees itself or hides when closed, as
// its own description says); the registry names it, shows it and keeps it in the window list.
// Until its window joins, a name's menu item and tool button stay disabled, and opening it by name
// gives nullptr, so that the asking control can disable itself:
//
//     btErrors->setEnabled(main.windowOpeners.isAvailable(QStringLiteral("fmErrors")));
//     main.windowOpeners.open(QStringLiteral("fmErrors"));
//
// The names the main window's menus and tool bar open, and how:
//   new window:  "WorkSheet" (named "WorkSheet_" + workSheetStevec; the opener raises the counter
//                before the factory runs, so the factory copies workSheetStevec into WorkStevec),
//                "fmMasterDetail", "fmSQLPart", "fmProject", "fmCheckVersion", "fmInstUsers",
//                "fmEditPL", "fmScript", "fmTableStru", "fmplSQLStru", "fmGrantAll", "fmErrors",
//                "fmShowLog", "fmOrviLog", "fmBeriFile", "fmPipes", "fmLongLogins", "fmRefresh",
//                "fmCmpStru", "fmValiStru", "fmRepairTable", "fmDisRef", "fmDisTrigg", "fmSQLUtl",
//                "fmtableUtil", "fmSysCheck", "fmMoreUsers", "fmKocka",
//                "fmOrviMonitor", "FmDolTabel", "fmAly"
//   new modal:   "fmSistemskiParametri"
//   single:      "fmLock", "fmLockOra19", "fmAudit", "fmAuditOra19" (the main window picks the pair
//                by the server's major version), "fmGenReplProc"
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class QWidget;

namespace platform {
class Dialogs;
}

namespace workspace {

class Workspace;

enum class OpenMode {
    NewWindow,   // a new window each time, not modal
    NewModal,    // a new window each time; the program's other windows wait until it closes
    Single,      // created the first time, then the same window is shown again
};

using WindowFactory = std::function<QWidget*(Workspace& main, platform::Dialogs& dialogs)>;

struct WindowEntry {
    QString name;   // the window's name, matched as written
    OpenMode mode = OpenMode::NewWindow;
    WindowFactory create;
};

// What shows the windows the registry creates: the main window installs it, because naming,
// modality and the activation order need the widgets, which this library does not link.
class WindowPresenter {
public:
    virtual ~WindowPresenter() = default;
    // Creates (or, for a single window, finds) the entry's window and shows it.
    virtual QWidget* present(const WindowEntry& entry) = 0;
    // A window joined after the menus were built.
    virtual void joined(const QString& name) = 0;
};

class WindowOpeners {
public:
    // Joins (or replaces) a window opened as a new non-modal window.
    void add(const QString& name, WindowFactory factory);
    void add(const QString& name, OpenMode mode, WindowFactory factory);

    bool isAvailable(const QString& name) const;
    // Every joined name, in name order.
    QStringList names() const;
    // The entry of `name`, or nullptr when it has not joined.
    const WindowEntry* find(const QString& name) const;

    // Opens the window as its entry says and returns it; nullptr when the name has not joined or
    // nothing shows windows yet.
    QWidget* open(const QString& name);

    void setPresenter(WindowPresenter* presenter) { presenter_ = presenter; }

private:
    std::map<QString, WindowEntry> entries_;
    WindowPresenter* presenter_ = nullptr;
};

} // namespace workspace
