// The job row: every statement is a step of the window, and each act is confirmed and logged.
#include "maintenance/ServerJobWindow.h"

#include "maintenance/WidgetNames.h"
#include "ui/DataSetLineEdit.h"
#include "ui/DataSetModel.h"
#include "workspace/Workspace.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace maintenance {

namespace {

// Builds one edit of the job row; each shares the same silver background.
ui::DataSetLineEdit* jobEdit(QWidget* parent, const char* name) {
    auto* edit = named(new ui::DataSetLineEdit(parent), name);
    edit->setStyleSheet(QStringLiteral("background: silver"));
    return edit;
}

} // namespace

// All seven queries run on main.osOracle, so the commit in logJobAction also commits anything else
// pending on that session.
ServerJobWindow::ServerJobWindow(workspace::Workspace& main, ServerJobStatements statements, QWidget* parent)
    : MaintenanceWindow(main, parent),
      quJobs(main.osOracle),
      quGrant(main.osOracle),
      quStart(main.osOracle),
      quStop(main.osOracle),
      quStopJob(main.osOracle),
      quLogJob(main.osOracle),
      quDyn(main.osOracle),
      statements_(std::move(statements)) {

    // The row's dataset is read-only. :upor is the grantee for quGrant, and :rez is quStart's text
    // result, sized to 100.
    quJobs.setSqlText(statements_.jobs);
    quJobs.setReadOnly(true);
    quGrant.setSqlText(statements_.grant);
    quGrant.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    quStart.setSqlText(statements_.start);
    quStart.declareVariable(QStringLiteral("rez"), dbaccess::VariableType::String, 100);
    quStop.setSqlText(statements_.stop);
    quStopJob.setSqlText(statements_.stopJob);
    quLogJob.setSqlText(statements_.logJob);
    // These three binds carry the names used by the JOB_START_LOG insert.
    for (const char* name : {"ACTION", "PRIIMEKINIME", "RAZLOG"})
        quLogJob.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);

    // The job row sits on top. body_ gets stretch factor 1, so a subclass's part takes all the
    // extra height.
    auto* layout = new QVBoxLayout(this);
    buildJobRow();
    layout->addWidget(paJob);
    body_ = new QVBoxLayout;
    layout->addLayout(body_, 1);

    // The timer is started after each act. tiRefreshJobsTimer stops it on its first timeout, so it
    // works as a one-shot half-second delay before the row is read again.
    tiRefreshJobs = named(new QTimer(this), "tiRefreshJobs");
    tiRefreshJobs->setInterval(500);
    connect(tiRefreshJobs, &QTimer::timeout, this, &ServerJobWindow::tiRefreshJobsTimer);
}

// Detaches the model while quJobs still exists. quJobs, a member, is destroyed before the model, a
// child object, is deleted with the window.
ServerJobWindow::~ServerJobWindow() { attachJobRow(false); }

