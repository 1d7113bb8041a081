// The cube panel: every statement is a step of the window; the timers skip a tick while the last
// one is still under way.
#include "maintenance/TfmKocka.h"

#include "maintenance/CubeProcess.h"
#include "maintenance/KockaQueries.h"
#include "maintenance/WidgetNames.h"
#include "ui/DataSetLineEdit.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace maintenance {

namespace {

// A named line edit with an optional starting text.
QLineEdit* edit(QWidget* parent, const char* name, const QString& text = {}) {
    auto* e = named(new QLineEdit(text, parent), name);
    return e;
}

QLineEdit* readOnlyEdit(QWidget* parent, const char* name) {
    auto* e = edit(parent, name);
    e->setReadOnly(true);
    return e;
}

// Converts UTF-8 literals, so Slovene captions with č, š and ž come through intact.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

// All nine queries share the workspace's session osOracle, so their statements and commits belong
// to one session. JobPanel gets the job queries from kockaqueries::jobs.
TfmKocka::TfmKocka(workspace::Workspace& main, QWidget* parent)
    : JobPanel(main, kockaqueries::jobs(), parent),
      quDatum(main.osOracle),
      quStart(main.osOracle),
      quZgod(main.osOracle),
      quLog(main.osOracle),
      quLogZadnji(main.osOracle),
      quLogUstavi(main.osOracle),
      quPopraviStatusProcesa(main.osOracle),
      quAliSeJobIzvaja(main.osOracle),
      quBeriPipe(main.osOracle) {
    setObjectName(QStringLiteral("fmKocka"));
    setWindowTitle(text("Kocka strežnik"));
    resize(900, 640);

    quDatum.setSqlText(kockaqueries::datum());
    quStart.setSqlText(kockaqueries::start());
    for (const char* name : {"Datum", "Podjetje"}) quStart.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    // rez is read back with getVariable after execute and holds the start's answer.
    quStart.declareVariable(QStringLiteral("rez"), dbaccess::VariableType::String, 100);
    quStart.declareVariable(QStringLiteral("nJob"), dbaccess::VariableType::Integer);
    quZgod.setSqlText(kockaqueries::zgod());
    quZgod.setReadOnly(true);
    for (const char* name : {"datumOD", "datumDO", "aktivnost", "status"})
        quZgod.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    // cas and zadnjiProces are bound as integers, and the other four history variables as strings.
    for (const char* name : {"cas", "zadnjiProces"}) quZgod.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::Integer);
    quLog.setSqlText(kockaqueries::log());
    quLog.declareVariable(QStringLiteral("ID"), dbaccess::VariableType::Integer);
    quLogZadnji.setSqlText(kockaqueries::logZadnji());
    quLogUstavi.setSqlText(kockaqueries::logUstavi());
    quLogUstavi.declareVariable(QStringLiteral("ID"), dbaccess::VariableType::Integer);
    quPopraviStatusProcesa.setSqlText(kockaqueries::popraviStatusProcesa());
    for (const char* name : {"status", "delnoIzvedeno", "trenutnoStanjeProcesa"})
        quPopraviStatusProcesa.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    quPopraviStatusProcesa.declareVariable(QStringLiteral("ID"), dbaccess::VariableType::Integer);
    quAliSeJobIzvaja.setSqlText(kockaqueries::aliSeJobIzvaja());
    quBeriPipe.setSqlText(kockaqueries::beriPipe());
    quBeriPipe.declareVariable(QStringLiteral("cNiz"), dbaccess::VariableType::String, 100);

    auto* layout = new QVBoxLayout(this);

