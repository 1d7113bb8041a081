// The multi-installation manager's frame: its tabs, the second session, the shared operations and the close rule.
#include "deployment/TfmMoreUsers.h"

#include "access/OracleError.h"
#include "deployment/DdlNameRule.h"
#include "deployment/InstallationQueries.h"
#include "platform/ProgramFolder.h"
#include "ui/DataSetLineEdit.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/AliasFile.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace deployment {

// Grid columns titled with their field names, in pixels wide enough for the title.
QList<ui::GridColumn> TfmMoreUsers::columnsOf(std::initializer_list<std::pair<const char*, int>> fields) {
    // Each name serves as both the field and the title; {"USERNAME", 100} gives a 100-pixel
    // USERNAME column.
    QList<ui::GridColumn> columns;
    for (const auto& [name, width] : fields)
        columns << ui::GridColumn{QString::fromLatin1(name), QString::fromLatin1(name), width};
    return columns;
}

// Most data sets run on the main session; quInvalidTmp and instance_ use the second session
// osOracleTMP, and import_ is given both.
TfmMoreUsers::TfmMoreUsers(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent),
      osOracleTMP(main.environment()),
      quInstal(main.osOracle),
      quInst(main.osOracle),
      quInstUpor(main.osOracle),
      quDyn(main.osOracle),
      quSkripte(main.osOracle),
      quSCR_Pregled1(main.osOracle),
      quScr_Pregled2(main.osOracle),
      quNapake1(main.osOracle),
      quNapake2(main.osOracle),
      quErrorUpor(main.osOracle),
      quErrors(main.osOracle),
      quErrorsVrstice(main.osOracle),
      quInvalid(main.osOracle),
      quInvalidTmp(osOracleTMP),
      quPrikaziZaBrisanje(main.osOracle),
      main_(main),
      registry_(main.osOracle),
      instance_(osOracleTMP),
      import_(main.osOracle, osOracleTMP) {
    setObjectName(QStringLiteral("fmMoreUsers"));
    setWindowTitle(QStringLiteral("Več uporabnikov-hosting"));
    // Its workers share the session with the user-interface thread.
    osOracleTMP.setThreadSafe(true);

    // The pages are added to this tab widget by the build functions below, so it must exist before
    // they run.
    pcMU = new QTabWidget(this);
    pcMU->setObjectName(QStringLiteral("pcMU"));
    // The pages in their order; the frame's two are built here, the others in files of their own.
    buildSkripteTab();
    buildErrorsTab();
    buildUsersTab();
    buildLogFileTab();
    buildInvalidTab();
    buildUporTab();
    buildBrisiSkripteTab();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMU);
    resize(1040, 640);
    // Return in an edit must not press a button of the page (Konec would close the window).
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    // The users follow the installation chosen in the list, read on a worker when it changes.
    quInstUpor.setSql(InstallationQueries::instUpor());
    // The variable is declared once here; openInstUsers only sets its value before each open.
    quInstUpor.declareVariable(QStringLiteral("userIndex"), dbaccess::VariableType::Integer);
    // The handlers refer to grids of every page, so they are bound only after all the pages are
    // built.
    bindRowEvents();
    bindPageEvents();
    // Connected after the pages are added, so building them does not call pcMUChange; FormCreate
    // calls it once itself.
    connect(pcMU, &QTabWidget::currentChanged, this, &TfmMoreUsers::pcMUChange);
    connect(&steps_, &OperationSteps::failed, this, [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error.message()); });
    connect(&steps_, &OperationSteps::finished, this, &TfmMoreUsers::operationFinished);

    // Runs last, when every page, grid and connection exists.
    FormCreate();
}

// The grids are child widgets destroyed after the data set members, so they detach first.
TfmMoreUsers::~TfmMoreUsers() {
    // The views go before the data sets they show.
    for (ui::TThemedDBGrid* grid : findChildren<ui::TThemedDBGrid*>())
        grid->setDataSet(nullptr);
}

