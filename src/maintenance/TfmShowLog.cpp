// The login log window: the package opens the cursor, its rows become grid rows on the worker,
// and the session check asks V$SESSION for each logged-in row.
#include "maintenance/TfmShowLog.h"

#include "access/DataSet.h"
#include "maintenance/LoginSessionCheck.h"
#include "maintenance/ShowLogQueries.h"
#include "maintenance/WidgetNames.h"
#include "platform/DateTimeFormat.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace maintenance {

namespace {

// Passed to the query in place of a pattern when a filter box is empty.
const QString kAll = QStringLiteral("ALL");

// An empty box gives "ALL"; any other text becomes a prefix pattern, so "AB" is sent as "AB%".
QString patternOf(const QLineEdit* edit) { return edit->text().isEmpty() ? kAll : edit->text() + u'%'; }

// Reads the named field of the data set's current row; a null field gives an empty string instead
// of going through asString.
QString text(const dbaccess::DataSet& ds, const char* field) {
    const dbaccess::Field f = ds.field(QString::fromLatin1(field));
    return f.isNull() ? QString() : f.asString();
}

// Copies the cursor's current row into a record, one field at a time through text(), so null
// columns arrive as empty strings.
LoginLogRecord recordOf(const dbaccess::DataSet& ds) {
    LoginLogRecord r;
    r.terminate = text(ds, "LOG_TERMINATE");
    r.iplUser = text(ds, "LOG_IPLUSER");
    r.osUser = text(ds, "LOG_OSUSER");
    r.station = text(ds, "LOG_STATION");
    r.dateFrom = text(ds, "LOG_DATEFROM");
    r.dateTo = text(ds, "LOG_DATETO");
    r.time = text(ds, "LOG_TIME");
    r.loginFrom = text(ds, "LOG_LOGINFROM");
    r.conn = text(ds, "LOG_CONN");
    r.counter = text(ds, "LOG_COUNTER");
    r.module = text(ds, "LOG_MODULE");
    r.version = text(ds, "LOG_VERSION");
    const char* statistics[] = {"LOG_BLOCK_GETS", "LOG_BLOCK_CHANGES", "LOG_CONSISTENT_GETS", "LOG_CONSISTENT_CHANGES",
                                "LOG_PHYSICAL_READS"};
    // The bound 5 matches the five names above, which fill the record's statistics in that order.
    for (int i = 0; i < 5; ++i) r.statistics[i] = text(ds, statistics[i]);
    return r;
}

} // namespace