    // The job.
    auto* job = new QGridLayout;
    dbeStart = jobEdit("dbeStart", QStringLiteral("NEXT_DATE"));
    DBELast_Date = jobEdit("DBELast_Date", QStringLiteral("LAST_DATE"));
    DBEThis_Date = jobEdit("DBEThis_Date", QStringLiteral("THIS_DATE"));
    DBEdit1 = jobEdit("DBEdit1", QStringLiteral("TOTAL_TIME"));
    DBText1 = jobEdit("DBText1", QStringLiteral("FAILURES"));
    DBText1->setStyleSheet(QStringLiteral("color: red; border: none; background: transparent"));
    const QList<QPair<QString, QWidget*>> jobFields = {
        {QStringLiteral("JOB : "), dbeJob}, {QStringLiteral("User : "), dbeUser}, {text("Naslednji dat.: "), dbeStart},
        {QStringLiteral("Broken :"), dbeBroken}, {text("Zadnji dat.:"), DBELast_Date}, {text("Trenutni dat.:"), DBEThis_Date},
        {text("Celotni čas:"), DBEdit1}, {text("Napak:"), DBText1}};
    // The eight fields go four to a row: entry i takes row i/4, its label column 2*(i%4) and the
    // next column for the field. For example, i = 5, the current date, lands on row 1, label in
    // column 2 and field in column 3.
    for (int i = 0; i < jobFields.size(); ++i) {
        job->addWidget(new QLabel(jobFields[i].first, this), i / 4, 2 * (i % 4));
        job->addWidget(jobFields[i].second, i / 4, 2 * (i % 4) + 1);
    }
    // dbeWhat spans all eight columns of row 2, below the two rows of fields.
    job->addWidget(dbeWhat, 2, 0, 1, 8);
    edPodjetje = edit(this, "edPodjetje");
    edDatum = edit(this, "edDatum");
    btStart = button(this, "btStart", text("&Zagon procesa"));
    btJobRefresh = button(this, "btJobRefresh", text("Osveži"));
    btStopJob = button(this, "btStopJob", text("Prekini proces"));
    job->addWidget(new QLabel(text("Podjetje : "), this), 3, 0);
    job->addWidget(edPodjetje, 3, 1);
    job->addWidget(new QLabel(text("Datum:"), this), 3, 2);
    job->addWidget(edDatum, 3, 3);
    auto* jobButtons = new QHBoxLayout;
    for (QPushButton* b : {btStart, btJobRefresh, btStopJob}) jobButtons->addWidget(b);
    job->addLayout(jobButtons, 3, 4, 1, 4);
    layout->addLayout(job);

    // The last process.
    auto* last = new QGridLayout;
    laZadnji = named(new QLabel(text("Zadnji proces "), this), "laZadnji");
    laZadnji->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    edID = readOnlyEdit(this, "edID");
    btRZadnji = button(this, "btRZadnji", text("Osveži"));
    btRZadnji->setToolTip(text("Osvežitev zadnjega procesa"));
    edStatus = readOnlyEdit(this, "edStatus");
    edAkcija = readOnlyEdit(this, "edAkcija");
    edStevec = readOnlyEdit(this, "edStevec");
    cbAutoOsvezi = named(new QCheckBox(text("Automatsko osveževanje"), this), "cbAutoOsvezi");
    btUstaviProces = button(this, "btUstaviProces", text("&Ustavi izvajanje celotne kocke"));
    btUstaviProces->setToolTip(text("v zgodovina_log@tarvel postavi UstaviProces na 'D'"));
    last->addWidget(laZadnji, 0, 0);
    last->addWidget(edID, 0, 1);
    last->addWidget(btRZadnji, 0, 2);
    last->addWidget(edStatus, 0, 3);
    last->addWidget(cbAutoOsvezi, 0, 4);
    last->addWidget(edAkcija, 1, 0, 1, 3);
    last->addWidget(edStevec, 1, 3);
    last->addWidget(btUstaviProces, 1, 4);
    layout->addLayout(last);

