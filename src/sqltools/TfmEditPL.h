// The PL/SQL editor: files with a history, block-wise compilation with an error list, templates, table structures and a compare pane.
#pragma once

#include "access/DataSet.h"
#include "access/Query.h"
#include "platform/DialogTypes.h"
#include "sqltools/EditorFileHistory.h"
#include "ui/SessionQueue.h"
#include "ui/StatementRunner.h"
#include "workspace/KeyMacro.h"
#include "workspace/PlSqlBlockCompiler.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace workspace {
class Workspace;
}

namespace ui {
class CodeEditor;
class CodeEditorToolBar;
class TThemedDBGrid;
}

namespace sqltools {

class TfmRef;
class TfmTableContent;

// Any number may be open; each frees itself when closed. Opened empty from the main window, with
// a file by the project window (naloziFile, AutoCompile, spCompileClick), or with a source text
// and no file by the source browser (setSourceText). A compile runs its blocks one at a time on
// the statement runner; while it runs Compile is disabled and closing the window is refused.
class TfmEditPL : public QWidget {
    Q_OBJECT
    // Read by the main window's close query without knowing this class.
    Q_PROPERTY(bool threadNadaljuj READ threadNadaljuj)

public:
    explicit TfmEditPL(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmEditPL() override;

    // --- For the windows that open an editor ---------------------------------------------------
    bool AutoCompile = false;   // an error-free compile closes the window
    // Loads a file (a Windows path or one of this system); false, after the message, when it is missing.
    bool naloziFile(const QString& path);
    // A text that belongs to no file: closing offers to save it.
    void setSourceText(const QString& text);
    bool isCompiling() const { return compiling_; }
    // No read or write of the tools panel is queued or under way.
    bool toolsIdle() const { return toolWork_->isIdle(); }
    bool threadNadaljuj() const { return !compiling_; }

    // --- Components ---------------------------------------------------------------------------
    QToolButton* spLoad = nullptr;
    QToolButton* spNew = nullptr;
    QToolButton* spSave = nullptr;
    QToolButton* spSaveAs = nullptr;
    ui::CodeEditorToolBar* WPToolBar1 = nullptr;
    QToolButton* spFindEQ = nullptr;
    QToolButton* spCompile = nullptr;
    QLineEdit* edStatus = nullptr;
    QToolButton* spErrors = nullptr;
    QToolButton* spDataBase = nullptr;
    QCheckBox* cbTranslate = nullptr;
    QToolButton* spExit = nullptr;

    ui::CodeEditor* mePLSQL = nullptr;
    QMenu* pmMacros = nullptr;
    QLabel* sbEditLine = nullptr;   // the status bar sbEdit: "Line:" and "File:"
    QLabel* sbEditFile = nullptr;
    QListWidget* lbHistFile = nullptr;
    QMenu* pmHistFile = nullptr;
    QAction* miHistFileDelete = nullptr;

    // Error panel.
    QWidget* paPLSQLError = nullptr;
    QPlainTextEdit* meError = nullptr;
    // Every compile error of the last compile, line/column and text; a click goes to its place.
    QListWidget* lbCompileErrors = nullptr;
    QLabel* laError = nullptr;
    QLabel* laStErr = nullptr;
    QLabel* laAllErr = nullptr;
    QPushButton* btErrCodeNr = nullptr;
    QToolButton* spbNazaj = nullptr;
    QToolButton* spbNaprej = nullptr;
    QToolButton* spDebug = nullptr;
    QPushButton* btCloseErrorScreen = nullptr;

    // Tools panel.
    QSplitter* paSplit = nullptr;   // the editor part at the left, the tools panel at the right
    QWidget* paPLUtil = nullptr;
    QToolButton* spUtilStructure = nullptr;
    QToolButton* spUtilTemplate = nullptr;
    QToolButton* spUtilFile = nullptr;
    QToolButton* spUtilBack = nullptr;
    QStackedWidget* pcUtil = nullptr;
    QWidget* tabUtilTable = nullptr;
    QWidget* tabUtilTemplate = nullptr;
    QWidget* TabUtilFile = nullptr;

    // Structure page.
    QLabel* laUser = nullptr;
    QLabel* laTable = nullptr;
    QComboBox* lcbUsers = nullptr;
    QComboBox* lcbTables = nullptr;
    QToolButton* spInsert = nullptr;
    QTableWidget* sgColumns = nullptr;
    QPushButton* btConstraints = nullptr;
    QPushButton* btRef = nullptr;

    // Template page.
    QLabel* laTEmplate = nullptr;
    QLabel* laOpis = nullptr;
    QLineEdit* edTemplate = nullptr;
    QLineEdit* edDesc = nullptr;
    QPushButton* btFindTpl = nullptr;
    ui::TThemedDBGrid* dbgTemplate = nullptr;
    QPlainTextEdit* meTemplate = nullptr;
    QPushButton* btNew = nullptr;
    QPushButton* btUpdate = nullptr;
    QPushButton* btCopy = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btSaveTemplate = nullptr;

    // File page.
    QToolButton* SpeedButton1 = nullptr;
    ui::CodeEditorToolBar* WPToolBar2 = nullptr;
    ui::CodeEditor* meCompare = nullptr;
    QLabel* wpStatusLine = nullptr;   // the status bar wpStatusBar: its two panels
    QLabel* wpStatusFile = nullptr;

    platform::FileDialogRequest dlgLoad;
    platform::FileDialogRequest dlgSaveAs;
    platform::FileDialogRequest odCompare;

    // --- Data sets and statements on the main session ------------------------------------------
    dbaccess::DataSet quUsers;
    dbaccess::DataSet quTables;
    dbaccess::DataSet quColumns;
    dbaccess::DataSet quTemplate;
    dbaccess::Query quUpdate;

    // --- State --------------------------------------------------------------------------------
    QString CurrentFile;
    QString currFName;
    QStringList currCont;   // the text as last loaded or saved, line by line
    EditorFileHistory history;
    int SirinaLeft = 480;
    int SirinaAll = 620;
    int pozicijaLeft = 0;
    workspace::PlSqlBlockCompiler compiler;
    // The editor's key macros (lastKey, currNow, lastMacro) over the main window's shortcuts.
    workspace::KeyMacro keyMacros;
    int stNapak = 0;
    int trenutnaNapaka = 1;

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizNoActive, nizLine, nizFile, neObstaja, nizVTrans;

    // --- Handlers -----------------------------------------------------------------------------
    void FormCreate();
    void setCaptions();
    void spExitClick();
    void spLoadClick();
    void spNewClick();
    void spSaveClick();
    void spSaveAsClick();
    void askSaveChanges();
    void snapshotText();
    void updateFileCaption();
    void updateEditStatus();
    void lbHistFileDblClick();
    void lbHistFileExit();
    void miHistFileDeleteClick();

    // Compile (Compile button, Ctrl+Enter, F9).
    void spCompileClick();
    void showCompileError(int step);
    void spbNazajClick() { showCompileError(-1); }
    void spbNaprejClick() { showCompileError(+1); }
    void btCloseErrorScreenClick();

    // Tools panel.
    void spDataBaseClick();
    void spErrorsClick();
    void spUtilStructureClick();
    void spUtilTemplateClick();
    void spUtilFileClick();
    void lcbUsersEnter();
    void lcbUsersExit();
    void lcbTablesCloseUp();
    void spInsertClick();
    void sgColumnsDblClick();
    // The trees of the chosen table, window-modal over this editor; the window is returned for tests.
    TfmTableContent* btConstraintsClick();
    TfmRef* btRefClick();
    void btFindTplClick();
    void dsTemplateDataChange();
    void btNewClick();
    void btUpdateClick();
    void btCancelClick();
    void btSaveTemplateClick();
    void btCopyClick();
    void meTemplateDblClick();
    void OpenFile();
    void meCompareClick();

    // Macros and the twin search.
    void appendEditorText(bool newLines, const QString& text);
    void macroMenuClick(QAction* item);
    // A typed character; true when the editor must not type it itself.
    bool mePLSQLKeyPress(QKeyEvent* event);
    void mePLSQLKeyUp(QKeyEvent* event);
    void spFindEQClick();

signals:
    // A compile has ended, however it ended (before an error-free AutoCompile closes the window).
    void compileEnded();
    // The window is closing (the project window goes on with its next file).
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildTop();
    void buildEditorPart(QWidget* part);
    void buildErrorPanel(QWidget* part);
    void buildToolsPanel();
    void buildStructurePage();
    void buildTemplatePage();
    void buildFilePage();
    void FormClose();
    // Writes the editor's text to `path`; false, after the message, when it cannot.
    bool writeTo(const QString& path);
    // The file behind a Windows path or a path of this system.
    static QString localPath(const QString& path);
    // Ctrl+Enter and F9 compile; true when the key was one of them.
    bool mePLSQLKeyDown(QKeyEvent* event);

    // The compile's steps: each block runs on the statement runner, its outcome comes back in
    // blockDone, and the next block starts from the event loop.
    void runNextBlock();
    void blockDone(quint64 run, const std::optional<dbaccess::OracleError>& failure);
    void endCompile();
    void stopCompileOnLookup(const dbaccess::OracleError& error);

    workspace::Workspace& main_;
    ui::StatementRunner runner_;
    bool compiling_ = false;
    std::vector<workspace::PlSqlBlock> blocks_;
    std::size_t nextBlock_ = 0;
    quint64 blockRun_ = 0;
    workspace::PlSqlBlockCompiler::BlockRun blockOutcome_;
    bool closing_ = false;
    bool closeWhenToolsIdle_ = false;
    // The tools panel's reads and writes on the main session, on a worker.
    void postToolWork(std::function<void()> work, std::function<void()> done);
    // Last: destroyed first, so that no queued read outlives the data sets it uses.
    std::unique_ptr<ui::SessionQueue> toolWork_;
};

} // namespace sqltools