// All three queries use the workspace's osOracle session. quJeLogiran and quLogOut get their SQL
// and variables once here and are then used by the session check and the forced logout; quProc is
// set up afresh on each Show.
TfmShowLog::TfmShowLog(workspace::Workspace& main, QWidget* parent)
    : MaintenanceWindow(main, parent), quProc(main.osOracle), quJeLogiran(main.osOracle), quLogOut(main.osOracle) {
    setObjectName(QStringLiteral("fmShowLog"));
    resize(1100, 560);
    quJeLogiran.setSql(showlogqueries::jeLogiran());
    // The session check binds povezava, osUser and datum as strings.
    for (const char* name : {"povezava", "osUser", "datum"})
        quJeLogiran.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    quLogOut.setSql(showlogqueries::logOut());
    // The logout query takes the row's counter as an integer and the new status as a string.
    quLogOut.declareVariable(QStringLiteral("stevec"), dbaccess::VariableType::Integer);
    quLogOut.declareVariable(QStringLiteral("status"), dbaccess::VariableType::String);

    auto* layout = new QVBoxLayout(this);
    // The grid starts with one empty row. widths holds 17 entries and is indexed for every column
    // below kColumns, as are the 17 header labels in setCaptions, so kColumns must not exceed 17.
    sgTerminate = named(new QTableWidget(1, LoginLogRows::kColumns, this), "sgTerminate");
    sgTerminate->setSelectionMode(QAbstractItemView::ContiguousSelection);
    sgTerminate->verticalHeader()->hide();
    const int widths[] = {45, 39, 52, 76, 97, 99, 26, 107, 48, 102, 54, 53, 53, 51, 47, 64, 64};
    for (int c = 0; c < LoginLogRows::kColumns; ++c) sgTerminate->setColumnWidth(c, widths[c]);
    layout->addWidget(sgTerminate, 1);

    auto* panel = new QGridLayout;
    laIpl = named(new QLabel(QStringLiteral("Uporabnik (IPL) :"), this), "laIpl");
    edIpl = named(new QLineEdit(this), "edIpl");
    laDatum = named(new QLabel(QStringLiteral("Datum od: "), this), "laDatum");
    edDatum = named(new QLineEdit(this), "edDatum");
    laPostaja = named(new QLabel(QStringLiteral("Postaja: "), this), "laPostaja");
    edPostaja = named(new QLineEdit(this), "edPostaja");
    laModul = named(new QLabel(QStringLiteral("Modul:"), this), "laModul");
    edModul = named(new QLineEdit(this), "edModul");
    laSort = named(new QLabel(QStringLiteral("Sortiranje:"), this), "laSort");
    cbSort = named(new QComboBox(this), "cbSort");
    cbSort->setEditable(true);
    cbSort->addItems({QStringLiteral("UPORABNIK"), QStringLiteral("POSTAJA"), QStringLiteral("DATUMOD"),
                      QStringLiteral("DATUMDO"), QStringLiteral("MODUL")});
    cbSort->setEditText(QStringLiteral("UPORABNIK"));
    laDolgo = named(new QLabel(QStringLiteral("Neprijav.OD:"), this), "laDolgo");
    edDolgo = named(new QLineEdit(this), "edDolgo");
    edDolgo->setToolTip(QStringLiteral("Prikaz nedejavnih uporabnikov"));
    // Mouse presses on edDolgo reach eventFilter, which fills in a default date.
    edDolgo->installEventFilter(this);
    cbUser = named(new QCheckBox(QStringLiteral("Sum"), this), "cbUser");
    cbUser->setToolTip(QStringLiteral("Sumarno po uporabniku"));
    cbPostaja = named(new QCheckBox(QStringLiteral("Sum"), this), "cbPostaja");
    cbPostaja->setToolTip(QStringLiteral("sumarno po postaji"));
    gbStatus = named(new QGroupBox(QStringLiteral("Satus"), this), "gbStatus");
    auto* statusLayout = new QVBoxLayout(gbStatus);
    rbX = named(new QRadioButton(QStringLiteral("sistemsko odjavljeni"), gbStatus), "rbX");
    rbK = named(new QRadioButton(QStringLiteral("nasilno odjavljeni"), gbStatus), "rbK");
    rbO = named(new QRadioButton(QStringLiteral("normalno odjavljeni"), gbStatus), "rbO");
    rbP = named(new QRadioButton(QStringLiteral("prijavljeni"), gbStatus), "rbP");
    rbVsi = named(new QRadioButton(QStringLiteral("vsi"), gbStatus), "rbVsi");
    // With no other status button chosen, Show sends status "A".
    rbVsi->setChecked(true);
    for (QRadioButton* rb : {rbX, rbK, rbO, rbP, rbVsi}) statusLayout->addWidget(rb);
    cbEQ = named(new QCheckBox(QStringLiteral("#"), this), "cbEQ");
    btShow = named(new QPushButton(QStringLiteral("&Prikaži"), this), "btShow");
    btShow->setDefault(true);
    btCheck = button(this, "btCheck", QStringLiteral("&Preveri prijavljene"));
    btClose = button(this, "btClose", QStringLiteral("Zapri"));

    panel->addWidget(laIpl, 0, 0);
    panel->addWidget(edIpl, 0, 1);
    panel->addWidget(cbUser, 0, 2);
    panel->addWidget(laPostaja, 1, 0);
    panel->addWidget(edPostaja, 1, 1);
    panel->addWidget(cbPostaja, 1, 2);
    panel->addWidget(laModul, 2, 0);
    panel->addWidget(edModul, 2, 1);
    panel->addWidget(laDatum, 0, 3);
    panel->addWidget(edDatum, 0, 4);
    panel->addWidget(laDolgo, 1, 3);
    panel->addWidget(edDolgo, 1, 4);
    panel->addWidget(laSort, 2, 3);
    panel->addWidget(cbSort, 2, 4);
    // The status group spans rows 0 to 3 of column 5. The stretch in the empty column 7 pushes the
    // buttons in column 8 to the right edge.
    panel->addWidget(gbStatus, 0, 5, 4, 1);
    panel->addWidget(cbEQ, 0, 6);
    panel->addWidget(btShow, 0, 8);
    panel->addWidget(btCheck, 1, 8);
    panel->addWidget(btClose, 2, 8);
    panel->setColumnStretch(7, 1);
    layout->addLayout(panel);

    connect(btShow, &QPushButton::clicked, this, &TfmShowLog::btShowClick);
    connect(btCheck, &QPushButton::clicked, this, &TfmShowLog::btCheckClick);
    connect(btClose, &QPushButton::clicked, this, &TfmShowLog::btCloseClick);
    connect(cbUser, &QCheckBox::clicked, this, &TfmShowLog::cbUserClick);
    connect(cbPostaja, &QCheckBox::clicked, this, &TfmShowLog::cbPostajaClick);
    connect(sgTerminate, &QTableWidget::cellClicked, this, &TfmShowLog::sgTerminateClick);
    // This runs last because it writes captions and edDatum, which must already exist.
    FormCreate();
}