// Lays out `left` from the left, a stretch, then a Konec button, returned through `button`; Konec
// calls close(), which closeEvent refuses while an operation runs.
QWidget* TfmMoreUsers::closeButtonRow(QPushButton*& button, const QList<QWidget*>& left) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : left)
        layout->addWidget(widget);
    layout->addStretch();
    button = new QPushButton(QStringLiteral("Konec"), row);
    connect(button, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(button);
    return row;
}

ui::TThemedDBGrid* TfmMoreUsers::readOnlyGrid(QWidget* page, const char* name, QList<ui::GridColumn> columns) {
    auto* grid = new ui::TThemedDBGrid(page);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setReadOnly(true);
    grid->setColumns(std::move(columns));
    return grid;
}

// Variables are deleted before `bind` runs, so only the ones `bind` declares for the new SQL are
// left; an empty `bind` opens the SQL with no variables.
void TfmMoreUsers::reopen(dbaccess::DataSet& dataSet, const QStringList& sql,
                          const std::function<void(dbaccess::SqlStatement&)>& bind) {
    dataSet.close();
    dataSet.deleteVariables();
    dataSet.setSql(sql);
    if (bind)
        bind(dataSet);
    dataSet.open();
}

// dbUsers is editable, and the edits below use its model, so they show and change the grid's
// current row.
void TfmMoreUsers::buildUsersTab() {
    tabUsers = new QWidget;
    tabUsers->setObjectName(QStringLiteral("tabUsers"));
    dbUsers = new ui::TThemedDBGrid(tabUsers);
    dbUsers->setObjectName(QStringLiteral("dbUsers"));
    dbUsers->setColumns(columnsOf({{"USERINDEX", 75}, {"USERNAME", 100}, {"FULLNAME", 170}, {"INSTANCE", 80},
                                   {"USER_PLOM", 90}, {"PASS_PLOM", 90}, {"USER_FAKTUR", 95}, {"LASTSCRIPTDATE", 140},
                                   {"PASS_FAKTUR", 95}, {"LASTSCRIPTSTATUS", 125}, {"LASTSCRIPTERRORS", 125}}));
    ui::DataSetModel* rows = dbUsers->dataModel();
    const auto bound = [this, rows](const char* name, const char* field) {
        auto* edit = new ui::DataSetLineEdit(tabUsers);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setSource(rows, QString::fromLatin1(field));
        return edit;
    };
    dbeIndex = bound("dbeIndex", "USERINDEX");
    dbeInstanca = bound("dbeInstanca", "INSTANCE");
    dbeUporabnik = bound("dbeUporabnik", "USERNAME");
    dbeIme = bound("dbeIme", "FULLNAME");
    dbePlom = bound("dbePlom", "USER_PLOM");
    DBEGesloPlom = bound("DBEGesloPlom", "PASS_PLOM");
    dbeFaktur = bound("dbeFaktur", "USER_FAKTUR");
    DBEGesloFaktur = bound("DBEGesloFaktur", "PASS_FAKTUR");
    // Two captioned edits a line.
    const std::pair<const char16_t*, ui::DataSetLineEdit*> captioned[] = {
        {u"Uporabnikov index: ", dbeIndex},       {u"Instanca", dbeInstanca},
        {u"Uporabnik:", dbeUporabnik},            {u"Ime:", dbeIme},
        {u"Nadomestni PLOM uporabnik: ", dbePlom}, {u"Geslo:", DBEGesloPlom},
        {u"Nadomestni DIRERU uporabnik: ", dbeFaktur}, {u"Geslo:", DBEGesloFaktur},
    };
    auto* fields = new QGridLayout;
    // Two pairs per row: row i / 2, label column (i % 2) * 2; entry 3 (Ime) goes to row 1, label
    // in column 2 and edit in column 3.
    for (int i = 0; i < static_cast<int>(std::size(captioned)); ++i) {
        fields->addWidget(new QLabel(QString::fromUtf16(captioned[i].first), tabUsers), i / 2, (i % 2) * 2);
        fields->addWidget(captioned[i].second, i / 2, (i % 2) * 2 + 1);
    }

    DBNavigator1 = new ui::DataSetNavigator(tabUsers);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setModel(rows);
    using Button = ui::DataSetNavigator::Button;
    // The navigator shows no Delete button; an instance is removed through brBrisanje.
    DBNavigator1->setVisibleButtons({Button::Prior, Button::Next, Button::Insert, Button::Post, Button::Cancel, Button::Refresh});
    connect(DBNavigator1, &ui::DataSetNavigator::clicked, this, &TfmMoreUsers::DBNavigator1Click);
    brBrisanje = new QPushButton(QStringLiteral("&Brisanje Instance"), tabUsers);
    brBrisanje->setObjectName(QStringLiteral("brBrisanje"));
    connect(brBrisanje, &QPushButton::clicked, this, &TfmMoreUsers::brBrisanjeClick);

    auto* layout = new QVBoxLayout(tabUsers);
    layout->addWidget(dbUsers, 1);
    layout->addLayout(fields);
    layout->addWidget(closeButtonRow(btKonecUsers, {DBNavigator1, brBrisanje}));
    pcMU->addTab(tabUsers, QStringLiteral("Nastavitev instalacij"));
}

