// Refresh Tables: copies the rows of a source table (possibly through a database link) into a local
// destination table with a generated PL/SQL block, run on a second session while the pipe "REFRESH"
// reports its counters; the changes wait for Commit or Rollback.
#pragma once

#include "access/Query.h"
#include "access/Session.h"
#include "maintenance/RefreshInputs.h"

#include <QDialog>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QWidget;

namespace ui {
class SessionQueue;
class StatementRunner;
}

namespace workspace {
class Workspace;
}

namespace maintenance {

struct RefreshFileBlock;

class TfmRefresh : public QDialog {
    Q_OBJECT

public:
    // `runSkripta`, when given, is a refresh file read during creation.
    explicit TfmRefresh(workspace::Workspace& main, const QString& runSkripta = {}, QWidget* parent = nullptr);
    ~TfmRefresh() override;

    QComboBox* cbUserSource = nullptr;
    QComboBox* cbTableSource = nullptr;
    QComboBox* cbDBLDest = nullptr;
    QComboBox* cbUserDest = nullptr;
    QComboBox* cbTableDest = nullptr;
    QListWidget* lbUnique = nullptr;
    QCheckBox* cbUpdate = nullptr;
    QCheckBox* cbDelete = nullptr;
    QTableWidget* sgSelCol = nullptr;
    QListWidget* lbDestColType = nullptr;
    QTabWidget* pcRefresh = nullptr;
    QWidget* tsRefresh = nullptr;
    QWidget* tsOptions = nullptr;
    QWidget* tsErrors = nullptr;
    QWidget* tsSQLBlock = nullptr;
    QWidget* tsScriptErrors = nullptr;
    QWidget* tsHelp = nullptr;
    QLabel* laStatus = nullptr;
    QLabel* laCounter = nullptr;
    QLabel* laUpdated = nullptr;
    QLabel* laInserted = nullptr;
    QLabel* laDeleted = nullptr;
    QLabel* laSession = nullptr;   // whom the window's lists wait for
    QPushButton* btRefresh = nullptr;
    QPushButton* btCommit = nullptr;
    QPushButton* btRollback = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* btRunSkript = nullptr;
    QPushButton* btSkript = nullptr;
    QCheckBox* cbPipe = nullptr;
    QCheckBox* cbSequence = nullptr;
    QWidget* paSequence = nullptr;
    QLineEdit* edSeqField = nullptr;
    QComboBox* cbSeqName = nullptr;
    QCheckBox* cbProc = nullptr;
    QLineEdit* edProcedure = nullptr;
    QCheckBox* cbErrorON = nullptr;
    QPlainTextEdit* meErr = nullptr;
    QPlainTextEdit* meBlock = nullptr;
    QPlainTextEdit* meScriptErr = nullptr;
    QPlainTextEdit* meHelp = nullptr;
    QTimer* tmColumns = nullptr;

    dbaccess::Session osOracleThread;
    dbaccess::Query quDyn;
    dbaccess::Query spReadPipe;

    QString runSkripta;
    QStringList Skripte;
    // Written by the worker: the text first, then the flag, which the window reads after the run.
    std::atomic<bool> SQLNapaka{false};
    QString SQLErr;
    bool commitStat = false;
    bool runScript = false;

    // The window's inputs as the generator takes them.
    RefreshInputs inputs() const;
    // Checks the inputs, writes the block into quDyn and, unless `buildOnly`, starts the run.
    void createRefreshBlock(bool buildOnly, bool usePipe);
    // A run is under way: inputs, actions and close are refused.
    bool running() const;
    // No list of the window waits for the main session or is being read.
    bool sessionWorkIdle() const;

    void cbUserSourceChange();
    void cbUserDestChange();
    void cbDBLDestChange();
    void cbTableSourceChange();
    void cbTableDestExit();
    void tmColumnsTimer();
    void sgSelColClick(int row, int column);
    void lbUniqueDragDrop(int gridRow);
    void lbUniqueDblClick();
    void edSeqFieldDragDrop(int gridRow);
    void cbProcClick();
    void cbSequenceClick();
    void btRefreshClick();
    void btSkriptClick();
    void btRunSkriptClick();
    void btCommitClick();
    void btRollbackClick();
    // Commit or Rollback of the refresh session, on the worker.
    void settleRefresh(bool commit);
    void Button1Click();
    // Reads a refresh file and generates each of its blocks; false when the file cannot be read.
    bool readRefreshFile(const QString& fileName);
    // False when the file named at creation could not be read.
    bool refreshFileRead() const { return refreshFileRead_; }

signals:
    // The run has ended (ENDED or ERROR shown).
    void runFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildComponents();
    // The second session as the main session's user, on the worker; the window shows busy until
    // it is connected, and a failed logon is reported.
    void logOnRefreshSession();
    void fillHelp();
    void setTransactionButtons();
    void setRunning(bool running);
    void fillOwners(QComboBox* box, bool throughLink);
    void fillTables(QComboBox* box, const QString& owner, bool throughLink);
    // Reads the source's columns and key on the session queue; `then` runs once they show.
    void loadColumns(std::function<void()> then = {});
    // The file's blocks from `next` on, each after the columns of the one before have come.
    void applyFileBlocks(std::shared_ptr<const QList<RefreshFileBlock>> blocks, qsizetype next);
    // Runs `then` after the lists the window is reading, so that it sees them.
    void afterLists(std::function<void()> then);
    // A run from the window's own inputs: no refresh file's options or errors stay.
    void forgetScript();
    void setInputs(const RefreshInputs& in);
    void pollPipe();
    void pollAnswered();
    void workerEnded();
    void finishRun();
    // Reads a list on the session queue and hands it to `show` (empty after the message of an error).
    void listQuery(std::function<QStringList(dbaccess::Session&)> read, std::function<void(const QStringList&)> show);

    workspace::Workspace& main_;
    ui::StatementRunner* worker_ = nullptr;
    ui::StatementRunner* poll_ = nullptr;
    bool runActive_ = false;
    bool workerDone_ = false;
    bool endSeen_ = false;
    // Whether the readPipe call under way began after the worker had ended, and how many such
    // calls in a row came back empty.
    bool pollAfterWorker_ = false;
    int emptyAfterWorker_ = 0;
    bool refreshFileRead_ = true;
    // Last: it ends its reads before the widgets and statements they fill go.
    std::unique_ptr<ui::SessionQueue> sessionWork_;
};

} // namespace maintenance