void TfmShowLog::FormCreate() {
    setCaptions();
    // The default start date is today, in the platform's date format.
    edDatum->setText(platform::DateTimeFormat().formatDate(QDate::currentDate()));
}

// Only the English branch renames btCheck; the SLO branch returns early and keeps the caption from
// the constructor. nNoConnection is the text that sgTerminateClick shows when a session is gone.
void TfmShowLog::setCaptions() {
    setWindowTitle(QStringLiteral("Prijava/Odjava"));
    if (main_.currLanguage == QLatin1String("SLO")) {
        sgTerminate->setHorizontalHeaderLabels(
            {QStringLiteral("Štev"), QStringLiteral("Upor"), QStringLiteral("OSupor"), QStringLiteral("Postaja"),
             QStringLiteral("DatumOD"), QStringLiteral("DatumDO"), QStringLiteral("Stat"), QStringLiteral("Modul(Ver)"),
             QStringLiteral("Trajanje"), QStringLiteral("LoginFrom"), QStringLiteral("Block_gets"),
             QStringLiteral("Block_chg"), QStringLiteral("Cons_gets"), QStringLiteral("Cons_chg"),
             QStringLiteral("Phy_reads"), QStringLiteral("Povezava"), QString()});
        nNoConnection = QStringLiteral("POVEZAVA NI AKTIVNA");
        return;
    }
    sgTerminate->setHorizontalHeaderLabels(
        {QStringLiteral("Cnt"), QStringLiteral("User"), QStringLiteral("OSuser"), QStringLiteral("Station"),
         QStringLiteral("DateFrom"), QStringLiteral("DateTO"), QStringLiteral("Stat"), QStringLiteral("Module(Ver)"),
         QStringLiteral("Time"), QStringLiteral("LoginFrom"), QStringLiteral("Block_gets"), QStringLiteral("Block_chg"),
         QStringLiteral("Cons_gets"), QStringLiteral("Cons_chg"), QStringLiteral("Phy_reads"),
         QStringLiteral("Log_conn"), QString()});
    btCheck->setText(QStringLiteral("Check connections"));
    nNoConnection = QStringLiteral("CONNECTION CHANGED");
}

// Every filter is read here into a local copy, and the lambda captures those copies, so the work
// step never touches a widget. The first callable fills grid and the second shows it.
void TfmShowLog::btShowClick() {
    LoginLogSum sum = LoginLogSum::None;
    // cbUser wins if both are checked, although the two click handlers keep at most one checked.
    if (cbUser->isChecked()) sum = LoginLogSum::PerUser;
    else if (cbPostaja->isChecked()) sum = LoginLogSum::PerStation;
    QString status = rbX->isChecked() ? QStringLiteral("X")
                     : rbK->isChecked() ? QStringLiteral("K")
                     : rbO->isChecked() ? QStringLiteral("O")
                     : rbP->isChecked() ? QStringLiteral("P")
                                        : QStringLiteral("A");
    // A date in edDolgo overrides the status buttons and the sum boxes. The status becomes "?",
    // the sums go per user, and that date replaces edDatum as dateFrom.
    if (!edDolgo->text().isEmpty()) {
        status = QStringLiteral("?");
        sum = LoginLogSum::PerUser;
    }
    const QString dateFrom = edDolgo->text().isEmpty() ? edDatum->text() : edDolgo->text();
    const QString user = patternOf(edIpl);
    const QString station = patternOf(edPostaja);
    const QString module = patternOf(edModul);
    const QString order = cbSort->currentText();
    // cbEQ is sent as "D" when checked and "N" otherwise.
    const QString notEq = cbEQ->isChecked() ? QStringLiteral("D") : QStringLiteral("N");
    // The grid is shared so that the work step's result outlives it and reaches the display step.
    auto grid = std::make_shared<LoginLogGrid>();
    steps().add(
        [this, sum, status, dateFrom, user, station, module, order, notEq, grid] {
            quProc.setSql(showlogqueries::getTerminate());
            // quProc is reused on every Show, so its variables are cleared before the seven
            // strings and the cursor are declared again.
            quProc.deleteVariables();
            for (const char* name : {"terminate", "dateFrom", "userIpl", "postaja", "modul", "notEQ", "ord"})
                quProc.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
            quProc.declareVariable(QStringLiteral("curs"), dbaccess::VariableType::Cursor);
            quProc.setVariable(QStringLiteral("terminate"), status);
            quProc.setVariable(QStringLiteral("dateFrom"), dateFrom);
            quProc.setVariable(QStringLiteral("userIpl"), user);
            quProc.setVariable(QStringLiteral("postaja"), station);
            quProc.setVariable(QStringLiteral("modul"), module);
            quProc.setVariable(QStringLiteral("notEQ"), notEq);
            quProc.setVariable(QStringLiteral("ord"), order);
            quProc.execute();
            // The cursor variable curs can only be opened after execute has filled it.
            std::unique_ptr<dbaccess::DataSet> cursorQuery = quProc.openCursor(QStringLiteral("curs"));
            QList<LoginLogRecord> records;
            // An empty cursor gives no records, so build gets an empty list and the grid ends up
            // with no rows.
            for (cursorQuery->first(); !cursorQuery->eof(); cursorQuery->next()) records.append(recordOf(*cursorQuery));
            *grid = LoginLogRows::build(records, sum);
        },
        [this, grid] { showGrid(*grid); });
}

