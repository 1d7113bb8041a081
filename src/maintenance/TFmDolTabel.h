// The table-size panel: the daily job that counts the rows of the watched tables, its settings,
// and how the counts grew over a period.
#pragma once

#include "access/DataSet.h"
#include "access/Query.h"
#include "maintenance/JobPanel.h"
#include "maintenance/TableSizeOverview.h"

// Forward declarations are enough because the members below are pointers only.
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace ui {
class DataSetComboBox;
class DataSetModel;
class DataSetNavigator;
class DataSetTextEdit;
}

namespace maintenance {

// Every widget pointer starts null, so a member must not be used before it has been assigned.
class TFmDolTabel : public JobPanel {
    Q_OBJECT

public:
    explicit TFmDolTabel(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TFmDolTabel() override;

    // The tab widget that holds the two pages below.
    QTabWidget* pcDT = nullptr;
    QWidget* tsNastavitve = nullptr;
    QWidget* tsPregledi = nullptr;
    QLabel *laJob = nullptr, *laUser = nullptr, *laBroken = nullptr, *laStartDate = nullptr, *laNextDate = nullptr;
    QLabel *laSetup = nullptr, *laOwners = nullptr, *laDay = nullptr, *laFrom = nullptr, *laTo = nullptr, *laRecords = nullptr;
    QLabel* laOverview = nullptr;
    QLabel* laPredefined = nullptr;
    ui::DataSetLineEdit* DBEdit1 = nullptr;
    ui::DataSetLineEdit* DBEdit2 = nullptr;
    QPushButton* btStart = nullptr;
    QPushButton* btStop = nullptr;
    QPushButton* btJobRefresh = nullptr;
    ui::DataSetLineEdit* DBEdit3 = nullptr;
    ui::DataSetComboBox* DBComboBox1 = nullptr;
    ui::DataSetLineEdit* DBEdit5 = nullptr;
    ui::DataSetLineEdit* DBEdit6 = nullptr;
    ui::DataSetLineEdit* DBEdit4 = nullptr;
    ui::DataSetTextEdit* DBMemo1 = nullptr;
    ui::DataSetNavigator* onParam = nullptr;
    QTableWidget* sgRez = nullptr;
    QLineEdit* edDatumOD = nullptr;
    QLineEdit* edDatumDo = nullptr;
    QLineEdit* edTabela = nullptr;
    QLineEdit* edZapisov = nullptr;
    QPushButton* btOsvezi = nullptr;
    QPushButton* btExit = nullptr;

    // The data set behind paramModel_ and the navigator onParam.
    dbaccess::DataSet quParam;
    // These three queries, together with quParam, are held by value, so they live as long as the
    // panel.
    dbaccess::Query quStart;
    dbaccess::Query quStevec;
    dbaccess::Query quVrednosti;

    // Starts false.
    bool p_jobIsRunning = false;
    int iTrenutnaVrsta = 0;
    QString nizStartGrant, nizStartError, nizKillMess, nizKillUser, nizStartJobYN;

    void FormCreate();
    void setCaptions();
    void refreshJob();
    void btStartClick();
    void btStopClick();
    // Both the Refresh button and the navigator click do nothing but call refreshJob.
    void btJobRefreshClick() { refreshJob(); }
    void onParamClick() { refreshJob(); }
    void btOsveziClick();
    void btExitClick();

private:
    // Takes rows of the same shape that TableSizeOverview::finish returns, five cells each.
    void showRows(const QList<QStringList>& rows);

    ui::DataSetModel* paramModel_ = nullptr;
};

} // namespace maintenance
