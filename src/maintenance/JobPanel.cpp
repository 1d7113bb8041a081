// The job row of the job panels, re-read on the window's steps.
#include "maintenance/JobPanel.h"

#include "maintenance/JobPanelQueries.h"
#include "maintenance/WidgetNames.h"
#include "ui/DataSetLineEdit.h"
#include "ui/DataSetModel.h"
#include "workspace/Workspace.h"

#include <memory>

namespace maintenance {

// The jobs statement comes from the derived panel. quGrant declares :upor as a string so that
// whenGranted can bind the user before each check.
JobPanel::JobPanel(workspace::Workspace& main, const QString& jobsSql, QWidget* parent)
    : MaintenanceWindow(main, parent), quJobs(main.osOracle), quGrant(main.osOracle), quDyn(main.osOracle) {
    quJobs.setSqlText(jobsSql);
    quJobs.setReadOnly(true);
    quGrant.setSqlText(jobqueries::grantCount());
    quGrant.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    // The model must exist before the jobEdit calls, because each edit is bound to jobsModel_ by
    // setSource. Created after them, every edit would be bound to a null model.
    jobsModel_ = new ui::DataSetModel(this);
    dbeJob = jobEdit("dbeJob", QStringLiteral("JOB"));
    dbeUser = jobEdit("dbeUser", QStringLiteral("LOG_USER"));
    dbeBroken = jobEdit("dbeBroken", QStringLiteral("BROKEN"));
    dbeWhat = jobEdit("dbeWhat", QStringLiteral("WHAT"));
}

// The model is created with this panel as its parent, so it can outlive quJobs, a member that is
// destroyed before the base-class teardown. Detaching it here leaves the model no pointer to a
// data set that is already gone.
JobPanel::~JobPanel() { jobsModel_->setDataSet(nullptr); }

ui::DataSetLineEdit* JobPanel::jobEdit(const char* name, const QString& field) {
    auto* edit = named(new ui::DataSetLineEdit(this), name);
    edit->setStyleSheet(QStringLiteral("background: silver"));
    edit->setSource(jobsModel_, field);
    return edit;
}

// Returns an empty string both when quJobs is closed and when it has no row, so callers only need
// to test isEmpty.
QString JobPanel::jobField(const QString& name) const {
    return quJobs.isOpen() && !quJobs.isEmpty() ? quJobs.field(name).asString() : QString();
}

void JobPanel::reloadJobs(std::function<void()> then) {
    reopen(quJobs, jobsModel_, {}, [this, then] {
        const QString failures = jobField(QStringLiteral("FAILURES"));
        // For example, "3" sets the flag and "0" clears it. An empty text also clears it; that
        // covers a null FAILURES and a panel without a job.
        p_jobFailure = !failures.isEmpty() && failures != QLatin1String("0");
        if (then) then();
    });
}

void JobPanel::reopen(dbaccess::DataSet& data, ui::DataSetModel* model, std::function<void()> prepare, std::function<void()> then) {
    // The model is detached on the GUI thread before the step, so no grid or edit reads the data
    // set while the worker closes and reopens it. `data` is captured by reference and must outlive
    // the step.
    model->setDataSet(nullptr);
    steps().add(
        [&data, prepare] {
            data.close();
            if (prepare) prepare();
            data.open();
        },
        [&data, model, then] {
            // The model is attached again only after a successful open, and `then` runs after
            // that.
            model->setDataSet(&data);
            if (then) then();
        },
        [this, &data, model, then](const dbaccess::OracleError& error) {
            // On an error the model is attached again too, before the error is shown, and `then`
            // still runs. Callers of reloadJobs therefore get their continuation on either
            // outcome.
            model->setDataSet(&data);
            showError(error);
            if (then) then();
        });
}

void JobPanel::whenMayStart(const QString& refusal, std::function<void()> allowed) {
    whenGranted(quGrant, refusal, std::move(allowed));
}

void JobPanel::killJob(const KillTexts& texts, std::function<void(bool killed)> after) {
    const QString job = dbeJob->text();
    // With no job shown, the method returns without calling `after`.
    if (job.isEmpty()) return;
    // This is an exact text comparison of the row's LOG_USER with the connected user.
    if (dbeUser->text() != main_.connUser) {
        showMessage(texts.notOwner);
        return;
    }
    suppressActivation();
    // Answering no calls after(false) without touching the database.
    if (!main_.sporocilo(texts.question)) {
        after(false);
        return;
    }
    // The job text is pasted into the block, so it must be the bare job number shown in dbeJob.
    quDyn.setSqlText(jobqueries::killJob(job));
    steps().add(
        [this] {
            quDyn.execute();
            // The commit comes right after the kill on the worker, before any text is shown.
            main_.osOracle.commit();
        },
        [this, texts, after] {
            if (!texts.done.isEmpty()) showMessage(texts.done);
            after(true);
        },
        [this, texts, after](const dbaccess::OracleError&) {
            if (!texts.failed.isEmpty()) showMessage(texts.failed);
            after(false);
        });
}

} // namespace maintenance
