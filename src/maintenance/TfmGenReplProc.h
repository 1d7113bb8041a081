// The replace-procedure generator: the columns that hold a key, adjusted by hand per table, and a PL/SQL block that moves them from an old value to a new one.
#pragma once

#include "maintenance/ReplaceProcedure.h"

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace workspace {
class Workspace;
}

namespace maintenance {

// One window for the whole run: closing only hides it. The adjustments of a table live in its
// edit file OWNER_TABLE.rpl in the current folder; the block goes to OWNER_TABLE.sql there and is
// never run here.
class TfmGenReplProc : public QWidget {
    Q_OBJECT

public:
    explicit TfmGenReplProc(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmGenReplProc() override;

    // --- Components ---------------------------------------------------------------------------
    QLabel* laLastniki = nullptr;
    QLineEdit* edLastniki = nullptr;
    QLabel* laTabela = nullptr;
    QLineEdit* edTabela = nullptr;
    QLabel* laPolje = nullptr;
    QLineEdit* edPolje = nullptr;
    QToolButton* btRefresh = nullptr;
    QLabel* laLastnik = nullptr;
    QLineEdit* edLastnik = nullptr;
    QLabel* laPK = nullptr;
    QLineEdit* edPK = nullptr;
    QLabel* laType = nullptr;
    QLineEdit* edType = nullptr;
    QLabel* laLength = nullptr;
    QLineEdit* edLength = nullptr;
    QPushButton* btExit = nullptr;
    QTableWidget* sgTab = nullptr;   // the update list, one entry per row
    QLabel* laOldNiz = nullptr;
    QLineEdit* edOldNiz = nullptr;
    QLabel* laNewNiz = nullptr;
    QLineEdit* edNewNiz = nullptr;
    QPushButton* spDelete = nullptr;
    QPushButton* spSave = nullptr;
    QPushButton* spInsert = nullptr;
    QPushButton* spSaveInsert = nullptr;
    QPushButton* btPripraviProc = nullptr;
    QLabel* laFilter = nullptr;
    QLineEdit* edFilter = nullptr;
    QToolButton* btDodat = nullptr;
    QListWidget* cbDodatno = nullptr;   // a check list
    QPushButton* spPrenos = nullptr;

    ReplaceProcedure lists;   // aIzbPlus, aIzbMinus, aIzbvse

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizNoWrite;     // a file cannot be written
    QString nizBadInsert;   // Save Insert refuses the row

    // --- Events and handlers ------------------------------------------------------------------
    void FormCreate();
    void setCaptions();
    void edTabelaChange();
    void edTabelaExit();
    void edPoljeEnter();
    void btRefreshClick();
    void spDeleteClick();
    void spInsertClick();
    void spSaveInsertClick();
    void spSaveClick();
    void btDodatClick();
    void spPrenosClick();
    void btPripraviProcClick();
    void btExitClick();
    void readKeyColumn();

    // The grid is between Insert and Save Insert.
    bool inserting() const { return inserting_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBottom(QWidget* panel);
    void buildRight(QWidget* panel);
    ReplaceKey key() const;
    QString ownerList() const;
    // The update list in the grid, one row per listed entry; ends an insert under way.
    void showList();
    void setInserting(bool on);
    // The file in the current folder, found without regard to case.
    static QString localFile(const QString& name);
    bool writeFile(const QString& name, const QStringList& lines);

    workspace::Workspace& main_;
    bool inserting_ = false;
};

} // namespace maintenance
