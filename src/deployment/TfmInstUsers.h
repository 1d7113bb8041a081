// The installation records editor: a free-form record per customer installation in ORVI_UTIL.ORVI_INST.
#pragma once

#include "access/DataSet.h"
#include "ui/SessionQueue.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class DataMemo;
class DataSetLineEdit;
class DataSetNavigator;
class DataSetModel;
}

namespace workspace {
class Workspace;
}

namespace deployment {

// Each opening makes a new window, which frees itself when closed. Every post is written, read
// back and committed at once; the navigator's Insert and Edit start a change. The rows are read
// on the window's session queue, which shows whom it waits for while another window holds the
// session.
class TfmInstUsers : public QWidget {
    Q_OBJECT

public:
    explicit TfmInstUsers(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmInstUsers() override;

    void btRefreshClick();
    void pcInstalationsChange(int index);
    void setCaptions();
    // The required fields of a record about to be posted; false refuses the post.
    bool quInstUsersBeforePost();

    // The three-line notes template that an empty INST_OS gets while it is edited.
    static QString osTemplate();

    // No read of the window waits for the session or runs.
    bool sessionWorkIdle() const { return sessionWork_->isIdle(); }

    dbaccess::DataSet quInstUsers;

    ui::DataSetNavigator* DBNavigator1 = nullptr;
    QLineEdit* edUpor = nullptr;
    QPushButton* btRefresh = nullptr;
    QLabel* laSession = nullptr;   // whom the window's waiting work waits for
    QTabWidget* pcInstalations = nullptr;
    QWidget* tabParam = nullptr;
    QWidget* tabInit = nullptr;
    QWidget* tabOraOS = nullptr;
    QWidget* tabSave = nullptr;
    QWidget* tabInstHints = nullptr;
    QLabel* laInstalation = nullptr;
    QLabel* laOracle = nullptr;
    QLabel* laVersion = nullptr;
    QLabel* laInstance = nullptr;
    QLabel* laLastVersion = nullptr;
    QLabel* laLastInstalation = nullptr;
    ui::DataSetLineEdit* dbeInstDesc = nullptr;
    ui::DataSetLineEdit* dbeInstVersion = nullptr;
    ui::DataSetLineEdit* dbeInstInstance = nullptr;
    ui::DataSetLineEdit* dbeInstCurrent = nullptr;
    ui::DataSetLineEdit* dbeInstLast = nullptr;
    ui::DataMemo* dbmFiles = nullptr;
    ui::DataMemo* dbmInit = nullptr;
    ui::DataMemo* dbmOS = nullptr;
    ui::DataMemo* dbmSave = nullptr;
    ui::DataMemo* dbmHints = nullptr;
    // The window shows one record at a time: its controls and the navigator share this model.
    ui::DataSetModel* dsInstUsers = nullptr;

private:
    // Reads the rows of users like `filter` on the session queue.
    void readRows(const QString& filter);

    workspace::Workspace& main_;
    int readsPending_ = 0;
    // Last: it ends its read before the data set goes.
    std::unique_ptr<ui::SessionQueue> sessionWork_;
};

} // namespace deployment
