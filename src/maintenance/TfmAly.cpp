// The analysis panel: its job row stays empty until Refresh.
#include "maintenance/TfmAly.h"

#include "maintenance/AlyQueries.h"
#include "maintenance/WidgetNames.h"
#include "ui/DataSetLineEdit.h"
#include "workspace/Workspace.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace maintenance {

namespace {

// Converts a UTF-8 literal, for the Slovenian captions that have letters outside ASCII.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

// The base panel gets the job statements. quStart runs on the workspace's osOracle session.
TfmAly::TfmAly(workspace::Workspace& main, QWidget* parent) : JobPanel(main, alyqueries::jobs(), parent), quStart(main.osOracle) {
    setObjectName(QStringLiteral("fmAly"));
    setWindowTitle(QStringLiteral("Analyze"));
    resize(720, 200);
    quStart.setSqlText(alyqueries::start());
    // The start block writes its result into rez, which is read back after execute.
    quStart.declareVariable(QStringLiteral("rez"), dbaccess::VariableType::String, 100);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    laJob = named(new QLabel(QStringLiteral("JOB : "), this), "laJob");
    laUser = named(new QLabel(QStringLiteral("User : "), this), "laUser");
    laBroken = named(new QLabel(QStringLiteral("Broken :"), this), "laBroken");
    DBEdit1 = jobEdit("DBEdit1", QStringLiteral("LAST_DATE"));
    DBEdit2 = jobEdit("DBEdit2", QStringLiteral("NEXT_DATE"));
    DBEdit3 = jobEdit("DBEdit3", QStringLiteral("TOTAL_TIME"));
    const QList<QPair<QLabel*, QWidget*>> fields = {{laJob, dbeJob},
                                                    {laUser, dbeUser},
                                                    {laBroken, dbeBroken},
                                                    {new QLabel(QStringLiteral("Start Date: "), this), DBEdit1},
                                                    {new QLabel(QStringLiteral("Next Date: "), this), DBEdit2},
                                                    {new QLabel(QStringLiteral("Total time: "), this), DBEdit3}};
    // The grid holds three label/field pairs per row. Item i goes to row i/3 and to columns
    // 2*(i%3) and the one after. For example, i=4 (Next Date) lands on row 1, columns 2 and 3.
    for (int i = 0; i < fields.size(); ++i) {
        grid->addWidget(fields[i].first, i / 3, 2 * (i % 3));
        grid->addWidget(fields[i].second, i / 3, 2 * (i % 3) + 1);
    }
    // The job text spans all six columns on row 2, below the two rows of pairs.
    grid->addWidget(dbeWhat, 2, 0, 1, 6);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    btStart = button(this, "btStart", QStringLiteral("&Start Audit Server"));
    btJobRefresh = button(this, "btJobRefresh", QStringLiteral("Refresh"));
    btStopJob = button(this, "btStopJob", QStringLiteral("Stop job"));
    for (QPushButton* b : {btStart, btJobRefresh, btStopJob}) buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(btStart, &QPushButton::clicked, this, &TfmAly::btStartClick);
    connect(btJobRefresh, &QPushButton::clicked, this, &TfmAly::btJobRefreshClick);
    connect(btStopJob, &QPushButton::clicked, this, &TfmAly::btStopJobClick);
    // This runs last because setCaptions sets the texts of the labels and buttons created above.
    FormCreate();
}

void TfmAly::FormCreate() {
    p_jobFailure = false;
    setCaptions();
}

// English messages are set first and stay unless the workspace language is SLO. In that case both
// the messages and the visible texts are overwritten. In English the button and label texts are
// the constructor's.
void TfmAly::setCaptions() {
    nizStartGrant = QStringLiteral("User %1 need EXECUTE ANY PROCEDURE privilegee");
    nizStartError = QStringLiteral("Cannot start audit server !");
    nizKillMess = QStringLiteral("STOP THE JOB? ");
    nizKillUser = QStringLiteral("JOB CAN BE STOP ONLY BY USER, WHO CREATE IT !");
    nizKillJobYes = QStringLiteral("JOB STOPPED !");
    nizKillJobNo = QStringLiteral("JOB IS NOT STOPED !");
    if (main_.currLanguage != QLatin1String("SLO")) return;
    nizStartGrant = QStringLiteral("Uporabnik %1 potrebuje EXECUTE ANY PROCEDURE pravico");
    nizStartError = text("AUDIT zagon NEUSPEŠEN !");
    nizKillMess = text("ALI ZARES NASILNO USTAVLJAŠ PROCESS?");
    nizKillUser = QStringLiteral("PROCESS LAHKO USTAVI SAMO UPORABNIK, KI GA JE KREIRAL !");
    nizKillJobYes = QStringLiteral("PROCES USTAVLJEN !");
    nizKillJobNo = QStringLiteral("PROCES NI USTAVLJEN!");
    setWindowTitle(QStringLiteral("Analiza"));
    btStart->setText(QStringLiteral("Start AUDITINGA"));
    laJob->setText(QStringLiteral("OPRAVILO:"));
    laUser->setText(QStringLiteral("Uporabnik :"));
    laBroken->setText(QStringLiteral("Ukinjen :"));
    btJobRefresh->setText(text("Osveži"));
    btStopJob->setText(QStringLiteral("Nasilno ustavi"));
}

void TfmAly::btStartClick() {
    // The privilege message, filled in with the connected user, goes to whenMayStart together with
    // the start action.
    whenMayStart(nizStartGrant.arg(main_.connUser), [this] {
        suppressActivation();
        // If the confirmation is declined, nothing is queued.
        if (!main_.sporocilo(QStringLiteral("POTRDI ZAGON ORVI_ANALYZE !"))) return;
        // The result is shared, so the step that runs the block can store rez and the next step
        // can read it.
        auto result = std::make_shared<QString>();
        // The first callable runs the start block, the second acts on its result, and the third
        // takes an OracleError instead.
        steps().add(
            [this, result] {
                quStart.execute();
                *result = quStart.getVariable(QStringLiteral("rez")).toString();
            },
            [this, result] {
                // Only the exact text NOK counts as a failed start. Every path ends with a reload,
                // so the job row shows the server's current state.
                if (*result == QLatin1String("NOK")) showMessage(nizStartError);
                refreshJob();
            },
            [this](const dbaccess::OracleError&) {
                showMessage(nizStartError);
                refreshJob();
            });
    });
}

void TfmAly::btStopJobClick() {
    // The four messages go to killJob in this order. Whatever the outcome, the job row is
    // reloaded.
    killJob({nizKillUser, nizKillMess, nizKillJobYes, nizKillJobNo}, [this](bool) { refreshJob(); });
}

void TfmAly::keyPressEvent(QKeyEvent* event) {
    // Esc with no modifiers goes the same way as the stop button instead of reaching the base
    // class. Other keys, and Esc with modifiers, are passed on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btStopJob->click();
        return;
    }
    JobPanel::keyPressEvent(event);
}

} // namespace maintenance