void ServerJobWindow::buildJobRow() {
    paJob = named(new QWidget(this), "paJob");
    auto* grid = new QGridLayout(paJob);
    grid->setContentsMargins(0, 0, 0, 0);
    laJob = named(new QLabel(QStringLiteral("JOB : "), paJob), "laJob");
    laUser = named(new QLabel(QStringLiteral("User : "), paJob), "laUser");
    laStartDate = named(new QLabel(QStringLiteral("Start Date: "), paJob), "laStartDate");
    laBroken = named(new QLabel(QStringLiteral("Broken :"), paJob), "laBroken");
    dbeJob = jobEdit(paJob, "dbeJob");
    dbeUser = jobEdit(paJob, "dbeUser");
    dbeStart = jobEdit(paJob, "dbeStart");
    dbeBroken = jobEdit(paJob, "dbeBroken");
    dbeWhat = jobEdit(paJob, "dbeWhat");
    laJobFailure = named(new QLabel(QStringLiteral("FAILURES"), paJob), "laJobFailure");
    laJobFailure->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // Pair i takes grid columns 2i and 2i+1; for example the Broken pair (i = 3) sits in columns 6
    // and 7, and the second row reuses columns 0–7.
    const QList<QPair<QLabel*, ui::DataSetLineEdit*>> fields = {{laJob, dbeJob}, {laUser, dbeUser}, {laStartDate, dbeStart}, {laBroken, dbeBroken}};
    for (int i = 0; i < fields.size(); ++i) {
        grid->addWidget(fields[i].first, 0, 2 * i);
        grid->addWidget(fields[i].second, 0, 2 * i + 1);
    }
    grid->addWidget(dbeWhat, 1, 0, 1, 6);
    grid->addWidget(laJobFailure, 1, 6, 1, 2);

    auto* buttons = new QHBoxLayout;
    btStart = named(new QPushButton(paJob), "btStart");
    btStop = named(new QPushButton(paJob), "btStop");
    btJobRefresh = named(new QPushButton(QStringLiteral("Refresh"), paJob), "btJobRefresh");
    btStopJob = named(new QPushButton(QStringLiteral("Stop job"), paJob), "btStopJob");
    // Without auto-default, Enter in this dialog does not press the focused button.
    for (QPushButton* b : {btStart, btStop, btJobRefresh, btStopJob}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 8);

    // The edits bind to column names from statements_.fields, so one row layout serves both job
    // kinds. The failures column has no edit; ReloadJobRow reads it directly.
    jobsModel_ = new ui::DataSetModel(this);
    const JobRowFields& f = statements_.fields;
    dbeJob->setSource(jobsModel_, f.job);
    dbeUser->setSource(jobsModel_, f.user);
    dbeStart->setSource(jobsModel_, f.start);
    dbeBroken->setSource(jobsModel_, f.broken);
    dbeWhat->setSource(jobsModel_, f.what);

    connect(btStart, &QPushButton::clicked, this, &ServerJobWindow::btStartClick);
    connect(btStop, &QPushButton::clicked, this, &ServerJobWindow::btStopClick);
    connect(btJobRefresh, &QPushButton::clicked, this, [this] { btJobRefreshClick(); });
    connect(btStopJob, &QPushButton::clicked, this, &ServerJobWindow::btStopJobClick);
}

void ServerJobWindow::attachJobRow(bool attach) {
    // Guarded because jobsModel_ stays null until buildJobRow has run.
    if (jobsModel_) jobsModel_->setDataSet(attach ? &quJobs : nullptr);
}

void ServerJobWindow::FormActivate() {
    // The caption is rebuilt on every activation, so it follows the current connection's user and
    // server.
    setWindowTitle(captionPrefix() + main_.connUser + u'@' + main_.connServer);
    laJobFailure->clear();
}

