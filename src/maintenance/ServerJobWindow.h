// What the lock and audit windows share: the row of their server's job (show, refresh, start,
// stop, kill), the confirmation of who acts and why, and the log of every such act.
#pragma once

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Query.h"
#include "maintenance/ServerJobStatements.h"
#include "maintenance/TdlgConfirm.h"
#include "maintenance/MaintenanceWindow.h"
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace ui {
class DataSetLineEdit;
class DataSetModel;
}

namespace maintenance {

// Created once per class and only hidden when closed. Every statement runs on the window's steps,
// so that neither a start nor a re-read of the row waits for the database. Escape presses
// "Stop job", which asks for a name and a reason before it does anything.
class ServerJobWindow : public MaintenanceWindow {
    Q_OBJECT

public:
    ~ServerJobWindow() override;

    // --- Job row ------------------------------------------------------------------------------
    QWidget* paJob = nullptr;
    QLabel* laJob = nullptr;
    QLabel* laUser = nullptr;
    QLabel* laStartDate = nullptr;
    QLabel* laBroken = nullptr;
    QLabel* laJobFailure = nullptr;
    ui::DataSetLineEdit* dbeJob = nullptr;
    ui::DataSetLineEdit* dbeUser = nullptr;
    ui::DataSetLineEdit* dbeStart = nullptr;
    ui::DataSetLineEdit* dbeBroken = nullptr;
    ui::DataSetLineEdit* dbeWhat = nullptr;
    QPushButton* btStart = nullptr;
    QPushButton* btStop = nullptr;
    QPushButton* btJobRefresh = nullptr;
    QPushButton* btStopJob = nullptr;
    QTimer* tiRefreshJobs = nullptr;

    dbaccess::DataSet quJobs;
    dbaccess::Query quGrant;
    dbaccess::Query quStart;
    dbaccess::Query quStop;
    dbaccess::Query quStopJob;
    dbaccess::Query quLogJob;
    dbaccess::Query quDyn;

    // --- State --------------------------------------------------------------------------------
    bool FbRefreshingJobs = false;
    bool p_jobFailure = false;
    // Texts (setCaptions). The grant text takes the user when it is shown: the window outlives reconnects.
    QString nizStartGrant, nizStartError, nizStopError, nizKillUser, nizKillJobYes, nizKillJobNo;

    // The confirmation dialog; tests answer it in its place.
    std::function<TConfirmOutput(bool)> getConfirmation = &TdlgConfirm::GetConfirmation;

    // --- Handlers -----------------------------------------------------------------------------
    void btStartClick();
    void btStopClick();
    void btStopJobClick();
    virtual void btJobRefreshClick();
    void tiRefreshJobsTimer();
    void FormActivate() override;
    // Kills the server's job and logs it.
    virtual void KillServerJob(const QString& actorName, const QString& reason);
    // Re-reads the job row (nothing while a re-read is under way).
    void ReloadJobRow();

    const ServerJobStatements& statements() const { return statements_; }
    // A field of the job row as text; empty without a job.
    QString jobRowField(const QString& name) const;

protected:
    ServerJobWindow(workspace::Workspace& main, ServerJobStatements statements, QWidget* parent);

    // The area below the job row, for the window's own part.
    QVBoxLayout* body() const { return body_; }
    // The caption's first word, "LOCK " or "AUDIT ".
    virtual QString captionPrefix() const = 0;
    // Whether a cancelled "Stop job" dialog still re-reads the row.
    virtual bool reReadAfterCancelledKill() const = 0;

    // The scheduler windows' kill: quStopJob stops and disables a running job; a job that is not
    // running is left alone and still reported as stopped.
    void killSchedulerJob(const QString& actorName, const QString& reason);
    // Inserts the JOB_START_LOG row of an act and commits; an error shows its own text.
    void logJobAction(const QString& action, const QString& actorName, const QString& reason);
    TConfirmOutput confirm(bool neededReason);

    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildJobRow();
    void attachJobRow(bool attach);
    void startConfirmed();
    void killWith(dbaccess::Query& kill, const QString& actorName, const QString& reason);

    ServerJobStatements statements_;
    ui::DataSetModel* jobsModel_ = nullptr;   // the job row's edits follow quJobs through it
    QVBoxLayout* body_ = nullptr;
};

} // namespace maintenance
