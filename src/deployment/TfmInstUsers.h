// The installation records editor: a free-form record per customer installation in ORVI_UTIL.ORVI_INST.
#pragma once

#include "access/DataSet.h"

#include <QWidget>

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
// back and committed at once; the navigator's Insert and Edit start a change.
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

    dbaccess::DataSet quInstUsers;

    ui::DataSetNavigator* DBNavigator1 = nullptr;
    QLineEdit* edUpor = nullptr;
    QPushButton* btRefresh = nullptr;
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
    void showMessage(const QString& text);

    workspace::Workspace& main_;
};

} // namespace deployment
