// What the cube, monitoring, table-size and analysis panels share: the row of their DBMS_JOB job
// shown in read-only data-aware edits, the privilege rule of Start, and the rule of Stop (only the
// job's own user kills it, after a question, and the kill is committed).
#pragma once

#include "access/DataSet.h"
#include "access/Query.h"
#include "maintenance/MaintenanceWindow.h"

#include <QString>

#include <functional>

namespace ui {
class DataSetLineEdit;
class DataSetModel;
}

namespace maintenance {

class JobPanel : public MaintenanceWindow {
    Q_OBJECT

public:
    ~JobPanel() override;

    ui::DataSetLineEdit* dbeJob = nullptr;
    ui::DataSetLineEdit* dbeUser = nullptr;
    ui::DataSetLineEdit* dbeBroken = nullptr;
    ui::DataSetLineEdit* dbeWhat = nullptr;

    dbaccess::DataSet quJobs;
    dbaccess::Query quGrant;
    dbaccess::Query quDyn;

    bool p_jobFailure = false;

    // A field of the shown job as text; empty without a job.
    QString jobField(const QString& name) const;

protected:
    JobPanel(workspace::Workspace& main, const QString& jobsSql, QWidget* parent);

    // A read-only edit of a field of quJobs.
    ui::DataSetLineEdit* jobEdit(const char* name, const QString& field);

    // Reopens quJobs; `then` runs after it (also after an error, which is shown).
    void reloadJobs(std::function<void()> then = {});
    // Reopens `data` on a step, with `model` (a grid's or the data-aware controls') let go of it
    // meanwhile; `prepare` runs on the worker before the open, `then` after it, also after an
    // error, which is shown.
    void reopen(dbaccess::DataSet& data, ui::DataSetModel* model, std::function<void()> prepare = {},
                std::function<void()> then = {});
    // The user PLOM, or a user with EXECUTE ANY PROCEDURE granted directly: `allowed` runs;
    // otherwise `refusal` is shown.
    void whenMayStart(const QString& refusal, std::function<void()> allowed);

    struct KillTexts {
        QString notOwner;           // the job belongs to another user
        QString question;           // asked with the yes/no question
        QString done;               // empty: nothing is shown
        QString failed;             // empty: the error is ignored
    };
    // Stop of the shown job: nothing without a job, the not-owner text for another user's job,
    // then the question. A kill is committed before its text, so that the job runner does not
    // start the job the panel then shows gone. `after` runs once the question is answered and any
    // kill has ended, with whether the kill succeeded; a refusal or an empty row skips it.
    void killJob(const KillTexts& texts, std::function<void(bool killed)> after);

private:
    ui::DataSetModel* jobsModel_ = nullptr;
};

} // namespace maintenance
