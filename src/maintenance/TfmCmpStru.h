// The structure compare window: makes structure dumps, opens and saves them, and compares a reference dump with a current one.
#pragma once

#include "access/PackageCall.h"
#include "maintenance/StructureComparer.h"
#include "platform/DialogTypes.h"
#include "ui/StatementRunner.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace ui {
class CodeEditor;
class CodeEditorToolBar;
}

namespace workspace {
class Workspace;
}

namespace maintenance {

// A new window for each opening; it frees itself when closed. A dump is made on the statement
// runner (the package prepares it, then gives it line by line); meanwhile closing is refused.
// The unattended COMPARE command shows it modally with pAuto set: a second after its first
// activation it dumps PLOM's tables to edfDest's file, compares the dump with edfSource's file,
// writes the differences to pShraniDir when there are any, and closes. After a failure it stays
// open for the user (where nobody can see it, it closes as well).
class TfmCmpStru : public QDialog {
    Q_OBJECT
    // Read by the main window's close query without knowing this class.
    Q_PROPERTY(bool threadNadaljuj READ idle)

public:
    explicit TfmCmpStru(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmCmpStru() override;

    bool idle() const { return !runner_.isRunning(); }

    // --- Automatic mode (set before the window is shown) --------------------------------------
    bool pAuto = false;
    bool pNapake = false;     // the last compare found differences
    QString pShraniDir;       // the difference file of the automatic run

    // --- The last compare ---------------------------------------------------------------------
    int stNapak = 0;
    std::vector<tipError> bError;   // entry i is difference i + 1

    // --- Components ---------------------------------------------------------------------------
    QMenuBar* mmCmp = nullptr;
    QMenu* mmFile = nullptr;
    QAction* mmShowOriginal = nullptr;
    QAction* mmShowCurrent = nullptr;
    QAction* mmCreate = nullptr;
    QAction* mmCompare = nullptr;
    QAction* mmExit = nullptr;
    QToolButton* spOpen = nullptr;
    QToolButton* spDest = nullptr;
    QToolButton* spCreate = nullptr;
    QToolButton* spCompare = nullptr;
    QLabel* laKind = nullptr;
    // What the window is for and how to use it, shown while no page is.
    QLabel* laIntro = nullptr;
    QStackedWidget* pcCmp = nullptr;

    QWidget* tabSource = nullptr;
    QLabel* laFileSource = nullptr;
    QLineEdit* edFileSource = nullptr;
    QPushButton* btSourceSearch = nullptr;
    ui::CodeEditor* meSource = nullptr;
    ui::CodeEditorToolBar* tbSource = nullptr;

    QWidget* tabDest = nullptr;
    QLabel* laFileDest = nullptr;
    QLineEdit* edFileDest = nullptr;
    QPushButton* btDestSearch = nullptr;
    ui::CodeEditor* meDest = nullptr;
    ui::CodeEditorToolBar* tbDest = nullptr;

    QWidget* TabCreateSource = nullptr;
    QLabel* laUser = nullptr;
    QLineEdit* edUser = nullptr;
    QLabel* laName = nullptr;
    QLineEdit* edName = nullptr;
    QLabel* laType = nullptr;
    QComboBox* cbType = nullptr;
    QPushButton* btCreateScript = nullptr;
    QLabel* laStatus = nullptr;
    QToolButton* spSave = nullptr;
    QPlainTextEdit* meTemp = nullptr;

    QWidget* TabCompare = nullptr;
    QLabel* laSource = nullptr;
    QLineEdit* edfSource = nullptr;
    QPushButton* btSource = nullptr;
    QLabel* laDest = nullptr;
    QLineEdit* edfDest = nullptr;
    QPushButton* btDest = nullptr;
    QPushButton* btCompare = nullptr;
    QPushButton* btSaveDiff = nullptr;
    QPushButton* sbPrint = nullptr;   // nothing to print: shown disabled
    QTableWidget* sgError = nullptr;
    QPlainTextEdit* meError = nullptr;
    QStringList meSave;               // the difference file as laid out

    dbaccess::PackageCall pckStrukture;
    platform::FileDialogRequest dlgOpen;
    platform::FileDialogRequest dlgSaveAs;
    platform::FileDialogRequest sdDiff;
    QTimer* tiStart = nullptr;

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizCrSrc, nizSrc, nizDest, nizEmpSrc, nizEmpDest, nizCr, nizPrep, nizCmp, nizNeObstaja, nizNiEnako,
        nizNiNapak, nizToMuch;

    // --- Events and handlers ------------------------------------------------------------------
    void FormCreate();
    void FormActivate();
    void setCaptions();
    void spOpenClick();      // also "Show Original"
    void spDestClick();      // also "Show Current"
    void spCreateClick();    // also "Create "
    void spCompareClick();   // also "&Compare"
    void btCreateScriptClick();
    void spSaveClick();
    void btSourceSearchClick();   // also btSource
    void btDestSearchClick();     // also btDest
    void btCompareClick();
    void btSaveDiffClick();
    void sgErrorSelect(int row);
    void tiStartTimer();

    // The dump last made, line by line as meTemp shows it.
    const QStringList& dumpLines() const { return dumpLines_; }

signals:
    // A dump has ended, however it ended.
    void dumpEnded();
    // The automatic run has ended: succeeded when no step failed.
    void autoRunEnded(bool succeeded);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;   // Esc: the same rule as closing

private:
    enum class DumpPhase { Idle, Preparing, Reading };

    void buildMenuAndToolBar();
    QWidget* buildEditorPage(const char* name, QLabel*& label, QLineEdit*& edit, QPushButton*& search,
                             ui::CodeEditor*& editor, ui::CodeEditorToolBar*& bar, const char* labelName,
                             const char* editName, const char* searchName, const char* editorName);
    void buildCreatePage();
    void buildComparePage();
    void showPage(QWidget* page, const QString& kind);
    void hidePages();

    void dumpStepEnded(quint64 run, const std::optional<dbaccess::OracleError>& error);
    bool saveDump(const QString& windowsPath);
    // Loads a dump into `editor`: the file of `autoFile` in automatic mode, else one the user
    // chooses (whose name goes to both edits). False when nothing was loaded.
    bool openDump(ui::CodeEditor* editor, QLineEdit* fileEdit, QLineEdit* compareEdit);
    bool loadFile(ui::CodeEditor* editor, const QString& path);
    // A path typed into a compare edit is opened as one chosen with its "..." button; false
    // when it cannot be read.
    bool loadTyped(ui::CodeEditor* editor, QLineEdit* compareEdit, QString& loadedText);
    bool compareTexts();
    bool writeDifferences(const QString& windowsPath);
    QString chooseFile(platform::FileDialogRequest& request, bool save);
    bool refuseWhileDumping();

    // The automatic run's steps after the dump; ends the run one way or the other.
    void continueAutoRun(bool dumped);
    void endAutoRun(bool succeeded);

    workspace::Workspace& main_;
    ui::StatementRunner runner_;
    quint64 dumpRun_ = 0;
    DumpPhase phase_ = DumpPhase::Idle;
    QStringList dumpLines_;
    bool firstTime_ = true;
    // What the compare edits showed when their dump was loaded.
    QString loadedSourceText_;
    QString loadedDestText_;
};

} // namespace maintenance
