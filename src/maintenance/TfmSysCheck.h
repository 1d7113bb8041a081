// The system check window: writes the system report of a server and the application's schemas, and a copy of the newest SHRANI.HST.
#pragma once

#include "access/DataSet.h"
#include "maintenance/SystemReport.h"
#include "maintenance/TTableInfo.h"
#include "platform/DriveSpace.h"
#include "platform/FileSearch.h"
#include "platform/RegistryStore.h"
#include "ui/StatementRunner.h"

#include <QDialog>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace workspace {
class Workspace;
}

namespace maintenance {

// A new window for each opening; closing only hides it. Start runs the check as a chain of steps:
// each statement runs on the statement runner, the file work in between on this thread, and each
// step's label is red while it runs; meanwhile Start does nothing and closing is refused. A
// failing statement (other than a server parameter's) stops the check with its message: the
// report is not written, the copy may be. The unattended SISTEM command shows it modally with
// pAuto set: the check starts 100 ms after the first activation, and the window then waits for
// the user (where nobody can see it, it closes at the end of the check).
class TfmSysCheck : public QDialog {
    Q_OBJECT
    // Read by the main window's close query without knowing this class.
    Q_PROPERTY(bool threadNadaljuj READ idle)

public:
    explicit TfmSysCheck(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmSysCheck() override;

    bool idle() const { return step_ == Step::Idle; }

    bool pAuto = false;

    // --- Components ---------------------------------------------------------------------------
    QLabel* laNaslov = nullptr;
    QLabel* laDatotekaShr = nullptr;
    QLabel* laOracle = nullptr;
    QLabel* laZasedenost = nullptr;
    QLabel* laUkinjeniKonstrainti = nullptr;
    QLabel* laZapisi = nullptr;
    QLabel* laDatotekaShrOpoz = nullptr;
    QLabel* laOracleOpoz = nullptr;
    QLabel* laZasedenostOpoz = nullptr;
    QLabel* laUkinjeniKonstraintiOpoz = nullptr;
    QLabel* laZapisiOpoz = nullptr;
    QLabel* laKonec = nullptr;
    QLabel* laShrani = nullptr;
    QLineEdit* edShrani = nullptr;      // report file name without extension
    QLabel* laShraniSHR = nullptr;
    QLineEdit* edShraniSHR = nullptr;   // SHRANI.HST copy file name without extension
    QPushButton* btSistem = nullptr;
    QPushButton* btKonec = nullptr;
    QTimer* tiStart = nullptr;
    QStringList meVhod;                 // the text of the file being built

    // The check's statements run here, on the main session (the workspace's own spare data sets
    // serve its services on this thread, and two checks may run at once).
    dbaccess::DataSet quDynSistem;
    dbaccess::DataSet quDynSistem1;

    // --- What the check reads of this machine (tests put their own in place) ------------------
    std::unique_ptr<platform::DriveSpace> driveSpace;
    std::unique_ptr<platform::RegistryStore> machineRegistry;   // the registry's local machine
    QLocale locale;                                              // thousands separators of sizes

    // --- Outcome of the last check ------------------------------------------------------------
    bool reportWritten() const { return reportWritten_; }
    bool failed() const { return failed_; }
    // The local files written by the last check.
    const QString& reportFile() const { return reportFile_; }
    const QString& copyFile() const { return copyFile_; }

    // --- Events and handlers ------------------------------------------------------------------
    void FormCreate();
    void FormActivate();
    void setCaptions();
    void btSistemClick();
    void tiStartTimer();

signals:
    // The check has ended, however it ended.
    void checkEnded();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;   // Esc: the same rule as closing

private:
    enum class Step { Idle, Backup, Oracle, Disks, Tablespaces, DisabledReferences, Scripts, Tables, Counts };
    using Rows = std::vector<QStringList>;

    void buildLayout();
    bool refuseWhileRunning();
    // Runs `sql` on `dataSet` on the runner and goes on with its rows. A failure stops the check,
    // unless `failureGivesNoRows`.
    void query(dbaccess::DataSet& dataSet, const QString& sql, std::function<void(const Rows&)> then,
               bool failureGivesNoRows = false);
    void workEnded(quint64 run, const std::optional<dbaccess::OracleError>& error);

    void startStep(Step step, QLabel* label);
    void endStep(QLabel* label);
    void result(QLabel* label, const QString& text, bool good, bool background = false);

    void backupCopy(const std::optional<platform::FoundFile>& found);
    void oracleStep();
    void oracleSection(const QString& archiveStart, const QString& standbyDest, const Rows& files);
    void diskStep();
    void tablespaceStep();
    void disabledReferenceStep();
    void scriptStep();
    void countStep();
    void countNext();
    void finish();
    void stop(const QString& message);
    void ended();
    bool writeFile(const QString& windowsPath, const QStringList& lines, QString& localFile);

    workspace::Workspace& main_;
    ui::StatementRunner runner_;
    quint64 run_ = 0;
    Step step_ = Step::Idle;
    QLabel* stepLabel_ = nullptr;
    std::function<void()> afterWork_;
    std::function<void(const dbaccess::OracleError&)> onFailure_;
    std::optional<platform::FoundFile> found_;
    Rows rows_;

    SystemReport report_;
    QString oracleHome_;
    QList<QChar> oracleLetters_;
    Rows tables_;
    std::size_t nextTable_ = 0;
    std::vector<TTableInfo> counted_;
    bool firstTime_ = true;
    bool reportWritten_ = false;
    bool failed_ = false;
    QString reportFile_;
    QString copyFile_;
};

} // namespace maintenance
