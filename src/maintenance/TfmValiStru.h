// The structure validation window: ANALYZE ... VALIDATE STRUCTURE over an owner's tables, and the invalid rows and failures found.
#pragma once

#include "access/DataSet.h"
#include "ui/StatementRunner.h"

#include <QDialog>
#include <QString>
#include <QStringList>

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
// Analysing runs table by table on the statement runner: each ANALYZE that ends starts the next,
// and Cancel is read between tables. While it runs, the window refuses to close.
class TfmValiStru : public QDialog {
    Q_OBJECT
    // Read by the main window's close query without knowing this class.
    Q_PROPERTY(bool threadNadaljuj READ idle)

public:
    explicit TfmValiStru(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmValiStru() override;

    bool idle() const { return !analysing_; }

    // --- Components ---------------------------------------------------------------------------
    QLabel* Label1 = nullptr;   // "Owner:"
    QLineEdit* edUser = nullptr;
    QLabel* Label2 = nullptr;   // "Filter:"
    QLineEdit* edTabFilter = nullptr;
    QPushButton* btRefresh = nullptr;
    QPushButton* btRepair = nullptr;
    QPushButton* btExit = nullptr;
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

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizKonec;

    // What the last analysis found: failed analyses (the memo's lines) and invalid rows.
    bool foundSomething() const { return failures_ > 0 || invalidRows_ > 0; }
    int invalidRowCount() const { return invalidRows_; }

    // --- Events and handlers ------------------------------------------------------------------
    void FormCreate();
    void setCaptions();
    // Lists the owner's tables; false when no list could be shown.
    bool btRefreshClick();
    // Whether `owner` is a user of the database (throws the server's error).
    bool ownerExists(const QString& owner);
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

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void buildLayout();
    void startAnalysis(QStringList tables);
    void analyseNext();
    void tableAnalysed(quint64 run, const std::optional<dbaccess::OracleError>& error);
    void showResult();
    bool refuseWhileAnalysing();

    workspace::Workspace& main_;
    ui::StatementRunner runner_;
    quint64 tableRun_ = 0;
    bool analysing_ = false;
    QString owner_;        // as the list was read
    QStringList queue_;    // the tables of the analysis under way
    int next_ = 0;
    int failures_ = 0;
    int invalidRows_ = 0;
};

} // namespace maintenance
