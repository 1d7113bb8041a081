// The structure validation window: ANALYZE ... VALIDATE STRUCTURE over an owner's tables, and the invalid rows and failures found.
#pragma once

#include "access/DataSet.h"
#include "ui/SessionQueue.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace workspace {
class Workspace;
}

namespace ui {
class TThemedDBGrid;
}

namespace maintenance {

// A new window for each opening; it shows itself when created and frees itself when closed.
// Every statement runs on the window's session queue, which shows whom it waits for while another
// window holds the session. Analysing runs table by table: each ANALYZE that ends starts the
// next, and Cancel is read between tables. While it runs, the window refuses to close.
class TfmValiStru : public QDialog {
    Q_OBJECT
    // Read by the main window's close query without knowing this class.
    Q_PROPERTY(bool threadNadaljuj READ idle)

public:
    explicit TfmValiStru(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmValiStru() override;

    bool idle() const { return !analysing_; }
    // No statement of the window waits for the session or runs.
    bool sessionWorkIdle() const { return sessionWork_->isIdle(); }

    // --- Components ---------------------------------------------------------------------------
    QLabel* Label1 = nullptr;   // "Owner:"
    QLineEdit* edUser = nullptr;
    QLabel* Label2 = nullptr;   // "Filter:"
    QLineEdit* edTabFilter = nullptr;
    QPushButton* btRefresh = nullptr;
    QPushButton* btRepair = nullptr;
    QPushButton* btExit = nullptr;
    QLabel* laSession = nullptr;   // whom the window's waiting work waits for
    QWidget* paValid = nullptr;   // hidden until the list is shown
    ui::TThemedDBGrid* dbgTables = nullptr;
    QWidget* paGumbi = nullptr;
    QLabel* Label3 = nullptr;   // "ANALYZE TABLE:"
    QLabel* laAnalTable = nullptr;
    QCheckBox* cbCascade = nullptr;
    QPushButton* btAnal = nullptr;
    QPushButton* btAnalAll = nullptr;
    QPushButton* btCancel = nullptr;
    QPlainTextEdit* meNapake = nullptr;
    QTimer* tiStart = nullptr;

    // --- Statements on the main session -------------------------------------------------------
    dbaccess::DataSet quTables;   // dsTables
    dbaccess::DataSet quNapake;

    // --- State --------------------------------------------------------------------------------
    bool pAuto = false;    // the CHECK_TABLES command drives the window
    bool pKonec = false;   // Cancel was pressed
    // Runs what the automatic run tells the user after its list arrives, so that the unattended
    // run can name its command line around it; by default the message is simply shown.
    std::function<void(const std::function<void()>&)> messageScope = [](const std::function<void()>& show) { show(); };

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizKonec;

    // What the last analysis found: failed analyses (the memo's lines) and invalid rows.
    bool foundSomething() const { return failures_ > 0 || invalidRows_ > 0; }
    int invalidRowCount() const { return invalidRows_; }

    // --- Events and handlers ------------------------------------------------------------------
    void FormCreate();
    void setCaptions();
    // Starts reading the owner's tables (after asking whether to wait while another window holds
    // the session); false when no list can be read. `listed` tells how the reading ended.
    bool btRefreshClick();
    void btRepairClick();
    // Starts analysing the grid's current table, or every listed table from the first.
    void btAnalClick();
    void btAnalAllClick();
    void btCancelClick();
    void btExitClick();
    // The automatic run: list, then analyse every table.
    void tiStartTimer();

signals:
    // An analysis (of one table or all) has ended and its result is shown; `found` when it
    // found invalid rows or failed analyses. The automatic run ends with it even when no
    // analysis could start.
    void analysisEnded(bool found);
    // The list of tables has been read and shown, or could not be (`shown` false).
    void listed(bool shown);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void buildLayout();
    // btRefreshClick without the question: the checks, then the read on the session queue.
    bool listTables();
    void tablesRead(bool shown);
    void startAnalysis(QStringList tables);
    void analyseNext();
    void tableAnalysed(const std::optional<dbaccess::OracleError>& error);
    void showResult();
    void resultRead();
    bool refuseWhileAnalysing();

    workspace::Workspace& main_;
    bool analysing_ = false;
    bool listing_ = false;       // the list is being read
    bool autoAnalyse_ = false;   // the automatic run analyses every table once the list is read
    QString owner_;        // as the list was read
    QStringList queue_;    // the tables of the analysis under way
    int next_ = 0;
    int failures_ = 0;
    int invalidRows_ = 0;
    // Last: it ends its work before the data sets that work uses go.
    std::unique_ptr<ui::SessionQueue> sessionWork_;
};

} // namespace maintenance
