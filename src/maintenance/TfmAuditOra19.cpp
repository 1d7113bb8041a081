// The scheduler variant only swaps statements and the kill.
#include "maintenance/TfmAuditOra19.h"

#include "maintenance/AuditQueries.h"

#include <QLabel>

namespace maintenance {

// The base is given the scheduler job-row statements (jobRow(true)). The state label is renamed,
// and FormCreate runs only once those statements are in place.
TfmAuditOra19::TfmAuditOra19(workspace::Workspace& main, QWidget* parent) : TfmAudit(main, auditqueries::jobRow(true), parent) {
    setObjectName(QStringLiteral("FfmAuditOra19"));
    laBroken->setText(QStringLiteral("State :"));
    FormCreate();
}

QString TfmAuditOra19::quJobsJOB_NAME() const {
    return jobRowField(QStringLiteral("JOB_NAME"));
}

void TfmAuditOra19::KillServerJob(const QString& actorName, const QString& reason) { killSchedulerJob(actorName, reason); }

} // namespace maintenance
