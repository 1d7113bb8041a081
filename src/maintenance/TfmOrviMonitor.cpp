// The monitoring panel. The filters of its lists reach the statements as binds.
#include "maintenance/TfmOrviMonitor.h"

#include "maintenance/MonitorSchedule.h"
#include "maintenance/OrviMonitorQueries.h"
#include "maintenance/WidgetNames.h"
#include "ui/DataSetLineEdit.h"
#include "ui/DataSetMemo.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetNavigator.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace maintenance {

namespace {

// Turns UTF-8 literals holding non-ASCII letters into QString.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// Every list grid of the panel is read-only.
ui::TThemedDBGrid* grid(QWidget* parent, const char* name) {
    auto* g = named(new ui::TThemedDBGrid(parent), name);
    g->setReadOnly(true);
    return g;
}

} // namespace

// JobPanel gets the job statement; all six data sets use the workspace's Oracle session.
TfmOrviMonitor::TfmOrviMonitor(workspace::Workspace& main, QWidget* parent)
    : JobPanel(main, monitorqueries::jobs(), parent),
      quStart(main.osOracle),
      quUra(main.osOracle),
      quParam(main.osOracle),
      quWarnings(main.osOracle),
      quPTrans(main.osOracle),
      quPLongQU(main.osOracle) {
    setObjectName(QStringLiteral("fmOrviMonitor"));
    setWindowTitle(QStringLiteral("OrviMon"));
    resize(860, 560);
    quStart.setSqlText(monitorqueries::start());
    quStart.declareVariable(QStringLiteral("startnaUra"), dbaccess::VariableType::String);
    quUra.setSqlText(monitorqueries::ura());
    quParam.setSqlText(monitorqueries::param());
    // A post to the parameter row commits at once, so the SETUP navigator's Post needs no separate
    // commit.
    quParam.setCommitOnPost(true);
    for (dbaccess::DataSet* data : {&quWarnings, &quPTrans, &quPLongQU}) data->setReadOnly(true);
    // quPTrans keeps a fixed text; quWarnings and quPLongQU get their statement text on each of
    // their refreshes.
    quPTrans.setSqlText(monitorqueries::pTrans());

    auto* layout = new QVBoxLayout(this);
    pcDT = named(new QTabWidget(this), "pcDT");
    layout->addWidget(pcDT, 1);

    // Settings: the job and the tablespace limits.
    TabGlavni = named(new QWidget(pcDT), "TabGlavni");
    pcDT->addTab(TabGlavni, text("Nastavitve"));
    auto* main1 = new QGridLayout(TabGlavni);
    DBEdit6 = jobEdit("DBEdit6", QStringLiteral("FAILURES"));
    DBEdit1 = jobEdit("DBEdit1", QStringLiteral("LAST_DATE"));
    DBEdit2 = jobEdit("DBEdit2", QStringLiteral("NEXT_DATE"));
    // Six label and edit pairs, three to a row: pair i goes to row i / 3, label column 2 * (i %
    // 3), edit beside it; for i = 4, Last Date, that is row 1, columns 2 and 3.
    const QList<QPair<QString, QWidget*>> jobFields = {{QStringLiteral("JOB : "), dbeJob}, {QStringLiteral("User : "), dbeUser},
                                                       {QStringLiteral("Broken :"), dbeBroken}, {text("Napak:"), DBEdit6},
                                                       {QStringLiteral("Last Date: "), DBEdit1}, {QStringLiteral("Next Date: "), DBEdit2}};
    for (int i = 0; i < jobFields.size(); ++i) {
        main1->addWidget(new QLabel(jobFields[i].first, TabGlavni), i / 3, 2 * (i % 3));
        main1->addWidget(jobFields[i].second, i / 3, 2 * (i % 3) + 1);
    }
    // The job's text spans the whole of row 2 below the pairs.
    main1->addWidget(dbeWhat, 2, 0, 1, 6);
    btStart = button(TabGlavni, "btStart", QStringLiteral("&Start Job"));
    btStop = button(TabGlavni, "btStop", QStringLiteral("&Stop Job"));
    btJobRefresh = button(TabGlavni, "btJobRefresh", QStringLiteral("Refresh"));
    auto* jobButtons = new QHBoxLayout;
    for (QPushButton* b : {btStart, btStop, btJobRefresh}) jobButtons->addWidget(b);
    jobButtons->addStretch();
    main1->addLayout(jobButtons, 3, 0, 1, 6);

    auto* setup = new QGroupBox(QStringLiteral("SETUP"), TabGlavni);
    auto* setupGrid = new QGridLayout(setup);
    // One model feeds the three SETUP edits and the navigator, so they all show and edit the same
    // quParam row.
    paramModel_ = new ui::DataSetModel(this);
    const auto paramEdit = [&](const char* name, const char* field) {
        auto* e = named(new ui::DataSetLineEdit(setup), name);
        e->setSource(paramModel_, QString::fromLatin1(field));
        return e;
    };
    DBEdit3 = paramEdit("DBEdit3", "TS_TABLESPACES");
    DBEdit4 = paramEdit("DBEdit4", "TS_MALAMEJA");
    DBEdit5 = paramEdit("DBEdit5", "TS_VELIKAMEJA");
    setupGrid->addWidget(new QLabel(QStringLiteral("TableSpaces : "), setup), 0, 0);
    setupGrid->addWidget(DBEdit3, 0, 1, 1, 2);
    setupGrid->addWidget(new QLabel(QStringLiteral("(  PLOM_INX; PLOM_KAT; PLOM_PR; .....  )"), setup), 1, 1, 1, 2);
    setupGrid->addWidget(new QLabel(text("Meja za manjše TS:"), setup), 2, 0);
    setupGrid->addWidget(DBEdit4, 2, 1);
    setupGrid->addWidget(new QLabel(QStringLiteral("Mb"), setup), 2, 2);
    setupGrid->addWidget(new QLabel(text("Meja za velike TS:"), setup), 3, 0);
    setupGrid->addWidget(DBEdit5, 3, 1);
    setupGrid->addWidget(new QLabel(QStringLiteral("Mb"), setup), 3, 2);
    onParam = named(new ui::DataSetNavigator(setup), "onParam");
    onParam->setVisibleButtons({ui::DataSetNavigator::Button::Post, ui::DataSetNavigator::Button::Cancel,
                                ui::DataSetNavigator::Button::Refresh});
    onParam->setModel(paramModel_);
    // Refresh reopens quParam through reopenParam instead of the navigator's own refresh.
    onParam->setCommand(ui::DataSetNavigator::Button::Refresh, [this] {
        reopenParam();
        return true;
    });
    setupGrid->addWidget(onParam, 4, 1);
    main1->addWidget(setup, 4, 0, 1, 6);
    main1->setRowStretch(5, 1);

    // Warnings.
    tabWarnings = named(new QWidget(pcDT), "tabWarnings");
    pcDT->addTab(tabWarnings, QStringLiteral("Opozorila"));
    auto* warnings = new QVBoxLayout(tabWarnings);
    DBGrid3 = grid(tabWarnings, "DBGrid3");
    warnings->addWidget(DBGrid3, 1);
    auto* warningFilter = new QHBoxLayout;
    cbTip = named(new QComboBox(tabWarnings), "cbTip");
    // "*" means no type filter; btRFWarningsClick then leaves the tip bind out.
    cbTip->addItems({QStringLiteral("*"), QStringLiteral("TS_FREESPACE"), QStringLiteral("DOLGEPOIZVEDBE"), QStringLiteral("TRANSAKCIJE")});
    cbBrisani = named(new QCheckBox(QStringLiteral("tudi brisani"), tabWarnings), "cbBrisani");
    edDatumOD = named(new QLineEdit(tabWarnings), "edDatumOD");
    btRFWarnings = button(tabWarnings, "btRFWarnings", QStringLiteral("&Osvezi"));
    warningFilter->addWidget(new QLabel(QStringLiteral("Tip: "), tabWarnings));
    warningFilter->addWidget(cbTip);
    warningFilter->addWidget(cbBrisani);
    warningFilter->addWidget(new QLabel(QStringLiteral("Od Datuma:"), tabWarnings));
    warningFilter->addWidget(edDatumOD);
    warningFilter->addWidget(btRFWarnings);
    warningFilter->addStretch();
    warnings->addLayout(warningFilter);

    // Transactions.
    TabPTrans = named(new QWidget(pcDT), "TabPTrans");
    pcDT->addTab(TabPTrans, text("Pregled transakcij"));
    auto* trans = new QVBoxLayout(TabPTrans);
    DBGrid1 = grid(TabPTrans, "DBGrid1");
    DBMemo1 = named(new ui::DataSetMemo(TabPTrans), "DBMemo1");
    // The memo follows the grid's current row and shows its TABLES field.
    DBMemo1->setSource(DBGrid1->dataModel(), QStringLiteral("TABLES"));
    btRefreshTrans = button(TabPTrans, "btRefreshTrans", text("&Osveži"));
    trans->addWidget(DBGrid1, 2);
    trans->addWidget(DBMemo1, 1);
    trans->addWidget(btRefreshTrans, 0, Qt::AlignLeft);

    // Long-running queries.
    TabPQU = named(new QWidget(pcDT), "TabPQU");
    pcDT->addTab(TabPQU, QStringLiteral("DolgePoizvedbe"));
    auto* longQu = new QVBoxLayout(TabPQU);
    dbgLongQU = grid(TabPQU, "dbgLongQU");
    DBMemo2 = named(new ui::DataSetMemo(TabPQU), "DBMemo2");
    DBMemo2->setSource(dbgLongQU->dataModel(), QStringLiteral("QU"));
    longQu->addWidget(dbgLongQU, 2);
    longQu->addWidget(DBMemo2, 1);
    auto* order = new QHBoxLayout;
    order->addWidget(new QLabel(text("Razvrščeno:"), TabPQU));
    rbQU = named(new QRadioButton(QStringLiteral("QU"), TabPQU), "rbQU");
    rbQU->setChecked(true);
    rbExecutions = named(new QRadioButton(QStringLiteral("executions"), TabPQU), "rbExecutions");
    rbRowsperexec = named(new QRadioButton(QStringLiteral("rowsperexec"), TabPQU), "rbRowsperexec");
    rbBufferGets = named(new QRadioButton(QStringLiteral("buffergets"), TabPQU), "rbBufferGets");
    rbRowsProcessed = named(new QRadioButton(QStringLiteral("rowsprocessed"), TabPQU), "rbRowsProcessed");
    // Choosing an order refreshes the list at once, as the refresh button does.
    for (QRadioButton* rb : {rbQU, rbExecutions, rbRowsperexec, rbBufferGets, rbRowsProcessed}) {
        order->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, &TfmOrviMonitor::btOsveziDQClick);
    }
    // Starts as "%"; the text is upper-cased before it is bound.
    edPogoj = named(new QLineEdit(QStringLiteral("%"), TabPQU), "edPogoj");
    btOsveziDQ = named(new QPushButton(text("&Osveži"), TabPQU), "btOsveziDQ");
    btOsveziDQ->setDefault(true);
    order->addWidget(new QLabel(QStringLiteral("Pogoj:"), TabPQU));
    order->addWidget(edPogoj);
    order->addWidget(btOsveziDQ);
    longQu->addLayout(order);

    auto* bottom = new QHBoxLayout;
    btKonec = button(this, "btKonec", QStringLiteral("&Konec"));
    bottom->addStretch();
    bottom->addWidget(btKonec);
    layout->addLayout(bottom);

    connect(btJobRefresh, &QPushButton::clicked, this, &TfmOrviMonitor::btJobRefreshClick);
    connect(btStart, &QPushButton::clicked, this, &TfmOrviMonitor::btStartClick);
    connect(btStop, &QPushButton::clicked, this, &TfmOrviMonitor::btStopClick);
    connect(btRefreshTrans, &QPushButton::clicked, this, &TfmOrviMonitor::btRefreshTransClick);
    connect(btOsveziDQ, &QPushButton::clicked, this, &TfmOrviMonitor::btOsveziDQClick);
    connect(btRFWarnings, &QPushButton::clicked, this, &TfmOrviMonitor::btRFWarningsClick);
    connect(dbgLongQU, &QAbstractItemView::doubleClicked, this, &TfmOrviMonitor::dbgLongQUDblClick);
    connect(btKonec, &QPushButton::clicked, this, &TfmOrviMonitor::btKonecClick);
    FormCreate();
}

