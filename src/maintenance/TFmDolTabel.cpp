// The table-size panel. The overview reads the counts on the window's step and walks them there,
// so that a long history does not hold the window up.
#include "maintenance/TFmDolTabel.h"

#include "maintenance/DolTabelQueries.h"
#include "maintenance/TableSizeRead.h"
#include "maintenance/WidgetNames.h"
#include "platform/DateTimeFormat.h"
#include "ui/DataSetComboBox.h"
#include "ui/DataSetLineEdit.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetNavigator.h"
#include "ui/DataSetTextEdit.h"
#include "workspace/Workspace.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace maintenance {

namespace {

// Builds the captions from UTF-8 literals so that Slovenian letters such as Č and Š come through
// intact.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QLabel* label(QWidget* parent, const char* name, const QString& caption) { return named(new QLabel(caption, parent), name); }

} // namespace

// All four statements run on the main session; the job rows and their edits come from JobPanel,
// driven by the statements of doltabelqueries::jobs().
TFmDolTabel::TFmDolTabel(workspace::Workspace& main, QWidget* parent)
    : JobPanel(main, doltabelqueries::jobs(), parent),
      quParam(main.osOracle),
      quStart(main.osOracle),
      quStevec(main.osOracle),
      quVrednosti(main.osOracle) {
    setObjectName(QStringLiteral("FmDolTabel"));
    setWindowTitle(QStringLiteral("Calculate Tables size"));
    resize(820, 540);
    quParam.setSqlText(doltabelqueries::param());
    // The parameter row is committed as soon as it is posted, so a Post from onParam stores the
    // setup without any further step.
    quParam.setCommitOnPost(true);
    quStart.setSqlText(doltabelqueries::start());
    // startnaUra receives the DT_TIMEFROM hour when the job is started in btStartClick.
    quStart.declareVariable(QStringLiteral("startnaUra"), dbaccess::VariableType::Integer);
    quStevec.setSqlText(doltabelqueries::stevec());
    for (const char* name : {"DatOD", "DatDO"}) quStevec.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::Date);
    quVrednosti.setSqlText(doltabelqueries::vrednosti());
    for (const char* name : {"iZacetek", "iKonec"}) quVrednosti.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::Integer);
    for (const char* name : {"cTabele", "cVse"}) quVrednosti.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);

    auto* layout = new QVBoxLayout(this);
    pcDT = named(new QTabWidget(this), "pcDT");
    layout->addWidget(pcDT, 1);

    tsNastavitve = named(new QWidget(pcDT), "tsNastavitve");
    pcDT->addTab(tsNastavitve, QStringLiteral("Nastavitve"));
    auto* settings = new QGridLayout(tsNastavitve);
    laJob = label(tsNastavitve, "laJob", QStringLiteral("JOB : "));
    laUser = label(tsNastavitve, "laUser", QStringLiteral("User : "));
    laBroken = label(tsNastavitve, "laBroken", QStringLiteral("Broken :"));
    laStartDate = label(tsNastavitve, "laStartDate", QStringLiteral("Last Date: "));
    laNextDate = label(tsNastavitve, "laNextDate", QStringLiteral("Next Date: "));
    DBEdit1 = jobEdit("DBEdit1", QStringLiteral("LAST_DATE"));
    DBEdit2 = jobEdit("DBEdit2", QStringLiteral("NEXT_DATE"));
    const QList<QPair<QLabel*, QWidget*>> jobFields = {{laJob, dbeJob}, {laUser, dbeUser}, {laBroken, dbeBroken},
                                                       {laStartDate, DBEdit1}, {laNextDate, DBEdit2}};
    // Three label-and-edit pairs per grid row: i = 0..2 fill row 0 at columns 0, 2 and 4 with
    // their edits at 1, 3 and 5, and i = 3, 4 fill row 1 at columns 0 and 2; rows 2 and 3 then
    // take dbeWhat and the buttons across all six columns.
    for (int i = 0; i < jobFields.size(); ++i) {
        settings->addWidget(jobFields[i].first, i / 3, 2 * (i % 3));
        settings->addWidget(jobFields[i].second, i / 3, 2 * (i % 3) + 1);
    }
    settings->addWidget(dbeWhat, 2, 0, 1, 6);
    btStart = button(tsNastavitve, "btStart", QStringLiteral("&Start Job"));
    btStop = button(tsNastavitve, "btStop", QStringLiteral("&Stop Job"));
    btJobRefresh = button(tsNastavitve, "btJobRefresh", QStringLiteral("Refresh"));
    auto* jobButtons = new QHBoxLayout;
    for (QPushButton* b : {btStart, btStop, btJobRefresh}) jobButtons->addWidget(b);
    jobButtons->addStretch();
    settings->addLayout(jobButtons, 3, 0, 1, 6);

    paramModel_ = new ui::DataSetModel(this);
    auto* setup = new QGroupBox(tsNastavitve);
    auto* setupGrid = new QGridLayout(setup);
    laSetup = label(setup, "laSetup", QStringLiteral("SETUP"));
    laOwners = label(setup, "laOwners", QStringLiteral("Owners:"));
    laDay = label(setup, "laDay", QStringLiteral("Day:"));
    laFrom = label(setup, "laFrom", QStringLiteral("From  (hour): "));
    laTo = label(setup, "laTo", QStringLiteral("To  (hour) :"));
    laRecords = label(setup, "laRecords", QStringLiteral("Records >:"));
    laOverview = label(setup, "laOverview", QStringLiteral("OVERVIEW"));
    laPredefined = label(setup, "laPredefined", QStringLiteral("Predefined tables:"));
    // Each setup edit is bound to one column of the parameter row through paramModel_, so edits
    // reach quParam only through that model.
    const auto paramEdit = [&](const char* name, const char* field) {
        auto* e = named(new ui::DataSetLineEdit(setup), name);
        e->setSource(paramModel_, QString::fromLatin1(field));
        return e;
    };
    DBEdit3 = paramEdit("DBEdit3", "DT_OWNERS");
    DBComboBox1 = named(new ui::DataSetComboBox(setup), "DBComboBox1");
    // The day names stay Slovenian in both languages; the chosen text is what the combo box writes
    // to DT_DAY.
    DBComboBox1->addItems({QStringLiteral("PONEDELJEK"), QStringLiteral("TOREK"), QStringLiteral("SREDA"), text("ČETRTEK"),
                           QStringLiteral("PETEK"), QStringLiteral("SOBOTA"), QStringLiteral("NEDELJA")});
    DBComboBox1->setSource(paramModel_, QStringLiteral("DT_DAY"));
    DBEdit5 = paramEdit("DBEdit5", "DT_TIMEFROM");
    DBEdit6 = paramEdit("DBEdit6", "DT_TIMETO");
    DBEdit4 = paramEdit("DBEdit4", "DT_RECORDS");
    DBMemo1 = named(new ui::DataSetTextEdit(setup), "DBMemo1");
    DBMemo1->setSource(paramModel_, QStringLiteral("DT_VIEW_TABLES"));
    onParam = named(new ui::DataSetNavigator(setup), "onParam");
    onParam->setVisibleButtons({ui::DataSetNavigator::Button::Post, ui::DataSetNavigator::Button::Cancel,
                                ui::DataSetNavigator::Button::Refresh});
    onParam->setModel(paramModel_);
    onParam->setCommand(ui::DataSetNavigator::Button::Refresh, [] { return true; });   // refreshJob re-reads it
    connect(onParam, &ui::DataSetNavigator::clicked, this, &TFmDolTabel::onParamClick);
    setupGrid->addWidget(laSetup, 0, 0);
    setupGrid->addWidget(laOwners, 1, 0);
    setupGrid->addWidget(DBEdit3, 1, 1);
    setupGrid->addWidget(laDay, 2, 0);
    setupGrid->addWidget(DBComboBox1, 2, 1);
    setupGrid->addWidget(laFrom, 3, 0);
    setupGrid->addWidget(DBEdit5, 3, 1);
    setupGrid->addWidget(laTo, 4, 0);
    setupGrid->addWidget(DBEdit6, 4, 1);
    setupGrid->addWidget(laRecords, 5, 0);
    setupGrid->addWidget(DBEdit4, 5, 1);
    setupGrid->addWidget(laOverview, 0, 2);
    setupGrid->addWidget(laPredefined, 1, 2);
    setupGrid->addWidget(DBMemo1, 2, 2, 4, 1);
    setupGrid->addWidget(onParam, 6, 1);
    settings->addWidget(setup, 4, 0, 1, 6);
    settings->setRowStretch(5, 1);

    tsPregledi = named(new QWidget(pcDT), "tsPregledi");
    pcDT->addTab(tsPregledi, QStringLiteral("Pregledi"));
    auto* overview = new QVBoxLayout(tsPregledi);
    // Row 0 holds the column titles that btOsveziClick writes; row 1 stays as an empty line when a
    // read returns nothing.
    sgRez = named(new QTableWidget(2, 5, tsPregledi), "sgRez");
    sgRez->horizontalHeader()->hide();
    sgRez->verticalHeader()->hide();
    const int widths[] = {200, 231, 76, 134, 140};
    for (int c = 0; c < 5; ++c) sgRez->setColumnWidth(c, widths[c]);
    sgRez->setEditTriggers(QAbstractItemView::NoEditTriggers);
    overview->addWidget(sgRez);

    auto* bottom = new QHBoxLayout;
    // These defaults must parse as dates in btOsveziClick, or the refresh stops with a message
    // before anything is read.
    edDatumOD = named(new QLineEdit(QStringLiteral("1.5.2010"), this), "edDatumOD");
    edDatumDo = named(new QLineEdit(QStringLiteral("1.6.2010"), this), "edDatumDo");
    edTabela = named(new QLineEdit(QStringLiteral("X"), this), "edTabela");
    // Upper-cases each edit in place, so a typed "x" becomes the "X" that btOsveziClick tests for;
    // setText moves the cursor to the end, so its position is put back.
    connect(edTabela, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const int at = edTabela->cursorPosition();
        edTabela->setText(typed.toUpper());
        edTabela->setCursorPosition(at);
    });
    edZapisov = named(new QLineEdit(this), "edZapisov");
    btOsvezi = button(this, "btOsvezi", QStringLiteral("&Osvezi"));
    btExit = button(this, "btExit", QStringLiteral("Exit"));
    bottom->addWidget(new QLabel(QStringLiteral("Od:"), this));
    bottom->addWidget(edDatumOD);
    bottom->addWidget(new QLabel(QStringLiteral("Do:"), this));
    bottom->addWidget(edDatumDo);
    bottom->addWidget(new QLabel(QStringLiteral("Tabela( X-predef, * vse ):"), this));
    bottom->addWidget(edTabela);
    bottom->addWidget(new QLabel(text("Večje Od:"), this));
    bottom->addWidget(edZapisov);
    bottom->addWidget(btOsvezi);
    bottom->addStretch();
    bottom->addWidget(btExit);
    layout->addLayout(bottom);

    connect(btStart, &QPushButton::clicked, this, &TFmDolTabel::btStartClick);
    connect(btStop, &QPushButton::clicked, this, &TFmDolTabel::btStopClick);
    connect(btJobRefresh, &QPushButton::clicked, this, &TFmDolTabel::btJobRefreshClick);
    connect(btOsvezi, &QPushButton::clicked, this, &TFmDolTabel::btOsveziClick);
    connect(btExit, &QPushButton::clicked, this, &TFmDolTabel::btExitClick);
    FormCreate();
}

