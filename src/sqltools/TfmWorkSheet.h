// The SQL worksheet: runs the editor's statement on a worker, shows its rows, output, errors, plan and statistics, and keeps a command history.
#pragma once

#include "platform/DialogTypes.h"
#include "sqltools/CommandRing.h"
#include "sqltools/PreparedStatement.h"
#include "sqltools/StatementRun.h"
#include "sqltools/WorkSheetStatements.h"
#include "sqltools/WorkSheetTasks.h"
#include "ui/RunBreak.h"
#include "ui/SessionQueue.h"
#include "ui/StatementRunner.h"
#include "workspace/KeyMacro.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace dbaccess {
class Session;
}

namespace workspace {
class Workspace;
}

namespace ui {
class CodeEditor;
class CommitButtons;
class DataMemo;
class DataSetNavigator;
class TThemedDBGrid;
}

namespace sqltools {

class TSelectThread;
class TSQLThread;
class WorkSheetThread;

// Any number may be open; each is a top-level window that frees itself when closed. It works on
// the main session until its own Connect logs a private session on, then on that one. One
// statement runs at a time, on a worker thread, with the window responsive: a second press of
// Execute breaks it. Closing during a run breaks the run and closes once it has completed.
class TfmWorkSheet : public QWidget {
    Q_OBJECT
    // The connect dialog builds the caption after a private logon from it.
    Q_PROPERTY(QString sCaption MEMBER sCaption)

public:
    explicit TfmWorkSheet(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmWorkSheet() override;

    // The factory of the opener registry's "WorkSheet" entry, which has raised the main window's
    // counter and names the window after it; the worksheet keeps that number.
    static TfmWorkSheet* create(workspace::Workspace& main);

    // --- Public fields ------------------------------------------------------------------------
    QString sCaption;          // the caption without the login suffix
    quint32 WorkStevec = 0;    // the number in the window's name
    QString ORACLEVersion;     // version of the private session
    int ORACLESid = -1;

    // True when this worksheet holds an open transaction on the logon database `ime`.
    bool jeVTransakciji(const QString& ime) const;
    bool isRunning() const { return running_; }
    // No database work of the window other than Execute is queued or under way.
    bool sessionWorkIdle() const;

    // --- Components ---------------------------------------------------------------------------
    QMenuBar* mmWorkSheet = nullptr;
    QMenu* mmFile = nullptr;
    QAction* mmConnect = nullptr;
    QAction* mmDisconnect = nullptr;
    QAction* Open2 = nullptr;
    QAction* Save2 = nullptr;
    QAction* SaveAs1 = nullptr;
    QMenu* mmView = nullptr;
    QAction* SelectGrid1 = nullptr;
    QAction* mmStatisticsView = nullptr;
    QAction* Response1 = nullptr;
    QMenu* mmSetup = nullptr;
    QAction* mmStatistics = nullptr;
    QAction* mmQueryAllRecords = nullptr;
    QAction* mmQueryByExample = nullptr;
    QAction* mmDBMS_Output = nullptr;
    QAction* mmClearOutputON = nullptr;
    QAction* mmEchoON = nullptr;
    QMenu* mmUtilities = nullptr;
    QAction* PrepareSelectStatement1 = nullptr;
    QAction* ExecuteFunction1 = nullptr;
    QAction* mmStringToSql = nullptr;   // the source-string conversion
    QAction* MakeQueryLive1 = nullptr;
    QAction* LargeRBONLINE = nullptr;
    QAction* mmHistory = nullptr;
    QAction* Help1 = nullptr;
    QAction* Exit1 = nullptr;

    QSplitter* spWork = nullptr;
    QWidget* paResp = nullptr;
    QStackedWidget* pcResp = nullptr;
    QWidget* TabRespGrid = nullptr;
    ui::TThemedDBGrid* dbgSelect = nullptr;
    ui::DataMemo* dbmMemo = nullptr;
    QToolButton* spConvertToAscii = nullptr;
    QWidget* TabRespSQL = nullptr;
    QPlainTextEdit* meRespSQL = nullptr;
    QToolButton* spClear = nullptr;
    QWidget* TabRespError = nullptr;
    QPlainTextEdit* meRespError = nullptr;
    QWidget* tabExplain = nullptr;
    QPlainTextEdit* meExplain = nullptr;
    QWidget* tabSesStat = nullptr;
    QLabel* laStatistics = nullptr;
    QLabel* laBlocksTitle = nullptr;
    QLabel* laConsGetsTitle = nullptr;
    QLabel* laPhReadsTitle = nullptr;
    QLabel* laConsChangesTitle = nullptr;
    QLabel* laBlockChangesTitle = nullptr;
    QLabel* laBlocks = nullptr;
    QLabel* laConsGets = nullptr;
    QLabel* laPhReads = nullptr;
    QLabel* laConsChanges = nullptr;
    QLabel* laBlockChanges = nullptr;
    QWidget* tabHist = nullptr;
    ui::TThemedDBGrid* dbgHist = nullptr;
    QToolButton* spRefreshHist = nullptr;
    QToolButton* spUpdateHist = nullptr;
    QToolButton* spDeleteHist = nullptr;
    QLabel* laOwner = nullptr;
    QLineEdit* edOwner = nullptr;
    QWidget* TabHelp = nullptr;
    QPushButton* shHelpHint = nullptr;
    QPushButton* spSelExp = nullptr;
    QPlainTextEdit* meHelp = nullptr;
    // The procedure browser.
    QWidget* tabProcFunc = nullptr;
    QLineEdit* edUser = nullptr;
    QLineEdit* edFilter = nullptr;
    QPushButton* btRefresh = nullptr;
    QPushButton* btInsert = nullptr;
    QTreeWidget* tvSQL = nullptr;
    QTreeWidgetItem* tnProc = nullptr;
    QTreeWidgetItem* tnFunc = nullptr;
    QTreeWidgetItem* tnPck = nullptr;
    QTableWidget* sgParams = nullptr;   // Parameter, Data_Type, In/Out (fixed), Value
    // The select builder.
    QWidget* tabTabela = nullptr;
    QLineEdit* edUserTabela = nullptr;
    QLineEdit* edFilterTabela = nullptr;
    QComboBox* cbTabela = nullptr;
    QCheckBox* cbLive = nullptr;
    QPushButton* btStavek = nullptr;
    QTableWidget* sgColumns = nullptr;

    QWidget* paSQL = nullptr;
    QWidget* paSQLLeft = nullptr;
    QToolButton* spExe = nullptr;
    QToolButton* spBack = nullptr;
    QToolButton* spNext = nullptr;
    QToolButton* spClearMemo = nullptr;
    QToolButton* spExplain = nullptr;
    QToolButton* btLive = nullptr;
    QToolButton* spSaveHist = nullptr;
    ui::CodeEditor* meWork = nullptr;
    QMenu* pmWorkMacros = nullptr;
    QWidget* paRespBottom = nullptr;
    QLabel* laNazivCas = nullptr;
    QLabel* laTime = nullptr;
    QLabel* laSession = nullptr;   // whose statement the window's queued work waits for
    QPushButton* btCommit = nullptr;
    QPushButton* btRollback = nullptr;
    ui::DataSetNavigator* oNavigator = nullptr;
    QTimer* tiCas = nullptr;

    platform::FileDialogRequest dlgOpen;
    platform::FileDialogRequest dlgSave;

    // --- Sessions and statements --------------------------------------------------------------
    dbaccess::Session* currDataBase = nullptr;
    std::unique_ptr<dbaccess::Session> tmpDataBase;
    QString tmpDataBaseName;   // "ORA_TMP" and the counter
    WorkSheetStatements& statements() const { return *statements_; }

    // --- State --------------------------------------------------------------------------------
    bool pTipkaF9 = false;
    bool lSelect = false;
    bool lUpdate = false;
    bool lDelete = false;
    bool lInsert = false;
    bool lError = false;
    QDateTime dtOra;
    QDateTime currdt;
    QString zadnjiEkran;
    IoFigures iFigures;        // before the statement: iBlock, iCGts, iPhRd, iBlChg, iCChg
    IoFigures sFigures;        // after it
    CommandRing ring;          // aSQLUkazi, iSQLUkazi, iSkokSQLUkazi
    QString sUserCaption;
    QString currentFile;
    bool lastKeyIgnore = false;
    workspace::KeyMacro keyMacro;   // lastKey, currNow, lastMacro
    QStringList compileErrorQuery;
    bool firstTimeFunc = true;
    // Whose commands the history shows (edOwner as it was when the page was last read).
    QString historyOwner;

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizErrStat, nizErrHist, nizErrExp, nizErrOn, nizCloseForm, nizComCur;
    QString nizSpExeHint, nizSpExeHintBreak, nizErrStr;

    // --- Execution ----------------------------------------------------------------------------
    void spExeClick();
    void tiCasTimer();
    void showElapsedTime(bool final);
    void showStatementError(quint32 errorL, quint32 errorP, const QString& message);
    void finishExecution(const StatementOutcome& outcome);
    void enableCommitButtons(bool enabled);
    // Whether the session's open transaction counts as this window's (another window's work on
    // the main session does not), and whether this window has work of its own to settle.
    bool ownsSessionWork() const;
    bool hasOwnWork() const;
    void btCommitClick();
    void btRollbackClick();
    // The statement the last Execute ran, as prepared.
    const PreparedStatement& runStatement() const { return runStatement_; }
    // Reattaches the result to the grid after a worker had it.
    void attachResult();
    // Shows a statement's figures: the labels and, with the statistics screen on, its page.
    void showStatistics(const StatementOutcome& outcome);
    void showOutputLines(const QStringList& lines, bool toErrorPane);
    // Appends each line as its own paragraph.
    void appendLines(QPlainTextEdit* pane, QStringList lines);
    void clearPane(QPlainTextEdit* pane);
    // The output pane's clearing that Execute asked for, when the run has not already ended.
    void clearOutputNow();

    // --- History ------------------------------------------------------------------------------
    void spBackClick();
    void spNextClick();
    void spSaveHistClick();
    void loadHistory();
    void mmHistoryClick();
    void spRefreshHistClick();
    void dsHistoryDataChange();
    void spUpdateHistClick();
    void spDeleteHistClick();

    // --- Window -------------------------------------------------------------------------------
    void FormCreate();
    void FormActivate();
    // The close steps: counter, commit question, private session logged off.
    void FormClose();
    void setCaptions();
    void mmConnectClick();
    void mmDisconnectClick();
    void findSessionId();
    void Open2Click();
    void Save2Click();
    void SaveAs1Click();
    void setFileCaption(const QString& path);
    void spClearMemoClick();
    void spClearClick();
    void mmQueryAllRecordsClick();
    void mmQueryByExampleClick();
    void mmStatisticsClick();
    void mmDBMS_OutputClick();
    void mmClearOutputONClick();
    void SelectGrid1Click();
    void mmStatisticsViewClick();
    void Response1Click();
    void Help1Click();
    void shHelpHintClick();
    void spSelExpClick();
    void LargeRBONLINEClick();
    void Exit1Click();
    void pmWorkMacrosClick(QAction* item);
    void insertMacroText(bool newline, const QString& text);

    // Keys: what the window does with a key press or release anywhere in it (key preview); true
    // when the key is swallowed.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
    // A character typed into the editor (macro keys); true when it is swallowed.
    bool meWorkKeyPress(QChar character);
    void meWorkKeyUp(int key, Qt::KeyboardModifiers modifiers);

    // --- Tools --------------------------------------------------------------------------------
    void spExplainClick();
    void btLiveClick();
    void MakeQueryLive1Click();
    void spConvertToAsciiClick();
    void mmStringToSqlClick();
    void dbgSelectTitleClick(int column);
    void dbgSelectDblClick();
    // --- Statement builders -------------------------------------------------------------------
    // The dictionary reads run on a worker; the builders' controls are disabled meanwhile.
    void ExecuteFunction1Click();
    void btRefreshClick();
    void tvSQLClick(QTreeWidgetItem* node);
    void btInsertClick();
    void PrepareSelectStatement1Click();
    void cbTabelaEnter();
    void cbTabelaChange();
    void sgColumnsClick(int row, int column);
    void btStavekClick();
    bool builderBusy() const;

    // The BLOB viewer the last double click opened, while it is open.
    QPointer<class TfmGetPict> getPict;

signals:
    // Execute has completed (or was refused), however it ended.
    void executionFinished();
    // A statement builder's dictionary read has ended, however it ended.
    void builderReadFinished();
    // The window's queued database work (opening reads, history, plan, commit) has all ended.
    void sessionWorkFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class TSelectThread;
    friend class TSQLThread;

    void buildMenu();
    void buildResponsePages();
    void buildHistoryPage();
    void buildHelpPage();
    void buildProcedurePage();
    void buildTablePage();
    void connectBuilderHandlers();
    // Runs `read` on the builders' worker and `show` afterwards on this thread when it succeeded.
    void readForBuilder(std::function<void()> read, std::function<void()> show);
    void setBuilderBusy(bool busy);
    void buildStatisticsPage();
    void buildSqlPanel();
    void connectHandlers();
    void installKeyPreview();
    bool askCommit();   // nizComCur in the program's message dialog; commits on Yes, else rolls back
    void moveStatementsTo(dbaccess::Session& session);
    // Insert, delete, edit and refresh, and with query by example its two buttons.
    void showNavigatorButtons(bool queryByExample);
    void startRun(const PreparedStatement& statement);
    // Starts the worker; `screen` is the page its result goes to ("GRID" or "MEMO").
    void launch(WorkSheetThread* worker, const QString& screen);
    void workerDone(quint64 run);
    bool reopenResult(bool executeQuery);
    void queryCompleted(TSelectThread& worker);
    void statementCompleted(TSQLThread& worker);
    void showHistoryButtons();
    // Places a loaded ring; a failed load is reported.
    void showHistory(const WorkSheetTasks::HistoryLoad& load);

    workspace::Workspace& main_;
    std::unique_ptr<WorkSheetStatements> statements_;
    ui::CommitButtons* commitButtons_ = nullptr;
    // The worker uses the break control until the runner has waited for it: it goes after the runner.
    ui::RunBreak control_;
    ui::StatementRunner runner_;
    QTimer* tiBreak_ = nullptr;        // asks the break again while the run goes on
    // Execute clears the output pane once the run has lasted this long; a run that ends sooner
    // finds the pane as it was, and leaves it so when its text would come out the same.
    static constexpr int kOutputClearDelayMs = 100;
    QTimer* outputClear_ = nullptr;
    bool outputClearPending_ = false;
    // The output pane's text after a completion that began with it cleared (a failed statement
    // has no done lines and its server output goes to the error pane).
    static QString outputText(const QStringList& done, const QStringList& output, bool failed);
    QElapsedTimer elapsed_;
    bool running_ = false;
    quint64 currentRun_ = 0;
    QPointer<WorkSheetThread> worker_;
    PreparedStatement runStatement_;
    bool closeAfterRun_ = false;
    // The logon database of currDataBase, read while no statement of this window runs, so that
    // jeVTransakciji never waits for the session.
    QString logonDatabase_;
    void rememberLogonDatabase();
    bool closed_ = false;
    bool activationPending_ = false;
    // After runner_: destroyed first, so that no builder read outlives the statements.
    ui::StatementRunner builderRunner_;
    std::function<void()> builderShow_;
    QString columnsTable_;   // owner.table whose columns the grid shows
    // Last of all: destroyed first, so that no queued work outlives the statements it uses.
    std::unique_ptr<ui::SessionQueue> sessionWork_;
    // Posts work on the window's session; the failure, when not handled, is shown.
    void postSessionWork(std::function<void()> work, std::function<void()> done,
                         std::function<void(const dbaccess::OracleError&)> failed = {});
};

} // namespace sqltools