// A read-only list of installations beside an editable list of the users of the chosen one.
void TfmMoreUsers::buildUporTab() {
    TabUpor = new QWidget;
    TabUpor->setObjectName(QStringLiteral("TabUpor"));
    dbgInst = new ui::TThemedDBGrid(TabUpor);
    dbgInst->setObjectName(QStringLiteral("dbgInst"));
    dbgInst->setReadOnly(true);
    dbgInst->setColumns(columnsOf({{"USERINDEX", 75}, {"USERNAME", 100}, {"FULLNAME", 170}, {"INSTANCE", 80},
                                   {"USER_PLOM", 90}, {"USER_FAKTUR", 95}}));
    dbgInst->setDataSet(&quInst);
    // The window filters the grid's focus and key events, so it can follow the row in eventFilter.
    dbgInst->installEventFilter(this);
    dbgUpor = new ui::TThemedDBGrid(TabUpor);
    dbgUpor->setObjectName(QStringLiteral("dbgUpor"));
    dbgUpor->setColumns(columnsOf({{"USERINDEX", 75}, {"USERNAME", 160}}));
    dbgUpor->setDataSet(&quInstUpor);

    // The installation filter starts as "%"; openInstallations binds its text as the "inst" value.
    edInst = new QLineEdit(QStringLiteral("%"), TabUpor);
    edInst->setObjectName(QStringLiteral("edInst"));
    btRfsUpor = new QPushButton(QStringLiteral("&Osveži"), TabUpor);
    btRfsUpor->setObjectName(QStringLiteral("btRfsUpor"));
    connect(btRfsUpor, &QPushButton::clicked, this, &TfmMoreUsers::btRfsUporClick);
    DBNavigator2 = new ui::DataSetNavigator(TabUpor);
    DBNavigator2->setObjectName(QStringLiteral("DBNavigator2"));
    DBNavigator2->setModel(dbgUpor->dataModel());
    using Button = ui::DataSetNavigator::Button;
    DBNavigator2->setVisibleButtons({Button::Insert, Button::Delete, Button::Post, Button::Cancel});
    connect(DBNavigator2, &ui::DataSetNavigator::clicked, this, &TfmMoreUsers::DBNavigator2Click);
    btPrepisi = new QPushButton(QStringLiteral("&Prepiši iz ISEC_USERS"), TabUpor);
    btPrepisi->setObjectName(QStringLiteral("btPrepisi"));
    connect(btPrepisi, &QPushButton::clicked, this, &TfmMoreUsers::btPrepisiClick);
    BtPravice = new QPushButton(QStringLiteral("Nastavi pravice"), TabUpor);
    BtPravice->setObjectName(QStringLiteral("BtPravice"));
    BtPravice->setToolTip(QStringLiteral("naredi grupe s pravicami in uporabnikom dodeli pravice do grup"));
    connect(BtPravice, &QPushButton::clicked, this, &TfmMoreUsers::BtPraviceClick);

    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Instalacija: "), TabUpor));
    filter->addWidget(edInst);
    filter->addWidget(btRfsUpor);
    filter->addStretch();
    auto* grids = new QHBoxLayout;
    grids->addWidget(dbgInst, 3);
    grids->addWidget(dbgUpor, 2);
    auto* layout = new QVBoxLayout(TabUpor);
    layout->addLayout(filter);
    layout->addLayout(grids, 1);
    layout->addWidget(closeButtonRow(btKonecUpor, {DBNavigator2, btPrepisi, BtPravice}));
    pcMU->addTab(TabUpor, QStringLiteral("Uporabniki"));
}