// quParam, a member, is destroyed before the base widget deletes its child paramModel_, so the
// model is detached from it first.
TFmDolTabel::~TFmDolTabel() { paramModel_->setDataSet(nullptr); }

void TFmDolTabel::FormCreate() {
    setCaptions();
    refreshJob();
}

void TFmDolTabel::setCaptions() {
    nizStartGrant = QStringLiteral("User %1 need EXECUTE ANY PROCEDURE privilegee");
    nizStartError = QStringLiteral("Job is not started !");
    nizKillMess = QStringLiteral("STOP THE JOB? ");
    nizKillUser = QStringLiteral("JOB CAN BE STOP ONLY BY USER, WHO CREATE IT !");
    nizStartJobYN = QStringLiteral("Starting Job?");
    // The English texts are set first and only SLO replaces them; nizStartGrant has no Slovenian
    // text and stays English.
    if (main_.currLanguage != QLatin1String("SLO")) return;
    nizStartError = QStringLiteral("Opravilo ni zagnano!");
    nizKillMess = text("ALI ZARES USTAVLJAŠ PROCESS?");
    nizKillUser = QStringLiteral("PROCESS LAHKO USTAVI SAMO UPORABNIK, KI GA JE KREIRAL !");
    nizStartJobYN = text("POTRDI ZAGON OPRAVILA ZA DOLŽINE TABEL !");
    laStartDate->setText(QStringLiteral("Zadnji datum:"));
    laNextDate->setText(QStringLiteral("Naslednji datum:"));
    laSetup->setText(QStringLiteral("NASTAVITVE"));
    btExit->setText(QStringLiteral("Izhod"));
    laOwners->setText(QStringLiteral("Lastniki:"));
    laDay->setText(QStringLiteral("Dan:"));
    laFrom->setText(QStringLiteral("OD  (ura):"));
    laTo->setText(QStringLiteral("DO  (ura):"));
    laRecords->setText(QStringLiteral("Zapisov> :"));
    setWindowTitle(text("Izračunaj dolžine tabel"));
    btStart->setText(text("Vključi opravilo"));
    btStop->setText(text("Zaključi opravilo"));
    laJob->setText(QStringLiteral("Opravilo:"));
    laUser->setText(QStringLiteral("Uporabnik :"));
    laBroken->setText(QStringLiteral("Ukinjen :"));
    btJobRefresh->setText(text("Osveži"));
}