void ServerJobWindow::keyPressEvent(QKeyEvent* event) {
    // Escape with no modifier presses "Stop job" instead of reaching QDialog, which would close
    // the window; every other key goes to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btStopJob->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

TConfirmOutput ServerJobWindow::confirm(bool neededReason) {
    // neededReason makes the dialog demand a reason: start passes false, while stop and kill pass
    // true.
    suppressActivation();
    return getConfirmation(neededReason);
}

void ServerJobWindow::ReloadJobRow() {
    // The flag is cleared in both the success and the error callback, so each finished re-read
    // allows the next. Detaching first keeps the edits off quJobs while it is closed and reopened.
    if (FbRefreshingJobs) return;
    FbRefreshingJobs = true;
    attachJobRow(false);
    steps().add(
        [this] {
            quJobs.close();
            quJobs.open();
        },
        [this] {
            attachJobRow(true);
            // p_jobFailure is set only when a row exists and its failures text is neither empty
            // nor "0"; for example "3" sets it, while "0" or null clears it.
            const QString failures = quJobs.isEmpty() ? QString() : quJobs.field(statements_.fields.failures).asString();
            p_jobFailure = !quJobs.isEmpty() && !failures.isEmpty() && failures != QLatin1String("0");
            FbRefreshingJobs = false;
        },
        [this](const dbaccess::OracleError& error) {
            attachJobRow(true);
            FbRefreshingJobs = false;
            showError(error);
        });
}

void ServerJobWindow::btJobRefreshClick() { ReloadJobRow(); }

QString ServerJobWindow::jobRowField(const QString& name) const {
    // An empty string, not an error, when quJobs is closed or has no row.
    return quJobs.isOpen() && !quJobs.isEmpty() ? quJobs.field(name).asString() : QString();
}

void ServerJobWindow::tiRefreshJobsTimer() {
    // Stopping first keeps the timer from firing again while the re-read runs.
    tiRefreshJobs->stop();
    ReloadJobRow();
}

void ServerJobWindow::btStartClick() {
    // The application's owner may always start its servers; others need the right granted directly.
    whenGranted(quGrant, nizStartGrant.arg(main_.connUser), [this] { startConfirmed(); });
}

void ServerJobWindow::startConfirmed() {
    const TConfirmOutput confirmation = confirm(false);
    if (!confirmation.Confirm) return;
    // The work step and the done step are separate closures, so the result is shared through a
    // pointer: the first writes :rez and the second reads it.
    auto result = std::make_shared<QString>();
    steps().add(
        [this, result] {
            quStart.execute();
            *result = quStart.getVariable(QStringLiteral("rez")).toString();
        },
        [this, result, confirmation] {
            // 'NOK' means the block refused to start the job, so nothing is logged. The row is
            // re-read in every outcome.
            if (*result == QLatin1String("NOK")) showMessage(nizStartError);
            else logJobAction(QStringLiteral("START"), confirmation.SurnameName, confirmation.Reason);
            tiRefreshJobs->start();
        },
        [this](const dbaccess::OracleError&) {
            showMessage(nizStartError);
            tiRefreshJobs->start();
        });
}

void ServerJobWindow::btStopClick() {
    const TConfirmOutput confirmation = confirm(true);
    if (!confirmation.Confirm) return;
    // A stop is logged only when quStop succeeds; a failure shows nizStopError and still re-reads
    // the row.
    steps().add([this] { quStop.execute(); },
                [this, confirmation] {
                    logJobAction(QStringLiteral("STOP"), confirmation.SurnameName, confirmation.Reason);
                    tiRefreshJobs->start();
                },
                [this](const dbaccess::OracleError&) {
                    showMessage(nizStopError);
                    tiRefreshJobs->start();
                });
}

void ServerJobWindow::btStopJobClick() {
    // Nothing happens without a job shown. Only the job's own user, compared exactly with
    // connUser, may kill it.
    if (dbeJob->text().isEmpty()) return;
    if (dbeUser->text() != main_.connUser) {
        showMessage(nizKillUser);
        return;
    }
    const TConfirmOutput confirmation = confirm(true);
    if (confirmation.Confirm) KillServerJob(confirmation.SurnameName, confirmation.Reason);
    // The row is re-read after a confirmed kill, and after a cancelled one only where the subclass
    // asks for it.
    if (confirmation.Confirm || reReadAfterCancelledKill()) tiRefreshJobs->start();
}

void ServerJobWindow::KillServerJob(const QString& actorName, const QString& reason) {
    // The job number is taken from the edit's current text.
    quDyn.setSqlText(ServerJobStatements::killDbmsJob(dbeJob->text()));
    killWith(quDyn, actorName, reason);
}

void ServerJobWindow::killSchedulerJob(const QString& actorName, const QString& reason) { killWith(quStopJob, actorName, reason); }

void ServerJobWindow::killWith(dbaccess::Query& kill, const QString& actorName, const QString& reason) {
    // kill is captured by reference; it is one of the window's own queries, so it lives as long as
    // the steps.
    steps().add([&kill] { kill.execute(); },
                [this, actorName, reason] {
                    // The log insert is queued as a further step, so it runs after this success; a
                    // failed kill shows the Oracle text, then nizKillJobNo, and logs nothing.
                    showMessage(nizKillJobYes);
                    logJobAction(QStringLiteral("STOP JOB"), actorName, reason);
                },
                [this](const dbaccess::OracleError& error) {
                    showMessage(error.message());
                    showMessage(nizKillJobNo);
                });
}

void ServerJobWindow::logJobAction(const QString& action, const QString& actorName, const QString& reason) {
    // The insert and its commit run in one step, so a failed insert is never committed; the error
    // shows only its message.
    steps().add([this, action, actorName, reason] {
        quLogJob.setVariable(QStringLiteral("ACTION"), action);
        quLogJob.setVariable(QStringLiteral("PRIIMEKINIME"), actorName);
        quLogJob.setVariable(QStringLiteral("RAZLOG"), reason);
        quLogJob.execute();
        main_.osOracle.commit();
    },
                [] {},
                [this](const dbaccess::OracleError& error) { showMessage(error.message()); });
}

} // namespace maintenance