// Models and grids are detached before the data sets, members of this window, are destroyed.
TfmOrviMonitor::~TfmOrviMonitor() {
    paramModel_->setDataSet(nullptr);
    for (ui::TThemedDBGrid* g : {DBGrid3, DBGrid1, dbgLongQU}) g->setDataSet(nullptr);
}

// The first load covers the job row and the parameters; the three lists load in FormActivate.
void TfmOrviMonitor::FormCreate() { btJobRefreshClick(); }

void TfmOrviMonitor::btJobRefreshClick() {
    reloadJobs();
    reopenParam();
}

void TfmOrviMonitor::reopenParam() { reopen(quParam, paramModel_); }

// Each activation refreshes all three lists.
void TfmOrviMonitor::FormActivate() {
    btRefreshTransClick();
    btOsveziDQClick();
    btRFWarningsClick();
}

void TfmOrviMonitor::btRefreshTransClick() { reopen(quPTrans, DBGrid1->dataModel()); }

void TfmOrviMonitor::btOsveziDQClick() {
    using monitorqueries::LongQueryOrder;
    // QU checked, or no button checked, falls to Text order.
    const LongQueryOrder order = rbExecutions->isChecked()      ? LongQueryOrder::Executions
                                 : rbRowsperexec->isChecked()   ? LongQueryOrder::RowsPerExec
                                 : rbBufferGets->isChecked()    ? LongQueryOrder::BufferGets
                                 : rbRowsProcessed->isChecked() ? LongQueryOrder::RowsProcessed
                                                                : LongQueryOrder::Text;
    const QString pattern = edPogoj->text().toUpper();
    reopen(quPLongQU, dbgLongQU->dataModel(), [this, order, pattern] {
        // The order goes into the statement text, while the pattern stays a bind, declared again
        // after each new text.
        quPLongQU.setSqlText(monitorqueries::pLongQU(monitorqueries::longQueryOrder(order)));
        quPLongQU.declareVariable(QStringLiteral("pogoj"), dbaccess::VariableType::String);
        quPLongQU.setVariable(QStringLiteral("pogoj"), pattern);
    });
}