// The installation rows get insert, edit, post and delete hooks; the users of an installation get
// only the post and delete checks.
void TfmMoreUsers::bindRowEvents() {
    dbUsers->dataModel()->setEvents({
        .afterInsert = [this] { quInstalAfterInsert(); },
        .afterEdit = [this] { quInstalAfterEdit(); },
        .beforePost = [this] { return quInstalBeforePost(); },
        .afterPost = [this] { quInstalAfterPost(); },
        .beforeDelete = {},
        .afterDelete = [this] { quInstalAfterDelete(); },
    });
    dbgUpor->dataModel()->setEvents({
        .afterInsert = {},
        .afterEdit = {},
        .beforePost = [this] { return quInstUporBeforePost(); },
        .afterPost = {},
        .beforeDelete = [this] { return quInstUporBeforeDelete(); },
        .afterDelete = {},
    });
    // Deletes from either editable grid, and from DBNavigator2, ask confirmDelete first.
    for (ui::TThemedDBGrid* grid : {dbUsers, dbgUpor}) {
        grid->setDeleteConfirmation([this] { return confirmDelete(); });
        connect(grid, &ui::TThemedDBGrid::errorOccurred, this, [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error.message()); });
    }
    DBNavigator2->setDeleteConfirmation([this] { return confirmDelete(); });
    connect(dbgInst, &ui::TThemedDBGrid::errorOccurred, this, [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error.message()); });
    // A click clears meProcedura before the owner of the clicked installation is chosen.
    connect(dbgInst, &QAbstractItemView::clicked, this, [this] {
        meProcedura->clear();
        selectOwner();
    });
    // The users of the installation that becomes current, as a detail follows its master.
    connect(dbgInst, &ui::TThemedDBGrid::currentRowChanged, this, [this] {
        // The guard skips row changes while the grid is detached during a read.
        if (dbgInst->dataSet() == &quInst)
            openInstUsers();
    });
}

// The grids of the other pages are only wired here to show their errors.
void TfmMoreUsers::bindPageEvents() {
    for (ui::TThemedDBGrid* grid : {dbgInstall, dbgNapake, dbgSkripte, DBGrid1, DBGrid2, DBGrid3, dbgLog, dbgPrevedi,
                                    DBGUserNapake, sbBrisaneSkripte})
        connect(grid, &ui::TThemedDBGrid::errorOccurred, this, [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error.message()); });
}

// Row keys act on release, when the grid has already moved to its new row; the event is always
// passed on to the base filter as well.
bool TfmMoreUsers::eventFilter(QObject* watched, QEvent* event) {
    const auto rowKeyReleased = [event] {
        if (event->type() != QEvent::KeyRelease)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down;
    };
    // Entering the installation grid reloads its users; moving by keys chooses the new row's
    // owner.
    if (watched == dbgInst) {
        if (event->type() == QEvent::FocusIn)
            openInstUsers();
        else if (rowKeyReleased())
            selectOwner();
    } else if (watched == dbgPrevedi && rowKeyReleased()) {
        meProcedura->clear();
        selectOwner();
    } else if (watched == dbgInstall && rowKeyReleased()) {
        showScriptDetail();
    } else if (watched == dbgLog && rowKeyReleased()) {
        dbgLogCellClick();
    } else if (watched == DBGUserNapake && event->type() == QEvent::FocusIn) {
        DBGUserNapakeCellClick();   // entering the grid shows its current object
    }
    return QDialog::eventFilter(watched, event);
}

