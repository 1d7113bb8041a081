// The monitoring panel: the job that runs ORVI_UTIL.ORVI_MONITOR every five minutes, its
// tablespace limits, and what it collected: warnings, transactions and long-running queries.
#pragma once

#include "access/DataSet.h"
#include "access/Query.h"
#include "maintenance/JobPanel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ui {
class DataSetMemo;
class DataSetModel;
class DataSetNavigator;
class TThemedDBGrid;
}

namespace maintenance {

class TfmOrviMonitor : public JobPanel {
    Q_OBJECT

public:
    explicit TfmOrviMonitor(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmOrviMonitor() override;

    QTabWidget* pcDT = nullptr;
    QWidget* TabGlavni = nullptr;
    QWidget* tabWarnings = nullptr;
    QWidget* TabPTrans = nullptr;
    QWidget* TabPQU = nullptr;
    ui::DataSetLineEdit* DBEdit6 = nullptr;
    ui::DataSetLineEdit* DBEdit1 = nullptr;
    ui::DataSetLineEdit* DBEdit2 = nullptr;
    QPushButton* btStart = nullptr;
    QPushButton* btStop = nullptr;
    QPushButton* btJobRefresh = nullptr;
    ui::DataSetLineEdit* DBEdit3 = nullptr;
    ui::DataSetLineEdit* DBEdit4 = nullptr;
    ui::DataSetLineEdit* DBEdit5 = nullptr;
    ui::DataSetNavigator* onParam = nullptr;
    ui::TThemedDBGrid* DBGrid3 = nullptr;
    QComboBox* cbTip = nullptr;
    QCheckBox* cbBrisani = nullptr;
    QLineEdit* edDatumOD = nullptr;
    QPushButton* btRFWarnings = nullptr;
    ui::TThemedDBGrid* DBGrid1 = nullptr;
    ui::DataSetMemo* DBMemo1 = nullptr;
    QPushButton* btRefreshTrans = nullptr;
    ui::TThemedDBGrid* dbgLongQU = nullptr;
    ui::DataSetMemo* DBMemo2 = nullptr;
    QRadioButton* rbQU = nullptr;
    QRadioButton* rbExecutions = nullptr;
    QRadioButton* rbRowsperexec = nullptr;
    QRadioButton* rbBufferGets = nullptr;
    QRadioButton* rbRowsProcessed = nullptr;
    QLineEdit* edPogoj = nullptr;
    QPushButton* btOsveziDQ = nullptr;
    QPushButton* btKonec = nullptr;

    dbaccess::Query quStart;
    dbaccess::Query quUra;
    dbaccess::DataSet quParam;
    dbaccess::DataSet quWarnings;
    dbaccess::DataSet quPTrans;
    dbaccess::DataSet quPLongQU;

    void FormCreate();
    void FormActivate() override;
    void btJobRefreshClick();
    void btStartClick();
    void btStopClick();
    void btRefreshTransClick();
    void btOsveziDQClick();
    void rbQUClick() { btOsveziDQClick(); }
    void rbExecutionsClick() { btOsveziDQClick(); }
    void rbRowsperexecClick() { btOsveziDQClick(); }
    void rbBufferGetsClick() { btOsveziDQClick(); }
    void rbRowsProcessedClick() { btOsveziDQClick(); }
    void btRFWarningsClick();
    void dbgLongQUDblClick() {}
    void btKonecClick();

private:
    void reopenParam();

    ui::DataSetModel* paramModel_ = nullptr;
};

} // namespace maintenance
