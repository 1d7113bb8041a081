// The lock window for servers above version 18, whose lock server is the scheduler job PLOM.LOCK_JOB.
#pragma once

#include "maintenance/TfmLock.h"

namespace maintenance {

class TfmLockOra19 : public TfmLock {
    Q_OBJECT

public:
    explicit TfmLockOra19(workspace::Workspace& main, QWidget* parent = nullptr);

    // The name of the scheduler job the row shows.
    QString quJobsJOB_NAME() const;

    // Stops the running job and disables it; a job that is not running is left alone.
    void KillServerJob(const QString& actorName, const QString& reason) override;
};

} // namespace maintenance
