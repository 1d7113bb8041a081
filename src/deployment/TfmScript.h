// The script window: opens a script file, loads it into ORVI_UTIL.ORVI_EXS and runs its rows with their statuses and errors.
#pragma once

#include "access/DataSet.h"
#include "access/Query.h"
#include "deployment/ScriptExecutor.h"
#include "deployment/ScriptLoader.h"
#include "deployment/ScriptRow.h"
#include "platform/DialogTypes.h"
#include "platform/TextEncoding.h"
#include "ui/StatementRunner.h"

#include <QDialog>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QWidget;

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
// window frees itself when closed. A run (Execute All or Execute Current) is a small state
// machine driven by the statement runner: each statement runs on a worker thread, and the window
// stays responsive between and during statements. While a run is under way every command that
// starts, changes or filters a run is disabled, only Stop stays enabled, and every way of closing
// the window (its close button, Esc, Exit, the main window closing) is refused until the run ends.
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

    // --- Components ---------------------------------------------------------------------------
    QToolButton* tbOpenF = nullptr;
    QToolButton* tbRun = nullptr;
    QToolButton* tbLargeRB = nullptr;
    QToolButton* tbExit = nullptr;
    QLabel* laVerzija = nullptr;
    QWidget* paGlava = nullptr;
    QComboBox* cbAllScripts = nullptr;
    QLineEdit* edFilter = nullptr;
    QLineEdit* edNapaka = nullptr;
    QPushButton* btRefresh = nullptr;
    // Captions the language routine sets.
    QLabel* laSkripta = nullptr;
    QLabel* laFilter = nullptr;
    QLabel* laFltErr = nullptr;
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

    // --- Statements on the main session -------------------------------------------------------
    ScriptLoader loader;       // quInsEXS, quDyn of the conditions, quCount
    ScriptExecutor executor;   // quDyn of the statements, quAllFK, quGetLong
    dbaccess::DataSet quSkripte;
    dbaccess::DataSet quStevecUkazov;
    dbaccess::DataSet quLargerb;

    // --- State --------------------------------------------------------------------------------
    QString currFile;
    bool p_scriptDateOwner = false;
    bool p_owner = false;
    bool p_napaka = false;
    bool konec = false;
    bool threadsqlNapaka = false;
    QString threadSQLErr;
    QString zadnjaSkripta;

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizErrorAdd, nizActScript, nizSkrPrazna, nizRec, nizNoFile;
    QString nizUspesno, nizNeuspesno, nizEnaUspesno, nizEnaNeUspesno, nizDoesntExist, nizAll;
    QString nizNoRead;   // the automatic run cannot read its script file

    // The most of a statement that boxes and the progress pane show; the whole text stays in the
    // table and in the statement memo.
    static constexpr qsizetype kPreviewLength = 4000;
    static QString preview(const QString& statement);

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
    // True when the script went into the table; a script with rows, or a failed load, stores nothing.
    bool btScriptPutClick();
    bool shraniVTabelo();
    void fillScriptList();

    // List.
    void tbRunClick();
    void btRefreshClick();
    void napolniSkriptoIzTabele();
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
    void runExecSQL(const QString& sql);
    // The worker's outcome, back on the user-interface thread.
    void DeloKoncano(quint64 run);
    void showMessagePoSQL(const QString& text);
    void tiCloseTimer();

signals:
    // A run (Execute All or Execute Current) has ended, however it ended.
    void runEnded();

public:

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;   // Esc: the same rule as closing

private:
    void buildTop();
    void buildFilePage();
    void buildExecPage();
    void listLayout();
    void progressLayout();
    void showError(const QString& text);
    void setupExecutor();
    void forgetShownRow();   // the next row shown reads its text from the table again
    // Tells the user why the window stays open while a run is under way.
    void refuseCloseDuringRun();

    // The run's steps.
    enum class RunKind { None, All, One };
    void setRunning(RunKind kind);
    void runNextRow();
    void workerFinished(quint64 run, const std::optional<dbaccess::OracleError>& error);
    void rowExecuted(const RowOutcome& outcome);
    void endRunAll();
    void stopRunOnError();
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
    ui::StatementRunner runner_;
    quint64 workerRun_ = 0;
    // The row under way: its list position, its SQL, whether the worker mode runs it, and the
    // outcome the direct mode's worker hands back.
    int runRow_ = -1;
    QString runSql_;
    bool runOnWorker_ = false;
    RowOutcome directOutcome_;
    // Execute All's progress.
    int runNext_ = 0;
    int runCurrent_ = 0;
    int runErrors_ = 0;
    bool runAllSucceeded_ = true;
    // The list's variables as the last refresh bound them; Execute All keeps all but the status.
    bool listOpen_ = false;
    QString listScript_;
    QString listNapaka_ = QStringLiteral("A");
    QString listFilter_ = QStringLiteral("A");
    QString loadedLong_;   // meLong's text as read, with its own line ends
    void openList(const QString& stat, bool allRows);
};

} // namespace deployment