// --- Creation and pages --------------------------------------------------------------------

void TfmMoreUsers::FormCreate() {
    // No user state yet: trenStateUser starts as "NONE".
    trenStateUser = QStringLiteral("NONE");
    laUpor->clear();
    // The first callback reads and fetches all installation rows; the second attaches dbUsers to
    // them.
    runOnMain(
        [this] {
            quInstal.setSql(InstallationQueries::instal());
            quInstal.open();
            quInstal.fetchAll();
            quInstal.first();
        },
        [this] { dbUsers->setDataSet(&quInstal); });
    {
        // The page is made current here, then its handler runs once, as for a change.
        const QSignalBlocker quiet(pcMU);
        pcMU->setCurrentWidget(tabSkripte);
    }
    pcMUChange();
    // The label first shows the main window's PLOM user; selectOwner replaces it once the
    // installations are shown and one is current.
    trenutniLastnik = main_.currUserAsPlom;
    openInstallations([this] { selectOwner(); });
    // The remembered old passwords start empty for each opening.
    trenStaroGesloPlom.clear();
    trenStaroGesloFaktur.clear();
}

// Each page refreshes its own data when it is shown; the other pages load nothing on a change.
void TfmMoreUsers::pcMUChange() {
    QWidget* page = pcMU->currentWidget();
    if (page == tabSkripte)
        fillOverviewDate();
    else if (page == TabErrors)
        btErrorUporOsveziClick();
    else if (page == TabBrisiSkripte)
        btPrikazSkriptZaBrisanjeClick();
    else if (page == TabUpor)
        openInstUsers();
}

// --- Shared operations ---------------------------------------------------------------------

void TfmMoreUsers::openInstallations(std::function<void()> then) {
    // Both lists of installations let go of the rows while the worker reads them again.
    dbgInst->setDataSet(nullptr);
    dbgPrevedi->setDataSet(nullptr);
    // Runs after a failed read as well: both grids re-attach, the first installation's invalid
    // objects open under its userName, then `then` runs.
    const auto shown = [this, then] {
        dbgInst->setDataSet(&quInst);
        dbgPrevedi->setDataSet(&quInst);
        laLastnik->setText(trenutniLastnik);
        if (const std::optional<Installation> first = selectedInstallation())
            openInvalid(first->userName);
        if (then)
            then();
    };
    // Only queues the step on the main session; startOperation below runs it.
    steps_.add(
        main_.osOracle,
        [this, invalidOnly = cbSamoInvalidni->isChecked(), like = edInst->text()] {
            quInst.close();
            quInst.clearSql();
            quInst.deleteVariables();
            // The invalid-objects query takes no variable; the other query gets the typed filter
            // bound as "inst".
            if (invalidOnly) {
                quInst.setSql(InstallationQueries::installationsWithInvalidObjects());
            } else {
                quInst.setSqlText(InstallationQueries::installationsLike());
                quInst.declareVariable(QStringLiteral("inst"), dbaccess::VariableType::String);
                quInst.setVariable(QStringLiteral("inst"), like);
            }
            quInst.open();
            quInst.fetchAll();
            quInst.first();
        },
        [this, shown](const std::optional<dbaccess::OracleError>& error) {
            if (error)
                ui::showError(main_.dialogs(), error->message());
            shown();
        });
    // When an operation is already running, this step follows the ones under way.
    startOperation();
}

