// The lock server's window: its job row, the current locks and alarms, the history of requests
// with print, replay and statistics, and the locking parameters with the job queue's size.
#pragma once

#include "maintenance/ServerJobWindow.h"
#include "maintenance/TdmUsers.h"

#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace ui {
class TThemedDBGrid;
}

namespace maintenance {

struct LockHistoryFilter;
struct LockStatisticsInput;
struct LockTypeValue;

// DBMS_JOB variant; TfmLockOra19 swaps the statements for scheduler jobs.
class TfmLock : public ServerJobWindow {
    Q_OBJECT

public:
    explicit TfmLock(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmLock() override;

    // --- Pages --------------------------------------------------------------------------------
    QTabWidget* pcList = nullptr;
    QWidget* tabList = nullptr;
    QWidget* tabHist = nullptr;
    QWidget* tabParam = nullptr;
    // Results page: meTmp shows the connection counts, the print text, the open-lock replay and
    // the statistics here, and btNazaj leaves it for p_lastTab.
    QWidget* tabMemo = nullptr;

    // Current actions.
    ui::TThemedDBGrid* dbgList = nullptr;
    QLabel* laConn = nullptr;
    // Hidden with edUpor while the alarm choice is active, because the alarm list binds no user.
    QLabel* laUpor = nullptr;
    QLabel* laTip = nullptr;
    QLabel* laContent = nullptr;
    QLineEdit* edConn = nullptr;
    QLineEdit* edUpor = nullptr;
    QLineEdit* edTip = nullptr;
    QLineEdit* edContent = nullptr;
    // Chooses the Prepare statement (quPrepSem or quPrepAlm). Only when p_semaphorNew is set does
    // it also choose whether the grid shows alarms instead of locks.
    QRadioButton* rbSemaphor = nullptr;
    QRadioButton* rbAlarm = nullptr;
    QPushButton* btList = nullptr;
    // Prepare. It is hidden at activation when the quTmp probe succeeds and shown again when the
    // probe fails.
    QPushButton* btRefresh = nullptr;
    QPushButton* btExit = nullptr;
    QPushButton* btCloseConn = nullptr;
    QLabel* laStAlarmov = nullptr;
    // Shows a total. After Prepare the total comes from quStevilo; after List, when p_semaphorNew
    // is set, it comes from quStevSem or quStevAlm.
    QLabel* laVseh = nullptr;
    QPushButton* btCheckResults = nullptr;

    // Action history.
    ui::TThemedDBGrid* dbgLog = nullptr;
    QRadioButton* rbLSemaphor = nullptr;
    QRadioButton* rbLAlarm = nullptr;
    QLabel* laLconn = nullptr;
    QLabel* laLType = nullptr;
    QLabel* laLValue = nullptr;
    QLabel* laLdate = nullptr;
    QLabel* lalTraja = nullptr;
    QLabel* laLUser = nullptr;
    QLineEdit* edLConn = nullptr;
    QLineEdit* edLType = nullptr;
    QLineEdit* edLValue = nullptr;
    QLineEdit* edLDate = nullptr;
    QLineEdit* edLTraja = nullptr;
    QLineEdit* edLUser = nullptr;
    QPushButton* btLRefresh = nullptr;
    QPushButton* spPrint = nullptr;
    // Shows tabS with the lock code boxes or tabA with the alarm code boxes, following rbLSemaphor
    // and rbLAlarm.
    QStackedWidget* pcCB = nullptr;
    QWidget* tabS = nullptr;
    QWidget* tabA = nullptr;
    // The seven lock code boxes reach LockHistoryFilter::semaphorCodes by position, cbLock first
    // and cbEnd last. Reordering them in historyFilter changes which code each flag stands for.
    QCheckBox* cbLock = nullptr;
    QCheckBox* cbUnlock = nullptr;
    QCheckBox* cbUnlockI = nullptr;
    QCheckBox* cbUnlockAll = nullptr;
    QCheckBox* cbCheck = nullptr;
    QCheckBox* cbShow = nullptr;
    QCheckBox* cbEnd = nullptr;
    // The six alarm code boxes go to alarmCodes by position in the same way, cbAInterest first and
    // cbANotify last.
    QCheckBox* cbAInterest = nullptr;
    QCheckBox* cbADelete = nullptr;
    QCheckBox* cbAEnable = nullptr;
    QCheckBox* cbADisable = nullptr;
    QCheckBox* cbAShow = nullptr;
    QCheckBox* cbANotify = nullptr;
    QLabel* laDeleteLog = nullptr;
    // Bound as datum by the history delete; any failure of that delete is reported as
    // nizWrongDate.
    QLineEdit* edDateDelete = nullptr;
    QPushButton* btLogDelete = nullptr;
    QPushButton* btTruncateTable = nullptr;
    QPushButton* btListOpen = nullptr;
    // Statistics inputs are the date (set to today at activation), the from and to hour and
    // minute, and the count edNr. They reach LockStatistics::bind as text, and rbVecje sets
    // atLeast.
    QLineEdit* edDatum = nullptr;
    QLineEdit* edOdUra = nullptr;
    QLineEdit* edOdMin = nullptr;
    QLineEdit* edDoUra = nullptr;
    QLineEdit* edDoMin = nullptr;
    QLineEdit* edNr = nullptr;
    QRadioButton* rbVecje = nullptr;
    QRadioButton* rbManjse = nullptr;
    QCheckBox* cbSemaphor = nullptr;
    QCheckBox* cbAlarm = nullptr;
    QPushButton* btDetStat = nullptr;

    // Locking parameters.
    QComboBox* cbLockEnabled = nullptr;
    QComboBox* cbAlarmEnabled = nullptr;
    QLineEdit* edDurationTime = nullptr;
    QLineEdit* edCleaningPeriod = nullptr;
    QLineEdit* edPreserveLocks = nullptr;
    QLabel* laLockingMode = nullptr;
    QComboBox* cbLockingMode = nullptr;
    QPushButton* btSaveParam = nullptr;
    ui::TThemedDBGrid* ThemedDBGrid1 = nullptr;
    QLineEdit* edJob = nullptr;
    QPushButton* btChangeJob = nullptr;

    // Results.
    QPlainTextEdit* meTmp = nullptr;
    QPushButton* btNazaj = nullptr;

    // --- Data sets and statements -------------------------------------------------------------
    dbaccess::Query quTmp;
    dbaccess::Query quPrepSem;
    dbaccess::Query quPrepAlm;
    dbaccess::Query quStevilo;
    dbaccess::Query quStevSem;
    dbaccess::Query quStevAlm;
    // Lock list, bound with conn, upor, tip and vred by RefreshSemAlm.
    dbaccess::DataSet quList;
    // Alarm list, used only when p_semaphorNew is set and rbAlarm is checked. Its conn is bound as
    // ALARM followed by the connection number.
    dbaccess::DataSet quOrvi_alm;
    // Its SQL text is replaced on each List click by lockqueries::connStevilo for the current
    // scheme and choice.
    dbaccess::Query quConnStevilo;
    // Takes conn and an out value RETVRED; only the answer OK counts as success.
    dbaccess::Query quCloseConn;
    // History data set. It is detached from dbgLog while a worker step moves through it, and
    // reattached afterwards, on error as well.
    dbaccess::DataSet quLog;
    dbaccess::Query quDeleteLog;
    dbaccess::Query quTruncateTable;
    dbaccess::Query quDetStat;
    dbaccess::Query quLoadParam;
    dbaccess::Query quSaveParam;
    dbaccess::Query quSaveParamSpec;
    dbaccess::DataSet quLocking;
    dbaccess::Query quNrJobs;
    dbaccess::Query quChangeJob;

    // --- State --------------------------------------------------------------------------------
    std::unique_ptr<TdmUsers> FdmUsers;
    // Set by the activation probe. When false, Prepare runs the prepare statements and counts
    // quStevilo, and RefreshSemAlm shows locks even when rbAlarm is checked.
    bool p_semaphorNew = false;
    // Page btNazaj returns to: tabList after printing, tabHist after statistics. While it is null,
    // Back does nothing.
    QWidget* p_lastTab = nullptr;
    QStringList FLockingModeParams;
    QString nizWrongDate, nizPrepare, nizJobFailure, nizWrongJobQueue;

    // --- Handlers -----------------------------------------------------------------------------
    void FormCreate();
    void setCaptions();
    void FormActivate() override;
    void btJobRefreshClick() override;
    void btRefreshClick();
    // Reopens the lock or alarm list on a worker step, using the filter boxes as read on the
    // window's thread.
    void RefreshSemAlm();
    void btListClick();
    void btCloseConnClick();
    void rbSemaphorClick();
    void rbAlarmClick();
    void btCheckResultsClick();
    void btLRefreshClick();
    void rbLSemaphorClick();
    void rbLAlarmClick();
    void dbgLogDblClick();
    void spPrintClick();
    void btListOpenClick();
    void btLogDeleteClick();
    void btTruncateTableClick();
    void btDetStatClick();
    void btNazajClick();
    void pcListChange();
    void quLockingBeforePost();
    void btSaveParamClick();
    void edDurationTimeExit();
    void btChangeJobClick();

    // Routines.
    bool AskConfirm(const QString& text);
    void ShowNotice(const QString& text);
    static LockTypeValue SplitLockMessage(const QString& message);
    // Filled on the worker, read on the window's thread by the step that follows.
    QString ReadLockParam(const QString& name);
    void WriteLockParam(const QString& name, const QString& value);
    void WriteLockParamBySifra(int sifra107, const QString& value);
    void LoadJobQueue();

protected:
    QString captionPrefix() const override { return QStringLiteral("LOCK "); }
    bool reReadAfterCancelledKill() const override { return true; }
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Lets a derived window hand its own ServerJobStatements to the base.
    TfmLock(workspace::Workspace& main, ServerJobStatements statements, QWidget* parent);

private:
    void buildPages();
    void buildListPage();
    void buildHistoryPage();
    void buildParamPage();
    void buildMemoPage();
    // Always detaches the grid and sets the columns of the list in force. It attaches the matching
    // data set only when attach is true.
    void showLockList(bool attach);
    LockHistoryFilter historyFilter() const;
    LockStatisticsInput statisticsInput() const;
    void showResults(const QString& text);
    // Queues the history query; false when the filter does not convert (the user was told).
    bool queueHistoryQuery();
    // The mode grid's keys and values to write, read from its cached rows on the window's thread.
    QList<QPair<int, QString>> modeRowsToWrite();
    void trackLockingPosts();

    bool lockingEdited_ = false;
};

} // namespace maintenance
