// The scheduler variant only swaps statements and the kill.
#include "maintenance/TfmLockOra19.h"

#include "maintenance/LockQueries.h"

#include <QLabel>

namespace maintenance {

// Hands the base lock window the job-row statement from lockqueries::jobRow(true) before the
// window's own setup runs.
TfmLockOra19::TfmLockOra19(workspace::Workspace& main, QWidget* parent) : TfmLock(main, lockqueries::jobRow(true), parent) {
    setObjectName(QStringLiteral("FfmLockOra19"));
    laBroken->setText(QStringLiteral("State:"));
    FormCreate();
}

// Read from the row the window already shows, not from a query of its own.
QString TfmLockOra19::quJobsJOB_NAME() const {
    return jobRowField(QStringLiteral("JOB_NAME"));
}

// Replaces the base kill with killSchedulerJob, passing the same actor name and reason.
void TfmLockOra19::KillServerJob(const QString& actorName, const QString& reason) { killSchedulerJob(actorName, reason); }

} // namespace maintenance
