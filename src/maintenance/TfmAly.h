// The analysis panel: the jobs whose text names ORVI_ANALYZE; its Start starts the application's
// audit server job, as its captions say.
#pragma once

#include "access/Query.h"
#include "maintenance/JobPanel.h"

class QLabel;
class QPushButton;

namespace maintenance {

class TfmAly : public JobPanel {
    Q_OBJECT

public:
    explicit TfmAly(workspace::Workspace& main, QWidget* parent = nullptr);

    QLabel *laJob = nullptr, *laUser = nullptr, *laBroken = nullptr;
    ui::DataSetLineEdit* DBEdit1 = nullptr;
    ui::DataSetLineEdit* DBEdit2 = nullptr;
    ui::DataSetLineEdit* DBEdit3 = nullptr;
    QPushButton* btStart = nullptr;
    QPushButton* btJobRefresh = nullptr;
    QPushButton* btStopJob = nullptr;

    dbaccess::Query quStart;

    QString nizStartGrant, nizStartError, nizKillMess, nizKillUser, nizKillJobYes, nizKillJobNo;

    void FormCreate();
    void setCaptions();
    void refreshJob() { reloadJobs(); }
    void btStartClick();
    void btStopJobClick();
    void btJobRefreshClick() { refreshJob(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace maintenance
