// The main window's menu, tool bar and client area, the connection-bound enabling, and the commands that open windows.
#include "shell/TfmMain.h"

#include "access/OracleError.h"
#include "shell/ConnectCommand.h"
#include "shell/TFmSetup.h"
#include "shell/TfmAbout.h"
#include "shell/TfmComments.h"
#include "shell/TfmMainPicture.h"
#include "shell/ToolBarImages.h"
#include "ui/LargeRollbackClick.h"
#include "ui/SessionQueue.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace shell {

namespace {

// These sizes feed both the fixed panel heights and the first window size.
constexpr int kWindowWidth = 640;
constexpr int kToolBarHeight = 40;
constexpr int kPictureHeight = 300;

// The action gets the same object name as the member that stores it; the menu takes ownership of
// the action.
QAction* item(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// Separators are actions too, so they can be named, hidden or shown like items.
QAction* separator(QMenu* menu, const QString& name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(name);
    return action;
}

// The menu and its menuAction get the same name. The menuAction holds the menu-bar caption that
// the Slovenian captions replace.
QMenu* subMenu(QMenuBar* bar, const QString& name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

} // namespace

// Stacks a fixed 40-pixel tool-bar panel over a fixed 300-pixel picture panel in a zero-margin
// column. It also creates the right-click info menu, the empty window menu and the one-second
// close timer.
void TfmMain::buildClientArea() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    paMainToolBar = new QWidget(central);
    paMainToolBar->setObjectName(QStringLiteral("paMainToolBar"));
    paMainToolBar->setFixedHeight(kToolBarHeight);
    auto* toolLayout = new QVBoxLayout(paMainToolBar);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    tbMain = new QToolBar(paMainToolBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setIconSize(QSize(24, 24));
    toolLayout->addWidget(tbMain);
    layout->addWidget(paMainToolBar);

    paMain = new QWidget(central);
    paMain->setObjectName(QStringLiteral("paMain"));
    paMain->setFixedHeight(kPictureHeight);
    paMain->setCursor(Qt::DragMoveCursor);
    auto* pictureLayout = new QVBoxLayout(paMain);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    Slika = new QLabel(paMain);
    Slika->setObjectName(QStringLiteral("Slika"));
    // The picture is drawn once at 640 by 300. setScaledContents then stretches it to whatever
    // size the label gets.
    Slika->setPixmap(drawMainPicture(QSize(kWindowWidth, kPictureHeight)));
    Slika->setScaledContents(true);
    // The picture takes no input; a disabled label would draw it greyed.
    Slika->setAttribute(Qt::WA_TransparentForMouseEvents);
    Slika->setFocusPolicy(Qt::NoFocus);
    pictureLayout->addWidget(Slika);
    layout->addWidget(paMain);
    // The stretch takes any extra height below the picture, so both panels keep their fixed
    // heights when the window grows.
    layout->addStretch();
    setCentralWidget(central);

    popMain = new QMenu(this);
    popMain->setObjectName(QStringLiteral("popMain"));
    // The header item and the three empty items form the info menu. showConnection fills in the
    // version, server and user texts after a logon.
    miGlava = item(popMain, QStringLiteral("miGlava"), QStringLiteral("ORACLE:"));
    miRaz1 = separator(popMain, QStringLiteral("miRaz1"));
    miVersion = item(popMain, QStringLiteral("miVersion"), QString());
    miServer = item(popMain, QStringLiteral("miServer"), QString());
    miUser = item(popMain, QStringLiteral("miUser"), QString());
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in this widget's coordinates; popup needs screen coordinates,
    // hence mapToGlobal.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popMain->popup(mapToGlobal(at)); });

    pmOkna = new QMenu(this);
    pmOkna->setObjectName(QStringLiteral("pmOkna"));

    tiCloseForm = new QTimer(this);
    tiCloseForm->setObjectName(QStringLiteral("tiCloseForm"));
    tiCloseForm->setInterval(1000);
    connect(tiCloseForm, &QTimer::timeout, this, [this] {
        // The timer is stopped at once so that each start gives one timeout, not one every second.
        tiCloseForm->stop();
        // A window the run left for the user (REFRESH) keeps the program until it is closed.
        if (closeHeld()) {
            // Instead of closing, the handler leaves a callback that restarts the timer. The close
            // is then tried again one second after the held window is released, and is held off
            // again if another window still holds it.
            closeReleased = [this] { tiCloseForm->start(); };
            return;
        }
        close();
    });

    // The height is the menu bar's own hint plus both fixed panels. A 22-pixel menu bar gives 22 +
    // 40 + 300 = 362, at a width of 640.
    resize(kWindowWidth, menuBar()->sizeHint().height() + kToolBarHeight + kPictureHeight);
}

// Builds the menu bar in display order; each submenu's items are added right after it. Handlers
// are wired only at the end, once every pointer they use exists.
void TfmMain::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mmMain"));

    mmConnDisc = subMenu(bar, QStringLiteral("mmConnDisc"), QStringLiteral("&Connect/Setup"));
    mmConnect = item(mmConnDisc, QStringLiteral("mmConnect"), QStringLiteral("&Connect"));
    mmDisconnect = item(mmConnDisc, QStringLiteral("mmDisconnect"), QStringLiteral("&Disconnect"));
    N1 = separator(mmConnDisc, QStringLiteral("N1"));
    mmSetup = item(mmConnDisc, QStringLiteral("mmSetup"), QStringLiteral("Setup"));
    mmUserComments = item(mmConnDisc, QStringLiteral("mmUserComments"), QStringLiteral("User Comments"));

    mmWorkSheet = subMenu(bar, QStringLiteral("mmWorkSheet"), QStringLiteral("&WorkSheet"));
    mmNormal = item(mmWorkSheet, QStringLiteral("mmNormal"), QStringLiteral("&Normal"));
    mmMasterDetail = item(mmWorkSheet, QStringLiteral("mmMasterDetail"), QStringLiteral("Master-Detail"));
    mmScript = item(mmWorkSheet, QStringLiteral("mmScript"), QStringLiteral("&Script"));

    mmProject = subMenu(bar, QStringLiteral("mmProject"), QStringLiteral("&Version"));
    // The project and installation-records windows have no other way in: their items are shown.
    Project1 = item(mmProject, QStringLiteral("Project1"), QStringLiteral("Project"));
    mmVersionCheck = item(mmProject, QStringLiteral("mmVersionCheck"), QStringLiteral("Version Check"));
    mmInstalations = item(mmProject, QStringLiteral("mmInstalations"), QStringLiteral("Instalations"));

    // Edit PL, execute Script, Errors, About and Exit are actions placed straight on the bar, with
    // no submenu; each gets its object name by hand.
    mmEditPL = bar->addAction(QStringLiteral("Edit P&L "));
    mmEditPL->setObjectName(QStringLiteral("mmEditPL"));
    mmExecScript = bar->addAction(QStringLiteral("execute &Script"));
    mmExecScript->setObjectName(QStringLiteral("mmExecScript"));

    mmStructures = subMenu(bar, QStringLiteral("mmStructures"), QStringLiteral("Stru&ctures"));
    mmTabStru = item(mmStructures, QStringLiteral("mmTabStru"), QStringLiteral("&Tables"));
    mmPLSQLStru = item(mmStructures, QStringLiteral("mmPLSQLStru"), QStringLiteral("PL/SQL blocks"));
    mmGrantRevokerights = item(mmStructures, QStringLiteral("mmGrantRevokerights"), QStringLiteral("Grant/Revoke rigjts"));

    mmStatus = bar->addAction(QStringLiteral("&Errors"));
    mmStatus->setObjectName(QStringLiteral("mmStatus"));

    mmCompare = subMenu(bar, QStringLiteral("mmCompare"), QStringLiteral("&Utilities"));
    // The item's object name is "mmActivateLargeRB", which is also the name of the separate switch
    // member whose state the tick mirrors.
    mmActivateLargeRBItem = item(mmCompare, QStringLiteral("mmActivateLargeRB"), QStringLiteral("Large RB Online"));
    mmActivateLargeRBItem->setCheckable(true);
    mmActivateLargeRBItem->setToolTip(QStringLiteral("Large RB ONLINE, other public RB OFFLINE"));
    mmActivateLargeRBItem->setStatusTip(mmActivateLargeRBItem->toolTip());
    // When the switch's state changes, the menu tick is set to match. The state is kept in the
    // switch, not in the checkable action.
    mmActivateLargeRB.onChange = [this](bool on) { mmActivateLargeRBItem->setChecked(on); };
    N3 = separator(mmCompare, QStringLiteral("N3"));
    mmSorvaneLOGactivities = item(mmCompare, QStringLiteral("mmSorvaneLOGactivities"), QStringLiteral("Sorvane LOG activities"));
    mmShowSORVANElog = item(mmCompare, QStringLiteral("mmShowSORVANElog"), QStringLiteral("Show SORVANE log"));
    mmShowOraclesfile = item(mmCompare, QStringLiteral("mmShowOraclesfile"), QStringLiteral("Show Oracle's file"));
    mmPipe = item(mmCompare, QStringLiteral("mmPipe"), QStringLiteral("Pipes"));
    mmSistemskiParametri = item(mmCompare, QStringLiteral("mmSistemskiParametri"), QStringLiteral("System Params"));
    mmSistemskiParametri->setVisible(false);   // shown by the connect command when its table exists
    N4 = separator(mmCompare, QStringLiteral("N4"));
    mmRestrictedEnable = item(mmCompare, QStringLiteral("mmRestrictedEnable"), QStringLiteral("Restricted Session ON"));
    mmRestrictedDisable = item(mmCompare, QStringLiteral("mmRestrictedDisable"), QStringLiteral("Restricted Session OFF"));
    mmShowSession = item(mmCompare, QStringLiteral("mmShowSession"), QStringLiteral("Show Unrestricted sessions"));
    mmLongLogin = item(mmCompare, QStringLiteral("mmLongLogin"), QStringLiteral("Show logins under..."));
    N5 = separator(mmCompare, QStringLiteral("N5"));
    mmRefreshTables = item(mmCompare, QStringLiteral("mmRefreshTables"), QStringLiteral("Refresh &Tables"));
    mmCompare2 = item(mmCompare, QStringLiteral("mmCompare2"), QStringLiteral("C&ompare"));
    N2 = separator(mmCompare, QStringLiteral("N2"));
    // N2, SQLUtil, Instalations for more users, Cube and Analyze table start hidden; nothing in
    // this file shows them again.
    N2->setVisible(false);
    mmChecktables = item(mmCompare, QStringLiteral("mmChecktables"), QStringLiteral("C&heck tables"));
    mmRepairtables = item(mmCompare, QStringLiteral("mmRepairtables"), QStringLiteral("&Repair table"));
    mmConstraints = item(mmCompare, QStringLiteral("mmConstraints"), QStringLiteral("Search for disabled constraints"));
    mmSearchfordisabledtriggers = item(mmCompare, QStringLiteral("mmSearchfordisabledtriggers"), QStringLiteral("Search for disabled triggers"));
    N7 = separator(mmCompare, QStringLiteral("N7"));
    mmSQLUtil = item(mmCompare, QStringLiteral("mmSQLUtil"), QStringLiteral("&SQLUtil"));
    mmSQLUtil->setVisible(false);
    mmTablesreccount = item(mmCompare, QStringLiteral("mmTablesreccount"), QStringLiteral("Tables-reccount"));
    mmSistem = item(mmCompare, QStringLiteral("mmSistem"), QStringLiteral("Oracle-view "));
    mmGenerateProc = item(mmCompare, QStringLiteral("mmGenerateProc"), QStringLiteral("Generate Replace procedure"));
    mmMoreInstalationsCrtica = separator(mmCompare, QStringLiteral("mmMoreInstalationsCrtica"));
    mmInstalationsformoreusers = item(mmCompare, QStringLiteral("mmInstalationsformoreusers"), QStringLiteral("Instalations for more users"));
    mmInstalationsformoreusers->setVisible(false);

    mmLockAudit = subMenu(bar, QStringLiteral("mmLockAudit"), QStringLiteral("System Jobs"));
    mmLock = item(mmLockAudit, QStringLiteral("mmLock"), QStringLiteral("Lock"));
    mmAudit = item(mmLockAudit, QStringLiteral("mmAudit"), QStringLiteral("Auditing"));
    N8 = separator(mmLockAudit, QStringLiteral("N8"));
    mmKocka = item(mmLockAudit, QStringLiteral("mmKocka"), QStringLiteral("Cube"));
    mmKocka->setVisible(false);
    mmMonitor = item(mmLockAudit, QStringLiteral("mmMonitor"), QStringLiteral("Monitor"));
    mmTableLength = item(mmLockAudit, QStringLiteral("mmTableLength"), QStringLiteral("Table's length"));
    mmAnalyzeTable = item(mmLockAudit, QStringLiteral("mmAnalyzeTable"), QStringLiteral("Analyze table"));
    mmAnalyzeTable->setVisible(false);

    mmAbout = bar->addAction(QStringLiteral("About"));
    mmAbout->setObjectName(QStringLiteral("mmAbout"));
    mmExit = bar->addAction(QStringLiteral("E&xit"));
    mmExit->setObjectName(QStringLiteral("mmExit"));

    // Each lambda calls the member handler, with this as the context object, so the connection
    // ends when the window is destroyed.
    connect(mmConnect, &QAction::triggered, this, [this] { mmConnectClick(); });
    connect(mmDisconnect, &QAction::triggered, this, [this] { mmDisconnectClick(); });
    connect(mmSetup, &QAction::triggered, this, [this] { mmSetupClick(); });
    connect(mmUserComments, &QAction::triggered, this, [this] { mmUserCommentsClick(); });
    // The switch flips the tick itself once the server agrees, so Qt's own toggle is undone first.
    connect(mmActivateLargeRBItem, &QAction::triggered, this, [this] {
        mmActivateLargeRBItem->setChecked(mmActivateLargeRB.isChecked());
        ui::switchLargeRollbackSegment(*activationWork_, *this, {});
    });
    connect(mmRestrictedEnable, &QAction::triggered, this, [this] { mmRestrictedEnableClick(); });
    connect(mmRestrictedDisable, &QAction::triggered, this, [this] { mmRestrictedDisableClick(); });
    connect(mmShowSession, &QAction::triggered, this, [this] { mmShowSessionClick(); });
    connect(mmAbout, &QAction::triggered, this, [this] { mmAboutClick(); });
    connect(mmExit, &QAction::triggered, this, [this] { mmExitClick(); });
}

// Each button gets a tool-bar image looked up by its object name, and the same string as both text
// and tip. The tip is set explicitly, so the Slovenian hints must set it too.
void TfmMain::buildToolBar() {
    auto button = [this](const QString& name, const QString& hint) {
        QAction* action = tbMain->addAction(toolBarImage(name), hint);
        action->setObjectName(name);
        action->setToolTip(hint);
        return action;
    };
    tbConnect = button(QStringLiteral("tbConnect"), QStringLiteral("Connect to Database"));
    // tbConnect is the only checkable button. showConnecting ticks it, and showConnection unticks
    // it only on the connected path.
    tbConnect->setCheckable(true);
    tbMain->addSeparator();
    tbWorkSheet = button(QStringLiteral("tbWorkSheet"), QStringLiteral("Work Sheet"));
    tbMasterDetail = button(QStringLiteral("tbMasterDetail"), QStringLiteral("Master/Detail Form"));
    tbWSPart = button(QStringLiteral("tbWSPart"), QStringLiteral("WorkSheet-SCRIPT"));
    tbEditPL = button(QStringLiteral("tbEditPL"), QStringLiteral("Edit PL/SQL Script"));
    tbMain->addSeparator();
    tbOpenProject = button(QStringLiteral("tbOpenProject"), QStringLiteral("Version"));
    tbExecScript = button(QStringLiteral("tbExecScript"), QStringLiteral("Execute Script"));
    tbErrors = button(QStringLiteral("tbErrors"), QStringLiteral("Errors"));
    tbMain->addSeparator();
    tbStructures = button(QStringLiteral("tbStructures"), QStringLiteral("Table Structures"));
    tbPLBlocks = button(QStringLiteral("tbPLBlocks"), QStringLiteral("PL/SQL structures"));
    tbMain->addSeparator();
    tbMin = button(QStringLiteral("tbMin"), QStringLiteral("Minimize/Maximize Main Form"));
    tbOkna = button(QStringLiteral("tbOkna"), QStringLiteral("Select Window"));
    ToolButton4 = button(QStringLiteral("ToolButton4"), QString());
    tbMain->addSeparator();
    tbExit = button(QStringLiteral("tbExit"), QStringLiteral("Exit"));

    connect(tbConnect, &QAction::triggered, this, [this] { tbConnectClick(); });
    connect(tbMin, &QAction::triggered, this, [this] { tbMinClick(); });
    connect(tbOkna, &QAction::triggered, this, [this] { tbOknaClick(); });
    connect(ToolButton4, &QAction::triggered, this, [this] { ToolButton4Click(); });
    connect(tbExit, &QAction::triggered, this, [this] { tbExitClick(); });
}

// The window is created without a parent and shown modelessly, so it is not closed or deleted with
// the main window through Qt's parent ownership.
void TfmMain::mmAboutClick() {
    auto* about = new TfmAbout();
    about->show();
}

void TfmMain::whenMainSessionFree(std::function<void()> then) {
    // A logoff would wait for the statement of the window that holds the main session; the
    // click waits for its end instead (or is given up), and the windows go on painting.
    if (!activationWork_->admitClick(osOracle))
        return;
    activationWork_->whenFree(osOracle, std::move(then));
}

void TfmMain::tbConnectClick() {
    // Unlike the Connect menu item, the button neither empties connPassword nor looks up the main
    // user afterwards. Pending work is still settled inside connectWith.
    whenMainSessionFree([this] { connectOnWorker({}); });
}

void TfmMain::connectMainSession() {
    // Uses readsAtOnce() instead of the reads that connectOnWorker posts to the worker, and has no
    // follow-up.
    connectWith(readsAtOnce(), {});
}

void TfmMain::connectOnWorker(std::function<void()> then) {
    // Another window's statement may take the session while the connect dialog is open: the
    // logon's reads wait for it on the worker, and the window goes on painting.
    connectWith([this](std::function<void()> work, std::function<void()> done) {
        // The logon's reads and their completion are queued on the same worker, keyed by osOracle,
        // that serialises the windows' statements on the main session.
        activationWork_->post(osOracle, std::move(work), std::move(done));
    }, std::move(then));
}

void TfmMain::connectWith(SessionReads reads, std::function<void()> then) {
    // A new logon logs the main session off: open work of the windows is settled first, or
    // the logon does not happen (what follows the command still does).
    if (!settleMainSessionWork()) {
        if (then)
            then();
        return;
    }
    runConnectCommand(*this, *this, std::move(reads), [this, then = std::move(then)] {
        // The connect dialog names only the logon; an activation puts back the full caption, but
        // a run's logons have none after them.
        if (unattendedRunInProgress() && osOracle.isConnected())
            setWindowTitle(connectedCaption(QString()));
        if (then)
            then();
    });
}

void TfmMain::showConnecting() {
    tbConnect->setChecked(true);
}

void TfmMain::showConnection(bool connected, bool systemParameters) {
    setToolTip(QString());
    setStatusTip(QString());
    enableConnectedActions(connected);
    if (!connected)
        return;
    tbConnect->setChecked(false);
    // The labels are padded so the colons line up. A server "orcl" and user "scott" show "Server
    // : ORCL" and "User    : SCOTT".
    miVersion->setText(QStringLiteral("Version : ") + ORACLEVersionAll + u'(' + ORACLEVersionDod + u')');
    miServer->setText(QStringLiteral("Server  : ") + connServer.toUpper());
    miUser->setText(QStringLiteral("User    : ") + connUser.toUpper());
    // System Params follows the flag only on the connected path; a disconnect returns before this
    // line and leaves its visibility as it was.
    mmSistemskiParametri->setVisible(systemParameters);
}

void TfmMain::startCloseTimer() {
    // The window is not closed here; the timer's handler closes it one second later, unless a held
    // window defers it.
    tiCloseForm->start();
}

void TfmMain::mmConnectClick() {
    whenMainSessionFree([this] {
        // On Cancel, or when the commit or rollback fails, the connect is dropped.
        if (!settleMainSessionWork())
            return;
        // connPassword is emptied before the logon, and once the logon finishes, findMainUser
        // runs.
        connPassword.clear();
        connectOnWorker([this] { findMainUser(); });
    });
}

void TfmMain::mmDisconnectClick() {
    whenMainSessionFree([this] {
        if (!settleMainSessionWork())
            return;
        // The logoff happens only after the open work was committed or rolled back. The
        // connected-only actions are then disabled.
        osOracle.logoff();
        enableConnectedActions(false);
    });
}

// Returns true for Yes (commit) and false for No (roll back). Cancel, or any other way of closing
// the box, gives no value, which means: leave the work and the session alone.
std::optional<bool> TfmMain::askSettleMainSessionWork() {
    const bool slovenian = currLanguage == QStringLiteral("SLO");
    // The holders are listed in brackets after the message. With holders "A" and "B" the text
    // reads "The main session holds uncommitted work (A, B)." followed by the button guide.
    const QStringList holders = mainTransaction.otherHolders();
    platform::MessageRequest question;
    question.kind = platform::MessageKind::Confirmation;
    question.buttons = platform::DialogButton::Yes | platform::DialogButton::No | platform::DialogButton::Cancel;
    // Where nobody can answer, the program must still be able to end: the work is rolled back,
    // as a logoff would.
    question.defaultButton = runReport().answersAlone() ? platform::DialogButton::No : platform::DialogButton::Cancel;
    question.text = (slovenian ? QStringLiteral("Glavna povezava ima nepotrjeno delo") : QStringLiteral("The main session holds uncommitted work"))
        + (holders.isEmpty() ? QString() : QStringLiteral(" (") + holders.join(QStringLiteral(", ")) + u')')
        + (slovenian ? QStringLiteral(".\n\nDa ga potrdi, Ne ga prekliče, Prekini ohrani delo in povezavo.")
                     : QStringLiteral(".\n\nYes commits it, No rolls it back, Cancel keeps the work and the session."));
    const platform::DialogResult answer = dialogs().messageBox(question);
    if (answer != platform::DialogResult::Yes && answer != platform::DialogResult::No)
        return std::nullopt;
    return answer == platform::DialogResult::Yes;
}

bool TfmMain::settleMainSessionWork() {
    // A session that is not connected, or not in a transaction, needs no question and counts as
    // settled.
    if (!osOracle.isConnected() || !SessionInTransaction())
        return true;
    const std::optional<bool> commit = askSettleMainSessionWork();
    if (!commit)
        return false;
    try {
        if (*commit)
            osOracle.commit();
        else
            osOracle.rollback();
    } catch (const dbaccess::OracleError& error) {
        dialogs().messageBox({error.message(), {}, platform::MessageKind::Error});
        return false;
    }
    mainTransaction.settle();
    return true;
}

std::optional<QPoint> TfmMain::foldedPlace() const {
    // A hidden picture panel means the main window is folded. Its current position is then passed
    // on for the setup window; otherwise no position is given.
    return paMain->isHidden() ? std::optional<QPoint>(pos()) : std::nullopt;
}

void TfmMain::mmSetupClick() {
    // The setup window is modal and lives on the stack; exec returns once it is closed.
    TFmSetup setup(*this, this, foldedPlace());
    setup.exec();
}

void TfmMain::mmUserCommentsClick() {
    TfmComments comments(*this, this);
    comments.exec();
}

// Opens the same modal setup window as the Setup item, but with autoSave set before it is shown.
void TfmMain::ToolButton4Click() {
    TFmSetup setup(*this, this, foldedPlace());
    setup.autoSave = true;
    setup.exec();
}

} // namespace shell
