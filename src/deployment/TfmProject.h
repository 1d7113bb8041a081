// The project window: a project's PL/SQL source files, adding, previewing, editing, compiling and searching them, and the script builder.
#pragma once

#include "access/DataSet.h"
#include "deployment/ProjectAliases.h"
#include "deployment/ProjectCompiler.h"
#include "deployment/ProjectSearch.h"
#include "platform/DialogTypes.h"
#include "ui/SessionQueue.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace workspace {
class Workspace;
}

namespace ui {
class CodeEditor;
class TThemedDBGrid;
}

namespace deployment {

// A new window for each opening; not modal, and it frees itself when closed. The rows of the
// chosen project are edited in the grid with cached updates, which every post applies and
// commits once the session is free. Every read of the projects, the rows and the aliases runs on
// the window's session queue, which shows whom it waits for while another window holds the
// session. Compile-all and the search run as steps between which the window stays usable; each
// disables both while it runs. Closing the window ends the search; while compile-all has a block
// on the session the window refuses to close.
class TfmProject : public QDialog {
    Q_OBJECT
    // Read by the main window's close query without knowing this class.
    Q_PROPERTY(bool threadNadaljuj READ idle)

public:
    explicit TfmProject(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmProject() override;

    bool idle() const { return !compiler.isExecuting(); }
    bool isCompilingAll() const { return compiler.isRunning(); }
    bool isSearching() const { return search.isRunning(); }
    // No read or write of the window waits for the session or runs.
    bool sessionWorkIdle() const { return sessionWork_->isIdle(); }

    // --- Public operations and fields -----------------------------------------------------------
    QString pretvoriDirektorij(const QString& folder) const { return dirBuf.pretvoriDirektorij(folder); }
    static int desnaPozicija(const QString& path) { return ProjectAliases::desnaPozicija(path); }
    bool nadaljuj = true;   // false while the search waits for its editor

    // --- Components ---------------------------------------------------------------------------
    QLabel* laProject = nullptr;
    QComboBox* cbActiveProject = nullptr;
    QLabel* laType = nullptr;
    QComboBox* cbType = nullptr;
    QLabel* laName = nullptr;
    QLineEdit* edName = nullptr;
    QLabel* laSearch = nullptr;
    QLineEdit* edSearch = nullptr;
    QPushButton* BitBtn1 = nullptr;
    ui::TThemedDBGrid* dbgProject = nullptr;
    QMenu* pmProject = nullptr;
    QAction* Findpath1 = nullptr;
    QPlainTextEdit* dbmOpis = nullptr;   // COMMENT_LONG of the current row
    ui::CodeEditor* meFileCont = nullptr;
    QToolButton* tbInsert = nullptr;
    QToolButton* tbDelete = nullptr;
    QToolButton* btCompile = nullptr;
    QToolButton* btCompileAll = nullptr;
    QToolButton* tbEditPL = nullptr;
    QToolButton* tbNotCompiled = nullptr;
    QToolButton* tbCreateScript = nullptr;
    QToolButton* tbGrants = nullptr;
    QToolButton* tbVersion = nullptr;
    QToolButton* tbExit = nullptr;
    QLabel* laSession = nullptr;   // whom the window's waiting work waits for
    platform::FileDialogRequest odSearchDir;

    // --- Data sets on the main session --------------------------------------------------------
    dbaccess::DataSet quALLProjects;
    dbaccess::DataSet quORVI_PL;   // cached updates by ROWID
    ProjectAliases dirBuf;         // quDir, read once at creation
    ProjectCompiler compiler;
    ProjectSearch search;

    // --- State --------------------------------------------------------------------------------
    QString activeFile;   // the current row's file, as a Windows path

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizActP, nizActT, nizDef, nizIzberi, nizEdit;
    QString nizNoRead;   // a file of the project cannot be read

    // --- Events and handlers ------------------------------------------------------------------
    void FormCreate();
    void setCaptions();
    void LoadProjects();
    // Reads the chosen project's rows on the session queue; `then` runs once the grid shows them.
    void OpenProjectRows(std::function<void()> then = {});
    void MakeActiveFile();
    void OpenInEditor(bool compile);
    void cbActiveProjectChange();
    void cbTypeChange();
    void edNameChange();
    void dsOrvi_plStateChange();   // a row is being inserted
    bool dsOrvi_plUpdateData();    // before a row is written
    void dsOrvi_plDataChange();    // another record became current
    void quORVI_PLAfterPost();
    void dbgProjectCellClick();
    void dbgProjectDblClick();
    void meFileContDblClick();
    void tbInsertClick();
    void tbDeleteClick();
    void btCompileClick();
    void btCompileAllClick();
    void tbEditPLClick();
    void tbNotCompiledClick();
    void tbCreateScriptClick();
    void tbGrantsClick();
    void tbVersionClick();
    void tbExitClick();
    void Findpath1Click();
    void BitBtn1Click();

signals:
    // Compile-all or the search has ended, however it ended.
    void passEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;   // Esc: the same rule as closing

private:
    void buildTop();
    void buildTools();
    void buildBody();
    bool isDirectory() const;
    bool editing() const;
    // The current row's field as text; empty without a current row.
    QString currentField(const QString& name) const;
    // Applies the cached updates and commits once the session is free; after a refusal, the
    // message and the rows shown again as the table holds them.
    void applyAndCommit();
    // Adds the chosen files as rows, all or none; a refusal names the file that failed.
    void addFiles(const QStringList& localPaths);
    // Whether the rows are read and shown, so that the window may read them.
    bool rowsShown() const;
    void commentEdited();
    void commentHandOver();
    void showComment();
    void compileAllEnded();
    void startSearch();
    void searchEnded();
    void setPassRunning(bool running);
    bool refuseWhileCompiling();

    workspace::Workspace& main_;
    // The rows compile-all walks, as grid rows, for the current row to follow it.
    std::vector<int> compileRows_;
    bool commentTyped_ = false;
    bool showingComment_ = false;
    // Row reads posted and not yet ended: the grid shows the rows again after the last one.
    int rowReadsPending_ = 0;
    // Last: it ends its work before the data sets that work uses go.
    std::unique_ptr<ui::SessionQueue> sessionWork_;
};

} // namespace deployment
