// The constraint tree of one table: primary key, indexes, foreign keys, unique keys, check constraints and triggers.
#pragma once

#include "sqltools/ConstraintTree.h"
#include "ui/StatementRunner.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace workspace {
class Workspace;
}

namespace sqltools {

// Opened window-modal over the PL/SQL editor; frees itself when closed. The tree is read again
// at every activation, as one job on the main session's worker.
class TfmTableContent : public QDialog {
    Q_OBJECT

public:
    explicit TfmTableContent(workspace::Workspace& main, QWidget* parent = nullptr);

    QString cUpor;
    QString cTabela;
    QString cDBL;   // follows every dictionary view name; empty: this database

    QTreeWidget* TvTable = nullptr;
    QPushButton* btShowExit = nullptr;

    void FormActivate();
    void btShowExitClick();
    bool isReading() const { return runner_.isRunning(); }
    // The six groups, in the tree's order.
    QList<QTreeWidgetItem*> groups() const;

signals:
    void filled();

protected:
    bool event(QEvent* event) override;

private:
    void showGroups(const ConstraintGroups& groups);

    workspace::Workspace& main_;
    ui::StatementRunner runner_;
    ConstraintGroups read_;
};

} // namespace sqltools
