// The script worksheet: runs a file of statements separated by "/" lines one at a time on the main session.
#pragma once

#include "access/DataSet.h"
#include "platform/DialogTypes.h"
#include "ui/StatementRunner.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace workspace {
class Workspace;
}

namespace ui {
class CodeEditor;
class CommitButtons;
class SessionQueue;
class DataSetNavigator;
class TThemedDBGrid;
}

namespace sqltools {

// A new window for each opening; it frees itself when closed. Each statement runs on the
// statement runner on the main session, with the editor and the run commands disabled until it
// has completed; a run-all is advanced by those completions. The unattended IZVEDISQL command
// shows it modally with pAuto, pFile and pShraniFile set: one second after its first activation
// it runs the whole file, writes the results file and closes.
class TfmSQLPart : public QDialog {
    Q_OBJECT

public:
    explicit TfmSQLPart(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmSQLPart() override;

    // --- Set before the window is shown (automatic mode) --------------------------------------
    bool pAuto = false;
    QString pFile;         // the statement file, a Windows path
    QString pShraniFile;   // the results file, a Windows path

    // --- State --------------------------------------------------------------------------------
    bool lIzvediVse = false;   // a run-all is under way
    int lLastPoz = -1;         // where the last step of a run-all put the caret
    QString currentFile;       // always empty: Save As always asks

    // A statement or a run-all is under way.
    bool isRunning() const { return running_ || lIzvediVse; }
    // No queued database work (Commit, Rollback) is waiting or running.
    bool sessionWorkIdle() const;
    // The automatic run met a failed statement, an unreadable statement file or an unwritable
    // results file.
    bool autoFailed() const { return autoFailed_; }

    // --- Components ---------------------------------------------------------------------------
    QMenuBar* mmMain = nullptr;
    QMenu* mmFile = nullptr;
    QAction* mmLoad = nullptr;
    QAction* mmSaveAs = nullptr;
    QAction* mmNew = nullptr;
    QAction* mmExecute = nullptr;
    QAction* mmExit = nullptr;
    QStackedWidget* pcPart = nullptr;
    QWidget* tabResult = nullptr;
    ui::TThemedDBGrid* dgResult = nullptr;
    QToolButton* spShraniVText = nullptr;
    QWidget* tabMemo = nullptr;
    QPlainTextEdit* MeResult = nullptr;
    QToolButton* spExe = nullptr;
    QToolButton* spBack = nullptr;
    QToolButton* spNext = nullptr;
    QToolButton* spEdit = nullptr;
    QToolButton* spClearMemo = nullptr;
    QToolButton* spAll = nullptr;
    ui::CodeEditor* mePart = nullptr;
    QPushButton* btCommit = nullptr;
    QPushButton* btRollback = nullptr;
    ui::DataSetNavigator* oNavigator = nullptr;
    QTimer* tiStart = nullptr;
    dbaccess::DataSet quDyn;
    platform::FileDialogRequest dlgOpen;
    platform::FileDialogRequest dlgSave;

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizClear, nizCommit, nizEnd;

    // --- Handlers -----------------------------------------------------------------------------
    void FormCreate();
    void FormActivate();
    void FormClose();
    // A key pressed in the statement memo; true when it is swallowed.
    bool mePartKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void mePartDblClick();
    void spExeClick();
    void mmExecuteClick();
    void spBackClick();
    void spNextClick();
    void spAllClick();
    void spEditClick();
    void spClearMemoClick();
    void mmLoadClick();
    void mmSaveAsClick();
    void mmNewClick();
    void spShraniVTextClick();
    void tiStartTimer();
    void btCommitClick();
    void btRollbackClick();
    void mmExitClick();

    // --- Operations ---------------------------------------------------------------------------
    // Starts the statement at the caret (or the selection); `fromButton` adds the Execute
    // button's steps at its completion.
    void executeCurrentStatement(bool fromButton = false);
    bool moveToStatement(int d);
    void selectStatementAtCaret();
    void setEditMode(bool on);
    void enableCommitButtons(bool enabled);
    void setCaptions();

signals:
    // A statement has completed (or there was nothing to run), however it ended.
    void statementFinished();
    // A run-all has ended.
    void runAllFinished();
    // The automatic run has written its results file (or failed to) and closes the window;
    // `failed` as autoFailed(). A modal window is gone once it has closed: this is how the
    // unattended run learns the outcome.
    void automaticRunEnded(bool failed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildMenu();
    void buildPages();
    void buildButtons();
    void connectHandlers();
    void statementDone(quint64 run, const std::optional<dbaccess::OracleError>& error);
    void afterStatement();
    void runAllStep();
    void endRunAll();
    void setRunning(bool running);
    // The editor and the run commands wait while a statement or a run-all is under way.
    void updateCommands();
    // Interactively the memo shows only the latest result; in automatic mode it collects them.
    void showResultLines(const QStringList& lines);
    void appendResultLines(const QStringList& lines);
    void finishAutomaticRun();
    // One line of the automatic run's failure on the run's report.
    void reportFailure(const QString& text);
    void writeResultsFile();
    static QString localPath(const QString& path);

    workspace::Workspace& main_;
    ui::CommitButtons* commitButtons_ = nullptr;
    // Commit and Rollback wait there for another window's statement on the main session.
    ui::SessionQueue* sessionWork_ = nullptr;
    ui::StatementRunner runner_;
    bool running_ = false;
    bool editorHadFocus_ = false;   // when the run began
    quint64 currentRun_ = 0;
    // What the statement under way is; written by its worker (output_, gridLines_) before the run ends.
    QString statement_;
    bool isSelect_ = false;
    bool fromButton_ = false;
    QStringList output_;
    QStringList gridLines_;   // the automatic run's query as text, made by its worker
    QStringList collected_;   // what the automatic run writes to its results file
    bool autoStarted_ = false;
    bool autoFailed_ = false;
    bool closeAfterRun_ = false;
    bool firstActivation_ = true;
};

} // namespace sqltools
