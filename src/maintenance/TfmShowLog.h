// The application's login log: single rows or sums per user or station, the check of logged-in
// rows against the database's sessions, and the forced logout of rows whose session is gone.
#pragma once

#include "access/Query.h"
#include "maintenance/LoginLogRows.h"
#include "maintenance/MaintenanceWindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace maintenance {

class TfmShowLog : public MaintenanceWindow {
    Q_OBJECT

public:
    explicit TfmShowLog(workspace::Workspace& main, QWidget* parent = nullptr);

    QLabel* laIpl = nullptr;
    QLineEdit* edIpl = nullptr;
    QLabel* laDatum = nullptr;
    QLineEdit* edDatum = nullptr;
    QLabel* laPostaja = nullptr;
    QLineEdit* edPostaja = nullptr;
    QLabel* laModul = nullptr;
    QLineEdit* edModul = nullptr;
    QLabel* laSort = nullptr;
    QComboBox* cbSort = nullptr;
    QLabel* laDolgo = nullptr;
    QLineEdit* edDolgo = nullptr;
    QCheckBox* cbUser = nullptr;
    QCheckBox* cbPostaja = nullptr;
    QGroupBox* gbStatus = nullptr;
    QRadioButton* rbX = nullptr;
    QRadioButton* rbK = nullptr;
    QRadioButton* rbO = nullptr;
    QRadioButton* rbP = nullptr;
    QRadioButton* rbVsi = nullptr;
    QCheckBox* cbEQ = nullptr;
    QPushButton* btShow = nullptr;
    QPushButton* btCheck = nullptr;
    QPushButton* btClose = nullptr;
    QTableWidget* sgTerminate = nullptr;

    dbaccess::Query quProc;
    dbaccess::Query quJeLogiran;
    dbaccess::Query quLogOut;

    QString nNoConnection;

    void FormCreate();
    void setCaptions();
    void btShowClick();
    void btCheckClick();
    void sgTerminateClick();
    void cbUserClick();
    void cbPostajaClick();
    void edDolgoClick();
    void btCloseClick();

    // The grid's cells, row by row.
    QList<QStringList> gridRows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showGrid(const LoginLogGrid& grid);
};

} // namespace maintenance