// The where clause depends on which filters are on, and only the binds it uses are declared after
// deleteVariables drops those of the last refresh; for example, type "*" with a date gives only
// datumOD.
void TfmOrviMonitor::btRFWarningsClick() {
    const QString type = cbTip->currentText(), from = edDatumOD->text();
    const bool byType = type != QLatin1String("*");
    const bool fromDate = !from.isEmpty();
    const QString clause = monitorqueries::warningsWhere(byType, cbBrisani->isChecked(), fromDate);
    reopen(quWarnings, DBGrid3->dataModel(), [this, clause, byType, fromDate, type, from] {
        quWarnings.setSqlText(monitorqueries::warnings(clause));
        quWarnings.deleteVariables();
        if (byType) {
            quWarnings.declareVariable(QStringLiteral("tip"), dbaccess::VariableType::String);
            quWarnings.setVariable(QStringLiteral("tip"), type);
        }
        if (fromDate) {
            quWarnings.declareVariable(QStringLiteral("datumOD"), dbaccess::VariableType::String);
            quWarnings.setVariable(QStringLiteral("datumOD"), from);
        }
    });
}

// Reads the server's date, hour and minute, works out the first run from them, checks rights
// through whenMayStart, and only then starts the job at that time; the job list is reloaded
// whether the start worked or not.
void TfmOrviMonitor::btStartClick() {
    auto now = std::make_shared<QStringList>();
    steps().add(
        [this, now] {
            quUra.execute();
            *now = {quUra.field(QStringLiteral("DAT")).asString(), quUra.field(QStringLiteral("URA")).asString(),
                    quUra.field(QStringLiteral("MIN")).asString()};
            quUra.close();
        },
        [this, now] {
            // The server date must come as dd.MM.yyyy; any other form gives an invalid QDate.
            const QString first = firstMonitorRun(QDate::fromString((*now)[0], QStringLiteral("dd.MM.yyyy")), (*now)[1].toInt(), (*now)[2].toInt());
            whenMayStart(text("Nimate pravice da zaženete opravilo: EXECUTE ANY PROCEDURE"), [this, first] {
                steps().add(
                    [this, first] {
                        quStart.setVariable(QStringLiteral("startnaUra"), first);
                        quStart.execute();
                    },
                    [this] { reloadJobs(); },
                    [this](const dbaccess::OracleError&) {
                        // A fixed message is shown instead of the server's error.
                        showMessage(QStringLiteral("Opravilo ni zagnano!"));
                        reloadJobs();
                    });
            });
        });
}

void TfmOrviMonitor::btStopClick() {
    // The job list is reloaded whatever the answer.
    killJob({text("Prijavite se kot uporabnik, ki je zagnal proces!"), QStringLiteral("Ali res ustavljate opravilo?"), {}, {}},
            [this](bool) { reloadJobs(); });
}

void TfmOrviMonitor::btKonecClick() { close(); }

} // namespace maintenance