    // The history.
    auto* filter = new QHBoxLayout;
    edDatOD = edit(this, "edDatOD", QStringLiteral("%"));
    edDatDO = edit(this, "edDatDO", QStringLiteral("%"));
    edCas = edit(this, "edCas", QStringLiteral("60"));
    edAktivnost = edit(this, "edAktivnost", QStringLiteral("%"));
    // textEdited fires only on user edits, not on setText, so upper-casing here does not call
    // itself again. The cursor is put back where the user left it.
    connect(edAktivnost, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const int at = edAktivnost->cursorPosition();
        edAktivnost->setText(typed.toUpper());
        edAktivnost->setCursorPosition(at);
    });
    cbZadnjiProces = named(new QCheckBox(text("prikaz samo zadnjega procesa"), this), "cbZadnjiProces");
    cbStatus = named(new QCheckBox(text("samo napake"), this), "cbStatus");
    btRefreshZgod = button(this, "btRefreshZgod", text("&Osveži zgodovino"));
    filter->addWidget(new QLabel(text("Datum od :"), this));
    filter->addWidget(edDatOD);
    filter->addWidget(new QLabel(text("do:"), this));
    filter->addWidget(edDatDO);
    filter->addWidget(new QLabel(text("Cas>="), this));
    filter->addWidget(edCas);
    filter->addWidget(new QLabel(text("min"), this));
    filter->addWidget(new QLabel(text("Aktivnost :"), this));
    filter->addWidget(edAktivnost);
    filter->addWidget(cbZadnjiProces);
    filter->addWidget(cbStatus);
    filter->addWidget(btRefreshZgod);
    layout->addLayout(filter);
    DBGrid1 = named(new ui::TThemedDBGrid(this), "DBGrid1");
    DBGrid1->setReadOnly(true);
    layout->addWidget(DBGrid1, 1);
    auto* bottom = new QHBoxLayout;
    btKonec = button(this, "btKonec", text("&Konec"));
    bottom->addStretch();
    bottom->addWidget(btKonec);
    layout->addLayout(bottom);

    tiOsvezi = named(new QTimer(this), "tiOsvezi");
    // The last process is re-read every 10000 ms and the pipe every 500 ms, and only while the
    // timers run.
    tiOsvezi->setInterval(10000);
    tiPipe = named(new QTimer(this), "tiPipe");
    tiPipe->setInterval(500);

    connect(btStart, &QPushButton::clicked, this, &TfmKocka::btStartClick);
    connect(btJobRefresh, &QPushButton::clicked, this, &TfmKocka::btJobRefreshClick);
    connect(btStopJob, &QPushButton::clicked, this, &TfmKocka::btStopJobClick);
    connect(btRZadnji, &QPushButton::clicked, this, &TfmKocka::btRZadnjiClick);
    connect(btUstaviProces, &QPushButton::clicked, this, &TfmKocka::btUstaviProcesClick);
    connect(cbAutoOsvezi, &QCheckBox::toggled, this, &TfmKocka::cbAutoOsveziClick);
    connect(btRefreshZgod, &QPushButton::clicked, this, &TfmKocka::btRefreshZgodClick);
    connect(btKonec, &QPushButton::clicked, this, &TfmKocka::btKonecClick);
    connect(tiOsvezi, &QTimer::timeout, this, &TfmKocka::tiOsveziTimer);
    connect(tiPipe, &QTimer::timeout, this, &TfmKocka::tiPipeTimer);
    FormCreate();
}

// Takes the data set out of the history grid before the query members are destroyed; the grid is a
// child and outlives them.
TfmKocka::~TfmKocka() { DBGrid1->setDataSet(nullptr); }

void TfmKocka::FormCreate() {
    edPodjetje->setText(main_.currCubeCompany);
    // A shared pointer carries the value from the step's body to its completion, since each lambda
    // holds its own copy of the capture.
    auto today = std::make_shared<QString>();
    steps().add(
        [this, today] {
            quDatum.execute();
            *today = quDatum.field(QStringLiteral("DATUM")).asString();
            quDatum.close();
        },
        [this, today] { edDatum->setText(*today + QStringLiteral(" 23:55")); });
    ReloadJobRow();
    btRefreshZgodClick();
    btRZadnjiClick();
    // A fill whose job is gone left its process recorded as running.
    auto running = std::make_shared<qint64>(0);
    steps().add(
        [this, running] {
            quAliSeJobIzvaja.execute();
            *running = quAliSeJobIzvaja.field(QStringLiteral("STEVILO")).asInteger();
            quAliSeJobIzvaja.close();
        },
        [this, running] {
            // cubeProcessLeftRunning decides from the last id, its status and the count read
            // above. When it holds, the record is closed with "N" and "P" and an empty step.
            if (cubeProcessLeftRunning(edID->text(), cZadnjiStatus, *running)) CloseProcessRecord(QStringLiteral("N"), QStringLiteral("P"), {});
        });
}

void TfmKocka::ReloadJobRow() { reloadJobs(); }

void TfmKocka::btJobRefreshClick() { ReloadJobRow(); }

