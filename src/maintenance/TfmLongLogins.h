// Long-standing sessions: the database sessions logged on before a given date and time.
#pragma once

#include "access/DataSet.h"
#include "maintenance/MaintenanceWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class TThemedDBGrid;
}

namespace maintenance {

// A read-only window whose one data set, quLongLogins, is shown in dbLogini after Refresh has run.
class TfmLongLogins : public MaintenanceWindow {
    Q_OBJECT

public:
    explicit TfmLongLogins(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmLongLogins() override;

    QLabel* laDatum = nullptr;
    QLineEdit* edDatum = nullptr;
    QLineEdit* edUra = nullptr;
    QLineEdit* edMin = nullptr;
    QLabel* laFormat = nullptr;
    QPushButton* btRefresh = nullptr;
    ui::TThemedDBGrid* dbLogini = nullptr;

    // Read-only; its one bind, datum, is set on each refresh.
    dbaccess::DataSet quLongLogins;

    // The wrong-date message, set by FormCreate in the window's language.
    QString nizNepraviDatum;

    void FormCreate();
    void btRefreshClick();
};

} // namespace maintenance
