// An owner's disabled (or enabled) triggers, enabled or disabled one at a time or all at once.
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
class DataSetMemo;
class TThemedDBGrid;
}

namespace maintenance {

// Enter enables; Escape closes the window, so that no key disables a trigger unasked.
class TfmDisTrigg : public MaintenanceWindow {
    Q_OBJECT

public:
    explicit TfmDisTrigg(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmDisTrigg() override;

    QLabel* laOwner = nullptr;
    QLineEdit* edOwner = nullptr;
    QRadioButton* rbDisabled = nullptr;
    QRadioButton* rbEnabled = nullptr;
    QCheckBox* cbShowMemo = nullptr;
    QCheckBox* cbAll = nullptr;
    QPushButton* btRefresh = nullptr;
    QPushButton* btEnable = nullptr;
    QPushButton* btDisable = nullptr;
    QPushButton* btEnd = nullptr;
    ui::TThemedDBGrid* dbgTrigg = nullptr;
    ui::DataSetMemo* dbmBody = nullptr;

    dbaccess::DataSet quTrigg;
    dbaccess::Query quDyn;

    QString nizWrongOwner;

    void FormCreate();
    void FormActivate() override;
    void setCaptions();
    void btRefreshClick();
    void btEnableClick();
    void btDisableClick();
    void cbShowMemoClick();
    void btEndClick();
    // Queues the ALTER statements of every listed trigger.
    void alterAllTriggers(const QString& mode);

private:
    void alter(const QString& mode);
    void attachList(bool attach);
};

} // namespace maintenance