void TfmKocka::btStartClick() {
    // whenMayStart shows the permission text when the start is not allowed; otherwise the lambda
    // asks for confirmation.
    whenMayStart(text("NIMATE DOVOLJENJA ZA ZAGON KOCKA STREŽNIKA"), [this] {
        suppressActivation();
        // A refused confirmation ends here with nothing submitted.
        if (!main_.sporocilo(text("POTRDI ZAGON KOCKA STREŽNIKA !"))) return;
        submitFill();
    });
}

void TfmKocka::submitFill() {
    // Company and date are read at the click and passed by value into the step.
    const QString company = edPodjetje->text(), date = edDatum->text();
    auto result = std::make_shared<QString>();
    steps().add(
        [this, company, date, result] {
            quStart.setVariable(QStringLiteral("Podjetje"), company);
            quStart.setVariable(QStringLiteral("Datum"), date);
            quStart.execute();
            *result = quStart.getVariable(QStringLiteral("rez")).toString();
        },
        [this, result] {
            // rez equal to "NOK" means the start was refused. The job row is reloaded in every
            // outcome, including an error.
            if (*result == QLatin1String("NOK")) showMessage(text("NEUPEŠEN ZAGON! KOCKA STREŽNIK JE ŽE V TEKU!"));
            ReloadJobRow();
        },
        [this](const dbaccess::OracleError&) {
            // Only this fixed text is shown; the database error itself is not.
            showMessage(text("NEUSPEŠEN ZAGON KOCKA STREŽNIKA"));
            ReloadJobRow();
        });
}

void TfmKocka::CloseProcessRecord(const QString& status, const QString& partly, const QString& step) {
    bool number = false;
    // edID must hold an integer. An empty or non-numeric id records nothing; for example "" gives
    // number = false and returns.
    const qint64 id = edID->text().toLongLong(&number);
    if (!number) return;
    steps().add(
        [this, status, partly, step, id] {
            quPopraviStatusProcesa.setVariable(QStringLiteral("status"), status);
            quPopraviStatusProcesa.setVariable(QStringLiteral("delnoIzvedeno"), partly);
            quPopraviStatusProcesa.setVariable(QStringLiteral("trenutnoStanjeProcesa"), step);
            quPopraviStatusProcesa.setVariable(QStringLiteral("ID"), id);
            quPopraviStatusProcesa.execute();
            // Commits at once on the shared session, which also commits anything else pending on
            // it.
            main_.osOracle.commit();
        },
        [this] { readLastProcess({}); });
}

void TfmKocka::btStopJobClick() {
    // Only a fill still running is closed: a finished one keeps its status.
    const bool running = cZadnjiStatus == QLatin1String("I");
    // With no job shown there is nothing to kill, and only the process record can be closed,
    // without any question.
    if (dbeJob->text().isEmpty()) {
        if (running) CloseProcessRecord(QStringLiteral("N"), QStringLiteral("P"), {});
        return;
    }
    killJob({text("Proces lahko prekine samo lastnik!"), text("Zaustavljate proces?"), text("Uspešno ustavljen proces"),
             text("Neuspešno ustavljen proces")},
            [this, running](bool killed) {
                if (killed && running) CloseProcessRecord(QStringLiteral("N"), QStringLiteral("P"), {});
                ReloadJobRow();
            });
}

void TfmKocka::btRZadnjiClick() { readLastProcess({}); }

void TfmKocka::readLastProcess(std::function<void()> then) {
    auto row = std::make_shared<CubeProcessRow>();
    steps().add(
        [this, row] { *row = readLastCubeProcess(quLogZadnji, quLog); },
        [this, row, then] {
            // nJobZadnji is the value btUstaviProcesClick later sends as ID, while edID shows
            // row->id.
            nJobZadnji = row->last;
            edID->setText(row->id);
            cZadnjiStatus = row->status;
            const CubeProcessView view = cubeProcessView(row->status, row->partly, row->stopAsked);
            // cubeProcessView decides what shows. A running process turns auto refresh on, a
            // finished one turns it off, and any other state leaves the box alone.
            edAkcija->setVisible(view.running);
            edStevec->setVisible(view.running);
            btUstaviProces->setVisible(view.stopButton);
            if (view.running) {
                edAkcija->setText(row->step);
                // setChecked emits toggled, so this also starts both timers through
                // cbAutoOsveziClick.
                cbAutoOsvezi->setChecked(true);
            }
            if (view.finished) cbAutoOsvezi->setChecked(false);
            edStatus->setText(view.statusText);
            // then runs after success and after an error alike; the timer relies on this to clear
            // tickPending_.
            if (then) then();
        },
        [this, then](const dbaccess::OracleError& error) {
            showError(error);
            if (then) then();
        });
}

