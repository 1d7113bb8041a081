// The version check window: writes an owner's PL/SQL versions to a version file and compares the database with one.
#pragma once

#include "deployment/VersionCheck.h"
#include "ui/StatementRunner.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QWidget;

namespace workspace {
class Workspace;
}

namespace deployment {

// A new window for each opening; it frees itself when closed. Every command reads the
// dictionary anew on the statement runner, so that the window stays responsive; meanwhile the
// commands wait, and closing the window is refused until the reads end. The unattended VERSION
// command shows it modally with pAuto set: the compare runs at the first activation and, when
// nothing differs, sets VersionOK and closes the window 100 ms later.
class TfmCheckVersion : public QDialog {
    Q_OBJECT
    // Read by the main window's close query without knowing this class.
    Q_PROPERTY(bool threadNadaljuj READ idle)

public:
    explicit TfmCheckVersion(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmCheckVersion() override;

    bool idle() const { return !runner_.isRunning() && !pending_; }

    // --- Set before the window is shown; they take effect at the first activation -------------
    QString pFile;      // the version file, a Windows path
    QString pUser;      // the owner
    QString pObjects;   // the type list, or "ALL"
    bool pAuto = false;

    bool vseOK = false;       // the automatic compare found no difference
    bool firstTime = true;    // the first activation is pending

    // --- Components ---------------------------------------------------------------------------
    QTabWidget* pcMain = nullptr;
    QWidget* TabVersion = nullptr;
    QWidget* TabExistence = nullptr;   // no function; hidden
    QLabel* laOwner = nullptr;
    QLineEdit* edOwner = nullptr;
    QLabel* laVersionFile = nullptr;
    QLineEdit* edVerFile = nullptr;
    QLabel* laType = nullptr;
    QLineEdit* edType = nullptr;
    QPushButton* btStart = nullptr;
    QPushButton* btCrVerFile = nullptr;
    QPushButton* brShowVersion = nullptr;
    QPushButton* btExit = nullptr;
    QCheckBox* cbTimestamp = nullptr;
    QLabel* laStat = nullptr;
    QTableWidget* sgRes = nullptr;
    QPlainTextEdit* meText = nullptr;   // the version file's text, as last read
    QTimer* tiEnd = nullptr;

    VersionCheck check;   // quObjekti, quVerObjekti, quVerTrigger and the object table

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizPrep, nizPreparing, nizNeObstaja, nizCreating, MessCre, nizEnaka;

    // --- Events and handlers ------------------------------------------------------------------
    void FormCreate();
    void FormActivate();
    void setCaptions();
    // Each starts reading the dictionary; the command ends when the reads are back.
    void btStartClick();
    void btCrVerFileClick();
    void brShowVersionClick();
    void tiEndTimer();

signals:
    // A command has ended, however it ended.
    void commandEnded();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;   // Esc: the same rule as closing

private:
    void buildEdits();
    void buildButtons();
    void buildResults();
    void resetGrid();
    void showRows(const std::vector<VersionRow>& rows);
    QString versionFilePath() const;
    bool refuseWhileReading();

    // Reads the dictionary on the statement runner, then goes on with `then` on this thread.
    void collectThen(std::function<void()> then);
    void collected(quint64 run, const std::optional<dbaccess::OracleError>& error);
    void compareWithFile();
    void writeVersionFile();
    void setReading(bool reading);

    workspace::Workspace& main_;
    ui::StatementRunner runner_;
    quint64 workerRun_ = 0;
    bool pending_ = false;   // a command runs between its reads and its end
    QString owner_;          // what the reads were asked for
    QString types_;
    std::function<void()> afterCollect_;
};

} // namespace deployment
