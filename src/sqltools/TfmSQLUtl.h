// The index utility: lists the indexes that back no constraint and drops them all at once.
#pragma once

#include "access/DataSet.h"
#include "ui/StatementRunner.h"

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QStackedWidget;

namespace workspace {
class Workspace;
}

namespace ui {
class TThemedDBGrid;
}

namespace sqltools {

// Each opening creates a new one; it frees itself when closed. The list and the drops run on the
// main session's worker, with the buttons disabled meanwhile.
class TfmSQLUtl : public QWidget {
    Q_OBJECT

public:
    explicit TfmSQLUtl(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmSQLUtl() override;

    QMenuBar* mmSQLUtil = nullptr;
    QAction* mmDropIndexes = nullptr;
    QAction* mmExit = nullptr;
    QStackedWidget* pcSQLUtil = nullptr;
    QWidget* tabNull = nullptr;
    QWidget* tabDropIndexes = nullptr;
    QLabel* laTitle = nullptr;
    QLineEdit* edIdxFilter = nullptr;
    QLineEdit* edOwner = nullptr;
    QLineEdit* edTabFilter = nullptr;
    ui::TThemedDBGrid* dbgDropIndexes = nullptr;
    QPushButton* btRefresh = nullptr;
    QPushButton* btDrop = nullptr;
    dbaccess::DataSet quDropIndexes;

    void mmDropIndexesClick();
    void mmExitClick();
    void btRefreshClick();
    void btDropClick();
    bool isWorking() const { return runner_.isRunning(); }

signals:
    void workFinished();

private:
    void setBusy(bool busy);

    workspace::Workspace& main_;
    ui::StatementRunner runner_;
    // What the last Refresh listed: the drops act on these, whatever the boxes hold now.
    QString listedOwner_;
    QStringList listedIndexes_;
    bool refreshing_ = false;
    QString failedIndex_;
};

} // namespace sqltools