void TfmKocka::btUstaviProcesClick() {
    // Sends the nJobZadnji of the last read. Nothing is re-read afterwards, so the view changes
    // only on the next refresh.
    const qint64 id = nJobZadnji;
    steps().add([this, id] {
        quLogUstavi.setVariable(QStringLiteral("ID"), id);
        quLogUstavi.execute();
        main_.osOracle.commit();
    });
}

void TfmKocka::cbAutoOsveziClick() {
    // Connected to toggled, so a setChecked from readLastProcess or closeEvent starts or stops
    // both timers too.
    if (cbAutoOsvezi->isChecked()) {
        tiOsvezi->start();
        tiPipe->start();
    } else {
        tiOsvezi->stop();
        tiPipe->stop();
    }
}

void TfmKocka::tiOsveziTimer() {
    // Both timers share tickPending_, so at most one of their reads is queued at a time. A tick
    // while the window is busy is dropped, not queued.
    if (tickPending_ || !isIdle()) return;
    tickPending_ = true;
    readLastProcess([this] { tickPending_ = false; });
}

void TfmKocka::tiPipeTimer() {
    if (tickPending_ || !isIdle()) return;
    tickPending_ = true;
    auto message = std::make_shared<QString>();
    steps().add(
        [this, message] {
            quBeriPipe.execute();
            *message = quBeriPipe.getVariable(QStringLiteral("cNiz")).toString();
        },
        [this, message] {
            // An empty answer or "*" leaves the counter as it was.
            if (!message->isEmpty() && *message != QLatin1String("*")) edStevec->setText(*message);
            tickPending_ = false;
        },
        [this](const dbaccess::OracleError& error) {
            showError(error);
            // Cleared on error too; otherwise every later tick of both timers would be skipped.
            tickPending_ = false;
        });
}

void TfmKocka::btRefreshZgodClick() {
    bool casNumber = false;
    const qint64 cas = edCas->text().toLongLong(&casNumber);
    bool idNumber = true;
    // last is parsed only when "last process only" is checked, and is 0 otherwise.
    const qint64 last = cbZadnjiProces->isChecked() ? edID->text().toLongLong(&idNumber) : 0;
    if (!casNumber || !idNumber) {
        // The message names edCas when it fails, even if edID fails as well; for example, edCas
        // "abc" shows 'abc'.
        showMessage(QStringLiteral("'%1' is not a valid integer value").arg(casNumber ? edID->text() : edCas->text()));
        return;
    }
    const QString from = edDatOD->text(), to = edDatDO->text(), activity = edAktivnost->text();
    // "NOK" limits the history to errors, and "%" lets every status through.
    const QString status = cbStatus->isChecked() ? QStringLiteral("NOK") : QStringLiteral("%");
    // reopen gets a setter that binds the values captured at the click.
    reopen(quZgod, DBGrid1->dataModel(), [this, cas, last, from, to, activity, status] {
        quZgod.setVariable(QStringLiteral("zadnjiProces"), last);
        quZgod.setVariable(QStringLiteral("status"), status);
        quZgod.setVariable(QStringLiteral("datumOD"), from);
        quZgod.setVariable(QStringLiteral("datumDO"), to);
        quZgod.setVariable(QStringLiteral("cas"), cas);
        quZgod.setVariable(QStringLiteral("aktivnost"), activity);
    });
}

void TfmKocka::btKonecClick() { close(); }

void TfmKocka::keyPressEvent(QKeyEvent* event) {
    // Escape without modifiers presses the stop button with all its checks and never closes the
    // window. Other keys, and Escape with modifiers, go to JobPanel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btStopJob->click();
        return;
    }
    JobPanel::keyPressEvent(event);
}

void TfmKocka::closeEvent(QCloseEvent* event) {
    // Unchecking stops both timers through toggled before the base class closes the window, so no
    // further tick queues a read.
    cbAutoOsvezi->setChecked(false);
    JobPanel::closeEvent(event);
}

} // namespace maintenance
