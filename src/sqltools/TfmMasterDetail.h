// The master-detail browser: up to three linked queries, each detail following the current row of the level above through its primary key.
#pragma once

#include "access/DataSet.h"
#include "platform/DialogTypes.h"
#include "sqltools/MasterLink.h"
#include "sqltools/MdqFile.h"
#include "ui/StatementRunner.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace workspace {
class Workspace;
}

namespace ui {
class CommitButtons;
class SessionQueue;
class TThemedDBGrid;
}

namespace sqltools {

// Each opening creates a new one; it frees itself when closed, dropping uncommitted edits without
// asking. Levels open on the main session's worker (Execute, Refresh, Load), with the window's
// buttons disabled meanwhile; Load opens levels 1 to 3 one after another.
class TfmMasterDetail : public QWidget {
    Q_OBJECT

public:
    explicit TfmMasterDetail(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmMasterDetail() override;

    // --- Fields -----------------------------------------------------------------------------
    MdqLevels aQuerry;                  // per level: owner, master table, table, query text
    QStringList aQVariables;            // the master query's variables
    int iQVariables = 0;
    int currAction = 1;
    QString currMastCol = QStringLiteral("*");
    QString currWherePogoj;
    QString nizErrVar;
    QString nizTooManyVar;
    QString nizNoLink;

    dbaccess::DataSet quD1;
    dbaccess::DataSet quD2;
    dbaccess::DataSet quD3;

    // --- Components -------------------------------------------------------------------------
    QToolButton* tbLoad = nullptr;
    QToolButton* tbSave = nullptr;
    QToolButton* tbClear = nullptr;
    QToolButton* tbGrid = nullptr;
    QToolButton* tbD1 = nullptr;
    QToolButton* tbD2 = nullptr;
    QToolButton* tbD3 = nullptr;
    QToolButton* tbHelp = nullptr;
    QToolButton* tbExit = nullptr;
    QStackedWidget* pcGlavni = nullptr;
    QWidget* tabGrid = nullptr;
    ui::TThemedDBGrid* dbgD1 = nullptr;
    QWidget* paD1Ost = nullptr;
    ui::TThemedDBGrid* dbgD2 = nullptr;
    QWidget* paD2Ost = nullptr;
    ui::TThemedDBGrid* dbgD3 = nullptr;
    QWidget* tabMakeQuery = nullptr;
    QLabel* laUser = nullptr;
    QComboBox* cbUser = nullptr;
    QLabel* laMaster = nullptr;
    QComboBox* cbMaster = nullptr;
    QLabel* laTabela = nullptr;
    QComboBox* cbTabela = nullptr;
    QToolButton* BtKolone = nullptr;
    QTableWidget* sgMastCol = nullptr;
    QPlainTextEdit* meMastQuery = nullptr;
    QToolButton* spLive = nullptr;
    QPushButton* btMastExecute = nullptr;
    QPushButton* tbCloseQuery = nullptr;
    QWidget* TabNull = nullptr;
    QWidget* tabHelp = nullptr;
    QPlainTextEdit* meHelp = nullptr;
    QWidget* paBott = nullptr;
    std::array<QLabel*, 3> laGet{};
    std::array<QLineEdit*, 3> edGet{};
    QPushButton* btRefresh = nullptr;
    QPushButton* spCommit = nullptr;
    QPushButton* spRollback = nullptr;
    platform::FileDialogRequest dlgOpen;
    platform::FileDialogRequest dlgSave;

    // --- Handlers ---------------------------------------------------------------------------
    void FormCreate();
    void setCaptions();
    void tbD1Click();
    void tbD2Click();
    void tbD3Click();
    void tbGridClick();
    void tbHelpClick();
    void tbExitClick();
    void cbTabelaEnter();
    void cbTabelaChange();
    void BtKoloneClick();
    void sgMastColClick(int row);
    void cbMasterExit();
    void cbMasterChange();
    void btMastExecuteClick();
    void tbCloseQueryClick();
    void btRefreshClick();
    void tbSaveClick();
    void tbLoadClick();
    void tbClearClick();
    void spCommitClick();
    void spRollbackClick();
    void spLiveClick();

    bool isWorking() const;
    dbaccess::DataSet& level(int number);
    ui::TThemedDBGrid* gridOf(int number) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A read or an open has ended (a Load: its last level), however it ended.
    void workFinished();

private:
    void buildToolBar();
    void buildGridPage();
    void buildDesignerPage();
    void buildBottomPanel();
    void openQueryDesigner(int levelNumber);
    void listColumns(bool rebuild);
    void linkToMaster(bool listTables);
    void executeLevel();
    void clearLevel(int levelNumber);
    void loadDefinitionFile(const QString& localPath);
    void rebuildLevel(int levelNumber);
    void finishLoad();
    void showLevelGrids(int levelNumber);
    void updateLevelButtons();
    // Runs `work` on the worker; `done` follows on this thread, with the error when it failed.
    void runJob(std::function<void()> work, std::function<void(const std::optional<dbaccess::OracleError>&)> done);
    void setBusy(bool busy);
    bool prepareMasterVariables(const QString& query);
    void prepareLevel(int levelNumber, const QString& query);

    workspace::Workspace& main_;
    ui::StatementRunner runner_;
    ui::CommitButtons* commitButtons_ = nullptr;
    ui::SessionQueue* sessionWork_ = nullptr;   // Commit and Rollback
    std::function<void(const std::optional<dbaccess::OracleError>&)> done_;
    std::optional<dbaccess::OracleError> lastError_;
    // The link each detail level gets at its next Execute: master data set and master fields.
    std::array<std::optional<QPair<int, MasterLink>>, 3> pendingLinks_;
    std::array<QString, 3> linkedMaster_;   // the master text each link was made for
    bool loading_ = false;
    bool busy_ = false;
    bool commitEnabled_ = false;   // the Commit buttons' state while a job has them disabled
};

} // namespace sqltools