void TfmMoreUsers::openInstUsers() {
    // Typed but unposted rows are posted first; a refused post keeps the list as it is.
    if (dbgUpor->dataSet() == &quInstUpor && !dbgUpor->dataModel()->postOrRetry([this] { openInstUsers(); }))
        return;
    // With no shown or current installation the users are read for index -1.
    const std::optional<Installation> selected = dbgInst->dataSet() == &quInst ? selectedInstallation() : std::nullopt;
    dbgUpor->setDataSet(nullptr);
    steps_.add(
        main_.osOracle,
        [this, userIndex = selected ? selected->userIndex : -1] {
            quInstUpor.close();
            quInstUpor.setVariable(QStringLiteral("userIndex"), userIndex);
            quInstUpor.open();
            quInstUpor.fetchAll();
            quInstUpor.first();
        },
        [this](const std::optional<dbaccess::OracleError>& error) {
            if (error)
                ui::showError(main_.dialogs(), error->message());
            // The users grid is re-attached even after a failed read.
            dbgUpor->setDataSet(&quInstUpor);
        });
    startOperation();
}

// Empty when quInst is closed or has no rows; otherwise the installation of its current record.
std::optional<Installation> TfmMoreUsers::selectedInstallation() const {
    if (!quInst.isOpen() || quInst.isEmpty())
        return std::nullopt;
    return InstallationRegistry::fromRecord(quInst);
}

// spInvalidPlom picks the PLOM or the FAKTUR user as owner; both users and passwords are copied
// into the workspace, where logonInstance reads them.
void TfmMoreUsers::selectOwner() {
    const std::optional<Installation> selected = selectedInstallation();
    if (!selected)
        return;
    trenutniLastnik = spInvalidPlom->isChecked() ? selected->userPlom : selected->userFaktur;
    main_.currUserAsPlom = selected->userPlom;
    main_.currPassAsPlom = selected->passPlom;
    main_.currUserAsFaktur = selected->userFaktur;
    main_.currPassAsFaktur = selected->passFaktur;
    laLastnik->setText(trenutniLastnik);
    openInvalid(trenutniLastnik);
}

// The user, password and connect string are read on the user-interface thread; the logon runs on
// the second session, and a PLOM logon also sets the log parameters.
void TfmMoreUsers::logonInstance(Owner kind, const QString& instance, std::function<void()> onSuccess) {
    const bool plom = kind == Owner::Plom;
    const QString user = plom ? main_.currUserAsPlom : main_.currUserAsFaktur;
    const QString password = plom ? main_.currPassAsPlom : main_.currPassAsFaktur;
    const QString connectString =
        workspace::AliasFile(main_.aliasFolder(platform::ProgramFolder::path())).connectString(instance);
    const QString userIpl = main_.CurrentUserIpl;
    steps_.add(
        osOracleTMP,
        [this, plom, user, password, connectString, userIpl] {
            instance_.logon(connectString, user, password);
            if (plom)
                instance_.initLogParam(userIpl);
        },
        [this, instance, user, onSuccess = std::move(onSuccess)](const std::optional<dbaccess::OracleError>& error) {
            // A failed logon sets logonFailed_, names the instance and user, and skips onSuccess.
            if (error) {
                logonFailed_ = true;
                ui::showMessage(main_.dialogs(), QStringLiteral("Neuspešna prijava na instanco:") + instance + QStringLiteral("  uporabnik:") + user);
                return;
            }
            if (onSuccess)
                onSuccess();
        });
}

// Queues the statement on the main session; a failure shows the statement text after "NAPAKA: ".
void TfmMoreUsers::queueStatement(const QString& text) {
    steps_.add(
        main_.osOracle,
        [this, text] {
            quDyn.setSqlText(text);
            quDyn.execute();
        },
        [this, text](const std::optional<dbaccess::OracleError>& error) {
            if (error)
                ui::showMessage(main_.dialogs(), QStringLiteral("NAPAKA: ") + text);
        });
}

// Runs at once on the calling thread. With showError false a failure is ignored and still returns
// true; with it true, the statement is shown and false returned.
bool TfmMoreUsers::execStatement(const QString& text, bool showError) {
    try {
        quDyn.setSqlText(text);
        quDyn.execute();
        return true;
    } catch (const dbaccess::OracleError&) {
        if (!showError)
            return true;
        ui::showMessage(main_.dialogs(), QStringLiteral("NAPAKA: ") + text);
        return false;
    }
}

