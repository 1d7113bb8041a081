// The PL/SQL source browser: an owner's stored code by kind, its source read-only, saved to a file or handed to a PL/SQL editor.
#pragma once

#include "platform/DialogTypes.h"
#include "ui/StatementRunner.h"

#include <QPair>
#include <functional>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace workspace {
class Workspace;
}

namespace ui {
class CodeEditor;
class CodeEditorToolBar;
}

namespace sqltools {

class TfmEditPL;

// Each opening creates a new one; it frees itself when closed. Reads run on the main session's
// worker, with the tree and the buttons disabled meanwhile.
class TfmplSQLStru : public QWidget {
    Q_OBJECT

public:
    explicit TfmplSQLStru(workspace::Workspace& main, QWidget* parent = nullptr);

    QLabel* laUpor = nullptr;
    QComboBox* cbUpor = nullptr;
    QLabel* laObjekt = nullptr;
    QLineEdit* edObjekt = nullptr;
    QLabel* laFilter = nullptr;
    QLineEdit* edFilter = nullptr;
    QPushButton* btRefresh = nullptr;
    QPushButton* btExit = nullptr;
    QTreeWidget* tvSQL = nullptr;
    QTreeWidgetItem* tnProc = nullptr;
    QTreeWidgetItem* tnFunc = nullptr;
    QTreeWidgetItem* tnpack = nullptr;
    QTreeWidgetItem* tnPackB = nullptr;
    QTreeWidgetItem* tnTrigger = nullptr;
    ui::CodeEditor* meSource = nullptr;
    ui::CodeEditorToolBar* meSourceBar = nullptr;
    QToolButton* spButton = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QStringList zacLista;
    platform::FileDialogRequest dlgSaveAs;

    void FormCreate();
    void setCaptions();
    void btRefreshClick();
    void tvSQLClick(QTreeWidgetItem* node);
    void spButtonClick();
    // Opens a new PL/SQL editor with the viewer's text, its first line made compilable; returns it.
    TfmEditPL* SpeedButton1Click();
    void btExitClick();
    bool isReading() const { return runner_.isRunning(); }

signals:
    void readFinished();

private:
    void read(std::function<void()> work, std::function<void()> show);
    void setBusy(bool busy);
    void showObjects();

    workspace::Workspace& main_;
    ui::StatementRunner runner_;
    std::function<void()> show_;
    QList<QPair<QString, QString>> objects_;
    QStringList users_;
};

} // namespace sqltools
