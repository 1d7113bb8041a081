// The reference tree of a table: the tables its foreign keys reference, followed recursively, or the tables that reference its primary key.
#pragma once

#include "sqltools/ReferenceWalk.h"
#include "ui/StatementRunner.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace workspace {
class Workspace;
}

namespace sqltools {

// Opened window-modal over the PL/SQL editor; frees itself when closed. Each button's walk is
// one job on the main session's worker; the buttons wait for it.
class TfmRef : public QDialog {
    Q_OBJECT

public:
    explicit TfmRef(workspace::Workspace& main, QWidget* parent = nullptr);

    QString currUser;
    QString currTable;

    QLabel* Label1 = nullptr;
    QLineEdit* edUser = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edTabela = nullptr;
    QPushButton* btPrikazi = nullptr;
    QPushButton* btDep = nullptr;
    QTreeWidget* tvRef = nullptr;
    QPushButton* btExit = nullptr;

    void FormActivate();
    void btPrikaziClick();
    void btDepClick();
    void btExitClick();
    bool isReading() const { return runner_.isRunning(); }

signals:
    void filled();

protected:
    bool event(QEvent* event) override;

private:
    void walk(bool references);
    void setBusy(bool busy);

    workspace::Workspace& main_;
    ui::StatementRunner runner_;
    std::vector<TreeNode> read_;
};

} // namespace sqltools