// --- Operations on workers -----------------------------------------------------------------

void TfmMoreUsers::startOperation() {
    if (isRunning())
        return;   // the queued steps follow those under way
    // logonFailed_ is cleared at each start, so it tells only of this operation's logons.
    logonFailed_ = false;
    // The commands are disabled before the steps start and enabled again in operationFinished.
    setCommandsEnabled(false);
    steps_.start();
}

void TfmMoreUsers::operationFinished() {
    // A failed step leaves the second session as it was; nothing of it carries over, except the
    // logon the statement-table copy leaves for the next operation to end.
    if (osOracleTMP.isConnected() && !keepSecondSession_)
        osOracleTMP.logoff();
    // A kept logon lasts for one operation only.
    keepSecondSession_ = false;
    setCommandsEnabled(true);
    // Emitted after the commands are enabled again.
    emit operationEnded();
}

// Covers the commands of every page, so no click can start a second operation while one runs.
void TfmMoreUsers::setCommandsEnabled(bool enabled) {
    for (QWidget* command : std::initializer_list<QWidget*>{
             dbUsers, dbeIndex, dbeInstanca, dbeUporabnik, dbeIme, dbePlom, DBEGesloPlom, dbeFaktur, DBEGesloFaktur,
             DBNavigator1, brBrisanje, dbgInst, dbgUpor, edInst, btRfsUpor, DBNavigator2, btPrepisi, BtPravice,
             // The pages of the overview and the repairs.
             dbgInstall, dbgNapake, btOsvezi, rbManjkajoce, DBGrid1, DBGrid2, btErrorUporOsvezi, btPrevediUpor, dbgLog,
             Button1, btIzvedi, btPrevediSpecialneBloke, btOrviEXS, dbgPrevedi, DBGUserNapake, spInvalidPlom,
             spInvalidFaktur, btPrevediInvalide, cbSamoInvalidni, btInvalidRefresh, sbBrisaneSkripte,
             btPrikazSkriptZaBrisanje, btBrisanjeSkript})
        command->setEnabled(enabled);
}

// --- Closing -------------------------------------------------------------------------------

void TfmMoreUsers::closeEvent(QCloseEvent* e) {
    // The close is ignored while an operation runs, and the message tells to wait.
    if (isRunning()) {
        e->ignore();
        ui::showMessage(main_.dialogs(), QStringLiteral("Operacija se še izvaja. Počakaj, da se konča."));
        return;
    }
    QDialog::closeEvent(e);
}

// Escape reaches reject without a close event, so the same running check is repeated here.
void TfmMoreUsers::reject() {
    if (isRunning()) {
        ui::showMessage(main_.dialogs(), QStringLiteral("Operacija se še izvaja. Počakaj, da se konča."));
        return;
    }
    QDialog::reject();
}

// --- Messages ------------------------------------------------------------------------------

bool TfmMoreUsers::confirmDelete() {
    // Only Ok confirms; Cancel or closing the box keeps the record.
    platform::MessageRequest request;
    request.text = QStringLiteral("Delete record?");
    request.kind = platform::MessageKind::Confirmation;
    request.buttons = platform::DialogButton::Ok | platform::DialogButton::Cancel;
    return main_.dialogs().messageBox(request) == platform::DialogResult::Ok;
}

// A required value is tested with fitsName, any other with fits; it returns true when refused. A
// value that fits passes the fits test but fails the required one, so it gets emptyRefusal, while
// any other value gets refusal.
bool TfmMoreUsers::refusedName(const QString& value, const QString& caption, bool required) {
    if (required ? DdlNameRule::fitsName(value) : DdlNameRule::fits(value))
        return false;
    ui::showMessage(main_.dialogs(), DdlNameRule::fits(value) ? DdlNameRule::emptyRefusal(caption) : DdlNameRule::refusal(caption));
    return true;
}

} // namespace deployment