void TFmDolTabel::refreshJob() {
    reloadJobs([this] {
        const QString job = jobField(QStringLiteral("JOB"));
        // An empty JOB means no job exists and enables only Start; a JOB of "41" marks the job as
        // running and enables only Stop.
        p_jobIsRunning = job.toLongLong() > 0;
        // The failure mark is cleared only when no job is left, not when a job is still listed.
        if (job.isEmpty()) p_jobFailure = false;
        btStart->setEnabled(job.isEmpty());
        btStop->setEnabled(!job.isEmpty());
    });
    // The parameter row is read again on every job refresh, which is why the navigator's Refresh
    // button needs no command of its own.
    reopen(quParam, paramModel_);
}

void TFmDolTabel::btStartClick() {
    // The start message names the connected user; the confirmation below is asked only once
    // whenMayStart lets the start go ahead.
    whenMayStart(nizStartGrant.arg(main_.connUser), [this] {
        suppressActivation();
        if (!main_.sporocilo(nizStartJobYN)) return;
        // A closed or empty parameter row gives hour 0, as does text that is not a whole number,
        // since toLongLong returns 0 on failure; " 22 " gives 22.
        const qint64 hour = quParam.isOpen() && !quParam.isEmpty() ? quParam.field(QStringLiteral("DT_TIMEFROM")).asString().trimmed().toLongLong() : 0;
        // The start runs as one step: the statement first, then a job refresh on success, or on
        // OracleError the start-error message followed by the same refresh, so the buttons follow
        // the server's state either way.
        steps().add(
            [this, hour] {
                quStart.setVariable(QStringLiteral("startnaUra"), hour);
                quStart.execute();
            },
            [this] { refreshJob(); },
            [this](const dbaccess::OracleError&) {
                showMessage(nizStartError);
                refreshJob();
            });
    });
}

