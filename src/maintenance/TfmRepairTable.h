// The table repair window: what of a damaged table can be read, and two ways out: DBMS_REPAIR or copying the readable rows.
#pragma once

#include "access/DataSet.h"
#include "access/Query.h"
#include "ui/StatementRunner.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace workspace {
class Workspace;
}

namespace maintenance {

// A new window for each opening; closing only hides it. Every statement on the table runs on
// the statement runner, one piece of work at a time; the result shows when it ends.
class TfmRepairTable : public QDialog {
    Q_OBJECT
    // Read by the main window's close query without knowing this class.
    Q_PROPERTY(bool threadNadaljuj READ idle)

public:
    explicit TfmRepairTable(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmRepairTable() override;

    bool idle() const { return !runner_.isRunning(); }

    // --- Components ---------------------------------------------------------------------------
    QLabel* Label1 = nullptr;   // "Owner:"
    QLineEdit* edUser = nullptr;
    QLabel* Label2 = nullptr;   // "Table:"
    QLineEdit* edTabela = nullptr;
    QPushButton* btOsvezi = nullptr;   // Retry
    QPushButton* btKonec = nullptr;
    QLabel* laTrenutna = nullptr;
    QLabel* laPK = nullptr;
    QLabel* laPKKljuc = nullptr;
    QLabel* laZapisi = nullptr;
    QLabel* laNapaka = nullptr;
    QLabel* laStatus = nullptr;
    QTabWidget* pcRepair = nullptr;
    QWidget* TabPrazno = nullptr;
    QWidget* tabDBMS = nullptr;
    QLabel* Label3 = nullptr;   // "Repaired records : "
    QLabel* laPoprZap = nullptr;
    QLabel* laPoprIndex = nullptr;
    QPushButton* btFix = nullptr;
    QPushButton* btFIndErrorRepair = nullptr;
    QWidget* tabRocno = nullptr;
    QLabel* Label4 = nullptr;   // "New table: "
    QLineEdit* edNewTable = nullptr;
    QPushButton* btCreateNew = nullptr;
    QLabel* laUseIndex = nullptr;
    QLineEdit* edUseIndex = nullptr;
    QLineEdit* edIndexFields = nullptr;
    QPushButton* btAddRec = nullptr;
    QLabel* Label5 = nullptr;   // "Rownum< :"
    QLineEdit* edRownum = nullptr;
    QPushButton* btFindError = nullptr;

    // --- Statements on the main session -------------------------------------------------------
    dbaccess::DataSet quPK;
    dbaccess::DataSet quPKKljuc;
    dbaccess::Query quFixCorrupted;
    dbaccess::Query quFindErrorRepair;
    dbaccess::Query quIndexError;
    dbaccess::Query quFreelists;
    dbaccess::Query quSkipCorruptBlocks;

    // --- State of the last Retry --------------------------------------------------------------
    QString p_trenTabela;     // OWNER.TABLE; empty when no table was found
    QString P_nizPK;          // the key index
    QString p_nizPKKljuc;     // its columns, each after a blank
    qint64 p_zapisov = -1;    // the row count; -1 when neither count could read it
    qint64 p_napaka = 0;      // the first row that cannot be read
    bool p_tabelaOK = true;
    bool p_pkOK = true;

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizNotExists, nizCount, nizDel, nizNiNi, nizCopy, nizCopyEnd, nizCrEnd, nizPoprIndex;
    QString nizBerljivi;      // every row reads
    QString nizVrstica;       // the row number is no whole number from 1 on
    QString nizNiKopije;      // the new table holds other than the rows before the damage
    QString nizNiBrisanja;    // the delete removed other than those rows

    // --- Events and handlers ------------------------------------------------------------------
    void FormCreate();
    void setCaptions();
    // Finds the table, its key index and its row count.
    void btOsveziClick();
    // COPY page: the first row that cannot be read.
    void btFindErrorClick();
    void btCreateNewClick();
    void btAddRecClick();
    // DBMS page: records the damaged blocks and shows their number.
    void btFIndErrorRepairClick();
    void btFixClick();
    void btKonecClick();

signals:
    // A piece of work on the runner has ended and its result is shown.
    void workDone();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    using Outcome = std::optional<dbaccess::OracleError>;

    void buildLayout();
    QWidget* buildDbmsPage();
    QWidget* buildCopyPage();
    void showMethodTabs(bool shown);
    void message(const QString& text, bool error = false);
    // Runs `work` on the runner; `then` gets its outcome on this thread.
    void runWork(std::function<void()> work, std::function<void(const Outcome&)> then);
    void workEnded(quint64 run, const Outcome& outcome);
    bool refuseWhileWorking();
    // The copy's second step, once the new table holds the rows before the damage.
    void deleteCopiedRows(qint64 row);
    // Binds :upor and :tabela (and the count) of a DBMS_REPAIR block.
    void prepareRepairBlock(dbaccess::Query& block, const QStringList& text, const QString& countBind);

    workspace::Workspace& main_;
    ui::StatementRunner runner_;
    quint64 workRun_ = 0;
    std::function<void(const Outcome&)> then_;
};

} // namespace maintenance
