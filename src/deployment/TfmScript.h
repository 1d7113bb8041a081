// The script window: opens a script file, loads it into ORVI_UTIL.ORVI_EXS and runs its rows with their statuses and errors.
#pragma once

#include "access/DataSet.h"
#include "access/Query.h"
#include "deployment/ScriptExecutor.h"
#include "deployment/ScriptLoader.h"
#include "deployment/ScriptRun.h"
#include "deployment/ScriptRow.h"
#include "deployment/ScriptStatistics.h"
#include "deployment/ScriptStore.h"
#include "deployment/ScriptWindowReads.h"
#include "platform/DialogTypes.h"
#include "platform/TextEncoding.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace ui {
class SessionQueue;
}

namespace workspace {
class Workspace;
}

namespace ui {
class CodeEditor;
class CodeEditorToolBar;
class TThemedDBGrid;
}

namespace deployment {

// Non-modal from the menu; modal, with p_auto set, when the unattended run drives it. The
// window frees itself when closed. The window's database work goes through its session queue:
// its opening reads, and each run, on a worker with the session reserved in the window's name.
// Execute All runs every row on one worker (ScriptRun) while the window shows its progress now
// and then; Execute Current runs its statement the same way. While a run is under way every command that
// starts, changes or filters a run is disabled, only Stop stays enabled, and every way of closing
// the window (its close button, Esc, Exit, the main window closing) is refused until the run ends.
// Every write of the window (a status, an edited statement, a reset, a delete) is committed at once.
class TfmScript : public QDialog {
    Q_OBJECT
    // Read by the main window's close query without knowing this class.
    Q_PROPERTY(bool threadNadaljuj READ workerIdle)

public:
    explicit TfmScript(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmScript() override;

    // --- Automatic mode and worker hand-over (public, as the unattended run and the main window read them)
    bool p_auto = false;
    bool threadNadaljuj = true;   // false while a statement of this window runs
    bool workerIdle() const { return threadNadaljuj && runKind_ == RunKind::None; }
    bool isRunning() const { return runKind_ != RunKind::None; }
    // No database work of the window is queued or under way (its opening reads included).
    bool sessionWorkIdle() const;
    // The least time between two showings of a run's progress.
    static constexpr int kProgressMs = 100;

    // --- Components ---------------------------------------------------------------------------
    QToolButton* tbOpenF = nullptr;
    QToolButton* tbRun = nullptr;
    QToolButton* tbSearch = nullptr;
    QToolButton* tbStat = nullptr;
    QToolButton* tbLargeRB = nullptr;
    QToolButton* ToolButton2 = nullptr;   // "Errors": a new errors window
    QToolButton* tbDeleteMore = nullptr;
    QToolButton* tbExit = nullptr;
    QLabel* laVerzija = nullptr;
    QLabel* laSession = nullptr;   // whom the window's queued work waits for
    QWidget* paGlava = nullptr;
    QComboBox* cbAllScripts = nullptr;
    QMenu* pmScripts = nullptr;   // the script list's pop-up menu: "Delete"
    QComboBox* cbStat = nullptr;
    QLineEdit* edFilter = nullptr;
    QLineEdit* edNapaka = nullptr;
    QPushButton* spFltScript = nullptr;
    QPushButton* btRefresh = nullptr;   // hidden; Enter in the header refreshes the statement list
    // Captions the language routine sets.
    QLabel* laSkripta = nullptr;
    QLabel* laFilter = nullptr;
    QLabel* laFltErr = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* laLastVersion = nullptr;
    QLabel* LabelType = nullptr;
    QLabel* laCurrentTitle = nullptr;
    QLabel* laStevecTitle = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* laError = nullptr;
    QLabel* laSkriptName = nullptr;
    QStackedWidget* pcExec = nullptr;
    QWidget* tabEmpty = nullptr;
    QWidget* tabOpenFile = nullptr;
    QWidget* tabExec = nullptr;
    QWidget* TabDeleteMore = nullptr;
    QWidget* TabSearch = nullptr;
    QWidget* tabStat = nullptr;

    QLineEdit* edSkripta = nullptr;
    QLineEdit* edDir = nullptr;
    QPushButton* btOpenFile = nullptr;
    QPushButton* btScriptPut = nullptr;
    QPushButton* btSaveScript = nullptr;
    QLabel* laLargeRBStat = nullptr;
    ui::CodeEditorToolBar* tbVse = nullptr;
    ui::CodeEditor* meVse = nullptr;   // the script text as the file holds it
    platform::FileDialogRequest odOpenScript;

    ui::TThemedDBGrid* dbgSkripte = nullptr;   // the statement list over quSkripte
    QPushButton* spExecOne = nullptr;
    QPushButton* spExecAllScript = nullptr;
    QCheckBox* cbStopOnError = nullptr;
    QCheckBox* cbThread = nullptr;
    QCheckBox* cbMess = nullptr;
    QPushButton* btStop = nullptr;
    QPushButton* btCommit = nullptr;
    QPushButton* btRollback = nullptr;
    QPushButton* sbNeizvedeno = nullptr;
    QPushButton* spDelete = nullptr;
    QPushButton* spDeleteAll = nullptr;
    QComboBox* cbShowType = nullptr;
    QWidget* paStat = nullptr;
    QLabel* laCurrent = nullptr;
    QLabel* laStevec = nullptr;
    QLabel* laSkriptNumber = nullptr;
    QLabel* laErrors = nullptr;
    ui::CodeEditor* meLong = nullptr;   // the current row's statement; the text Execute Current runs
    QPlainTextEdit* meTekocaSkripta = nullptr;
    QPlainTextEdit* dbmError = nullptr;
    QTimer* tiClose = nullptr;

    // Multi-delete page.
    QListWidget* lbSkripte = nullptr;
    QPushButton* btDelete = nullptr;
    // Search page.
    ui::TThemedDBGrid* dbgSearch = nullptr;   // over quFind
    QPlainTextEdit* meFindCont = nullptr;     // the found row's SCRIPT_CONT
    QPlainTextEdit* meFindErr = nullptr;      // and its SCRIPT_ERR
    QLineEdit* edFindScript = nullptr;
    QLineEdit* edFindFlt = nullptr;
    QLineEdit* edFindErr = nullptr;
    QComboBox* cbFIndStat = nullptr;
    QPushButton* btFind = nullptr;
    // Statistics page.
    QTableWidget* sgStat = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* edStatScript = nullptr;
    QCheckBox* cbN = nullptr;
    QCheckBox* cbE = nullptr;
    QCheckBox* cbD = nullptr;
    QPushButton* btStatRefresh = nullptr;
    QPushButton* btShowScript = nullptr;

    // --- Statements on the main session -------------------------------------------------------
    ScriptLoader loader;       // quInsEXS, quDyn of the conditions, quCount
    ScriptExecutor executor;   // quDyn of the statements, quAllFK, quGetLong
    dbaccess::DataSet quSkripte;
    dbaccess::DataSet quFind;
    ScriptStore store;   // the reset (quDyn) and the deletes (quSql)

    // --- State --------------------------------------------------------------------------------
    QString currFile;
    bool p_scriptDateOwner = false;
    bool p_owner = false;
    bool brezVprasanja = false;          // the permanent delete asks nothing (the Delete key)
    QString p_zadVnosFilterSkripta;      // the text last typed into the script list
    // The statement as its row holds it, with its own line ends: what meLong showed when entered,
    // and what leaving the memo compares its text with.
    QString tekocaScr;
    bool p_napaka = false;
    bool konec = false;
    bool threadsqlNapaka = false;
    QString threadSQLErr;
    QString zadnjaSkripta;

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizErrorAdd, nizActScript, nizSkrPrazna, nizRec, nizNoFile;
    QString nizUspesno, nizNeuspesno, nizEnaUspesno, nizEnaNeUspesno, nizDoesntExist, nizAll;
    QString nizNoRead;   // the automatic run cannot read its script file
    QString nizdelPerm, nizChange, nizNi, nizDelete;
    QString nizNoStatements;   // Execute All found no row to run
    QString nizNoEndLine;      // "%1" is the line where the statement without its "/" begins
    QString nizLastVerNotSaved;
    static constexpr const char* nizNotSelected = "NI IZBRANEGA";

    // The most of a statement that boxes and the progress pane show.
    static QString preview(const QString& statement) { return ScriptRunResult::preview(statement); }

    // --- Events and handlers ------------------------------------------------------------------
    void FormCreate();
    void FormActivate();
    bool FormCloseQuery();
    void setCaptions();

    // Loader.
    bool openScriptFile();   // true when the text came from a file
    void btOpenFileClick();
    void btSaveScriptClick();
    void meVseChange();
    void edSkriptaExit();
    void edDirChange();
    void tbOpenFClick();
    // Counts and loads on the worker; `then` learns whether the script went into the table (a
    // script with rows, or a failed load, stores nothing).
    void btScriptPutClick(std::function<void(bool)> then = {});
    // What the window does and says once the count and the load are back.
    bool scriptPut(qint64 stored, const LoadResult& result);
    LoadOptions loadOptions() const;
    // The stored scripts into the script list, read on the worker; `then` runs once they are in.
    void fillScriptList(std::function<void()> then = {});
    void showScriptNames(const QStringList& names);

    // List.
    void tbRunClick();
    // Opens the list on the worker; `then` runs once its rows are shown.
    void btRefreshClick(std::function<void()> then = {});
    void cbAllScriptsClick();
    void cbAllScriptsChange(const QString& typed);
    void cbAllScriptsKeyDown();   // the Delete key: the chosen script goes at once
    void pmDeleteClick();         // the pop-up "Delete" only names the chosen script
    // Reads on the worker the stored scripts that pass the header's filters.
    void spFltScriptClick();
    void showFilteredScripts(const QStringList& names, const QString& typed);
    void cbShowTypeChange();      // shared by the three status combos
    void napolniSkriptoIzTabele();
    // The statement memo left: a changed text goes into its row on the worker (also before a run).
    void meLongExit();
    // The current row between "D" and "N" (spDelete, a double click on the list).
    void spDeleteClick();
    void btRollbackClick();
    void sbNeizvedenoClick();
    void spDeleteAllClick();

    // Pages.
    void tbSearchClick();
    void btFindClick();
    void dbgSearchDblClick();
    void tbStatClick();
    void btStatRefreshClick();
    void showStatistics(const std::vector<StatRow>& rows);
    void btShowScriptClick();
    void tbDeleteMoreClick();
    void btDeleteClick();
    void ToolButton2Click();
    int currentRow() const;   // -1 without a current row
    void setCurrentRow(int row);
    // The listed rows of quSkripte, in counter order, as far as fetched.
    int rowCount() const;
    ScriptRow rowAt(int row) const;

    // Executor. ExecScript starts the current row; its outcome arrives in rowExecuted.
    void ExecScript();
    void spExecAllScriptClick();
    void spExecOneClick();
    // The first press asks the run to stop after the current statement; a further press while
    // that statement still runs breaks it, and it is recorded as failed with ORA-01013.
    void btStopClick();
    void btCommitClick();
    void enDisButtons(bool enabled);
    void showMessagePoSQL(const QString& text);
    void tiCloseTimer();

signals:
    // A run (Execute All or Execute Current) has ended, however it ended.
    void runEnded();

public:

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;   // Esc: the same rule as closing

private:
    void buildTop();
    void buildFilePage();
    void buildExecPage();
    void buildDeletePage();
    void buildSearchPage();
    void buildStatPage();
    void showPage(QWidget* page, bool withHeader);
    QString selectedScript() const;   // the list entry the script list's text names; empty when none
    // The listed rows, or the whole script when the list is unfiltered "ALL" (or the Delete key asks).
    void deleteListedRows();
    void deleteWholeScript();
    // Queues the write of a changed statement memo into its row; a failed write leaves the memo
    // with the edit, to be written when it is left again. Nothing while a run is under way.
    void writeBackStatement();
    // The statement's text read on the worker when the list holds too much of it to trust.
    void readLongText(const ScriptRow& row);
    // Work on the statement list on the worker: the grid lets go of the list until every such
    // piece has ended, and takes it back then (unless Execute All owns it meanwhile).
    void postListWork(std::function<void()> work, std::function<void()> done,
                      std::function<void(const dbaccess::OracleError&)> failed);
    // Opens the list on the worker, then runs `onWorker` there, then `then` on the window thread.
    void refreshList(std::function<void(dbaccess::DataSet&)> onWorker, std::function<void()> then);
    // A user's click that needs the session: asks whether to wait when another window holds it.
    bool admitClick();
    // Connects `signal` of `sender` to `handler`, behind the question of admitClick.
    template <class Sender, class Signal, class Handler>
    void connectClick(Sender* sender, Signal signal, Handler handler);
    void toggleCurrentRow();
    // The status combo's first character, as the list binds it.
    QString listedStatus() const;
    QString ownerFilter() const;   // the connected user where lists are owner-restricted, else empty
    void listLayout();
    void progressLayout();
    void showError(const QString& text);
    // The program message dialog's Yes/No question; true for Yes.
    bool askYesNo(const QString& question);
    void setupExecutor();
    void forgetShownRow();   // the next row shown reads its text from the table again
    // Tells the user why the window stays open while a run is under way.
    void refuseCloseDuringRun();

    // The run's steps.
    enum class RunKind { None, All, One };
    void setRunning(RunKind kind);
    ScriptRunSettings runSettings() const;
    void rowExecuted(const CurrentRowResult& result);
    void showProgress();
    // Execute All's run has ended (`failedOutside`: it failed outside its own handling).
    void runAllEnded(const ScriptRunResult* failedOutside = nullptr);
    void endRunAll(const ScriptRunResult& result);
    void stopRunOnError(const ScriptRunResult& result);
    // The opening reads have come back.
    void openingRead(const ScriptWindowReads::Opening& opening);
    // The automatic mode's step at the first activation, once the script's statuses are read.
    void automaticStep(const ScriptStatuses& stored);
    // True, and said, when other windows hold uncommitted work on the main session, which this
    // window's commits would settle.
    bool otherWindowsWorkOpen();
    void autoRunEnded();
    // The automatic run failed before or instead of running: the shared failure flag, and the
    // window stays open for the user (closes where nobody can see it).
    void automaticFailure(const QString& message);

    workspace::Workspace& main_;
    // The file behind currFile: currFile itself when chosen in the dialog, else currFile + ".sql".
    bool currFileChosen_ = false;
    QString scriptFilePath() const;
    RunKind runKind_ = RunKind::None;
    bool autoStepDone_ = false;   // the automatic step runs at the first activation only
    ui::SessionQueue* queue_ = nullptr;
    // Execute Current's row, by its list position.
    int runRow_ = -1;
    // Execute All's run, and the progress last shown of it.
    std::unique_ptr<ScriptRun> run_;
    QTimer* progressTimer_ = nullptr;
    quint64 shownStep_ = 0;
    // The list's variables as the last refresh bound them; Execute All keeps all but the status.
    bool listOpen_ = false;
    QString listScript_;
    QString listNapaka_ = QStringLiteral("A");
    QString listFilter_ = QStringLiteral("A");
    int shownRow_ = -1;    // the list position of the row meLong shows
    bool stopped_ = false; // Stop ended the run of all rows
    int listWork_ = 0;     // pieces of list work queued or under way
    void listShown();
};

template <class Sender, class Signal, class Handler>
void TfmScript::connectClick(Sender* sender, Signal signal, Handler handler) {
    connect(sender, signal, this, [this, handler] {
        if (admitClick())
            handler();
    });
}

} // namespace deployment