void TFmDolTabel::btStopClick() {
    // The user and confirmation texts go to killJob, and the job rows are refreshed whatever the
    // outcome.
    killJob({nizKillUser, nizKillMess, {}, {}}, [this](bool) { refreshJob(); });
}

void TFmDolTabel::btOsveziClick() {
    // Both "*" and "X" ask for a summary over the predefined table list in DBMemo1; any other text
    // is taken as a table name.
    const bool summary = edTabela->text() == QLatin1String("*") || edTabela->text() == QLatin1String("X");
    const platform::DateTimeFormat dates;
    const auto from = dates.parseDate(edDatumOD->text()), to = dates.parseDate(edDatumDo->text());
    if (!from || !to) {
        // The message names the date that failed; when both fail, the From date is named.
        showMessage(QStringLiteral("'%1' is not a valid date").arg(from ? edDatumDo->text() : edDatumOD->text()));
        return;
    }
    bool number = true;
    // An empty field means threshold 0; " 1000 " gives 1000, and "abc" stops the refresh with a
    // message.
    const qint64 threshold = edZapisov->text().trimmed().isEmpty() ? 0 : edZapisov->text().trimmed().toLongLong(&number);
    if (!number) {
        showMessage(QStringLiteral("'%1' is not a valid integer value").arg(edZapisov->text()));
        return;
    }
    const QString tables = summary ? DBMemo1->toPlainText() : edTabela->text();
    // Only "*" passes "*" on as the all-tables marker; "X" passes an empty string.
    const QString all = edTabela->text() == QLatin1String("*") ? QStringLiteral("*") : QString();
    // The grid is cut back to the title row and one empty row before the read starts, so earlier
    // results vanish at once.
    sgRez->setRowCount(2);
    sgRez->clearContents();
    const QStringList titles = {QStringLiteral("Tabela"), QStringLiteral("Vseh zapisov"), QStringLiteral("Vseh tednov"),
                                QStringLiteral("Novih zapisov"), text("Povprečno na teden")};
    for (int c = 0; c < titles.size(); ++c) sgRez->setItem(0, c, new QTableWidgetItem(titles[c]));
    iTrenutnaVrsta = 0;
    // The rows live in shared storage so that the read step fills the very list the show step
    // later displays.
    auto rows = std::make_shared<QList<QStringList>>();
    const TableSizeRequest request{*from, *to, summary, threshold, tables, all};
    // The read runs as the window's step and its rows are shown only once the step has finished.
    steps().add([this, request, rows] { *rows = readTableSizes(quStevec, quVrednosti, request); },
        [this, rows] { showRows(*rows); });
}

void TFmDolTabel::showRows(const QList<QStringList>& rows) {
    iTrenutnaVrsta = static_cast<int>(rows.size());
    // One grid row per result plus the title row, never fewer than two: 3 results give 4 rows, and
    // no result leaves the title row and one empty row.
    sgRez->setRowCount(std::max(2, iTrenutnaVrsta + 1));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) sgRez->setItem(r + 1, c, new QTableWidgetItem(rows[r][c]));
}

void TFmDolTabel::btExitClick() { close(); }

} // namespace maintenance
