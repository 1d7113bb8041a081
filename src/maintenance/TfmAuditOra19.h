// The audit window for servers above version 18, whose audit server is the scheduler job PLOM.AUDIT_JOB.
#pragma once

#include "maintenance/TfmAudit.h"

namespace maintenance {

class TfmAuditOra19 : public TfmAudit {
    Q_OBJECT

public:
    explicit TfmAuditOra19(workspace::Workspace& main, QWidget* parent = nullptr);

    QString quJobsJOB_NAME() const;
    void KillServerJob(const QString& actorName, const QString& reason) override;
};

} // namespace maintenance
