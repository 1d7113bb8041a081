// The database pipes the application and its server jobs use, and removing one of them.
#pragma once

#include "access/DataSet.h"
#include "access/Query.h"
#include "maintenance/MaintenanceWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class TThemedDBGrid;
}

namespace maintenance {

class TfmPipes : public MaintenanceWindow {
    Q_OBJECT

public:
    explicit TfmPipes(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmPipes() override;

    QLabel* laUser = nullptr;
    QLineEdit* edUser = nullptr;
    QLabel* laPipe = nullptr;
    QLineEdit* edPipe = nullptr;
    QRadioButton* rbUser = nullptr;
    QRadioButton* rbPipe = nullptr;
    QRadioButton* rbSize = nullptr;
    QCheckBox* cbOnlyHanging = nullptr;
    QPushButton* btRefresh = nullptr;
    QPushButton* btDelete = nullptr;
    QPushButton* btKonec = nullptr;
    ui::TThemedDBGrid* dbgPipes = nullptr;

    dbaccess::DataSet quPipes;
    dbaccess::Query quClosePipe;

    QString nizDeletePipe, nizNoRights;

    void FormCreate();
    void setCaptions();
    void btRefreshClick();
    void btDeleteClick();
    void btKonecClick();
};

} // namespace maintenance