// Replaces the table with the built rows. Every cell gets its own item, which later code that
// calls item() on status cells relies on.
void TfmShowLog::showGrid(const LoginLogGrid& grid) {
    sgTerminate->clearContents();
    sgTerminate->setRowCount(static_cast<int>(grid.rows.size()));
    for (int r = 0; r < grid.rows.size(); ++r)
        for (int c = 0; c < LoginLogRows::kColumns; ++c) sgTerminate->setItem(r, c, new QTableWidgetItem(grid.rows[r][c]));
    // Each failed row's number is shown in a message of its own.
    for (int row : grid.failedRows) showMessage(QString::number(row));
}

// A snapshot of the table as text. A cell with no item gives an empty string, so every row holds
// exactly kColumns entries.
QList<QStringList> TfmShowLog::gridRows() const {
    QList<QStringList> rows;
    for (int r = 0; r < sgTerminate->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < LoginLogRows::kColumns; ++c) {
            const QTableWidgetItem* item = sgTerminate->item(r, c);
            cells << (item ? item->text() : QString());
        }
        rows << cells;
    }
    return rows;
}

// Only a row whose status cell is "P" is checked. currentRow is -1 when no cell is current, and
// the bounds test catches that.
void TfmShowLog::sgTerminateClick() {
    const int row = sgTerminate->currentRow();
    const QList<QStringList> rows = gridRows();
    if (row < 0 || row >= rows.size() || rows[row][LoginLogRows::kStatus] != QLatin1String("P")) return;
    const QStringList cells = rows[row];
    // This starts as true, so the message appears only when isSessionAlive returns false.
    auto alive = std::make_shared<bool>(true);
    steps().add([this, cells, alive] { *alive = isSessionAlive(quJeLogiran, cells); },
                [this, alive] {
                    if (!*alive) showMessage(nNoConnection);
                });
}

void TfmShowLog::btCheckClick() {
    // Column 1 holds the user. If the first row is missing or empty, for example the single blank
    // row of a fresh window, nothing has been shown yet and nothing is checked.
    const QTableWidgetItem* first = sgTerminate->item(0, 1);
    if (!first || first->text().isEmpty()) return;
    // Forces a reread of logged-in rows only, without sums, so each grid row is a single login
    // that can be checked.
    rbP->setChecked(true);
    cbUser->setChecked(false);
    cbPostaja->setChecked(false);
    btShowClick();
    // The rows are those the list shows once it is read again.
    auto rows = std::make_shared<QList<QStringList>>();
    auto dead = std::make_shared<QList<int>>();
    // Queued with then, so the snapshot is taken after the show's display step has refilled the
    // table, not before.
    steps().then([this, rows] { *rows = gridRows(); });
    steps().add(
        [this, rows, dead] { *dead = markEndedLogins(quJeLogiran, quLogOut, *rows); },
        [this, dead] {
            // markEndedLogins returns the indexes of rows whose sessions ended. Those rows exist
            // with items because showGrid created every cell.
            for (int r : *dead) sgTerminate->item(r, LoginLogRows::kStatus)->setText(QStringLiteral("K"));
        });
}

void TfmShowLog::cbUserClick() {
    // The two sum boxes exclude each other: checking one clears the other.
    if (cbUser->isChecked()) cbPostaja->setChecked(false);
}

void TfmShowLog::cbPostajaClick() {
    if (cbPostaja->isChecked()) cbUser->setChecked(false);
}

// Fills in the date 365 days before today only when the box is empty, so a typed or earlier date
// stays. Emptying the box returns Show to the normal status filter.
void TfmShowLog::edDolgoClick() {
    if (edDolgo->text().isEmpty())
        edDolgo->setText(platform::DateTimeFormat().formatDate(QDate::currentDate().addDays(-365)));
}

// Every event, the press included, still goes on to MaintenanceWindow's filter, so the line edit
// gets the click as well.
bool TfmShowLog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edDolgo && event->type() == QEvent::MouseButtonPress) edDolgoClick();
    return MaintenanceWindow::eventFilter(watched, event);
}

// The window is only hidden, so its filters and grid remain when it is shown again.
void TfmShowLog::btCloseClick() { hide(); }

} // namespace maintenance
