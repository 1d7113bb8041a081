// The script builder: a project's files joined into one script, edited if need be and written to a folder of the drive map.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeView;

namespace workspace {
class Workspace;
}

namespace deployment {

// Shown modally from the project window, which hands it the script's lines (see ProjectScript);
// it frees itself when closed. The drive box lists the drive map's letters and the folder tree
// shows the chosen drive.
class TfmCreateScript : public QDialog {
    Q_OBJECT

public:
    TfmCreateScript(workspace::Workspace& main, const QStringList& script, QWidget* parent = nullptr);
    ~TfmCreateScript() override;

    // --- Components ---------------------------------------------------------------------------
    QLabel* laName = nullptr;
    QLineEdit* edName = nullptr;
    QComboBox* drc = nullptr;
    QTreeView* dlScript = nullptr;
    QPushButton* btCreate = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPlainTextEdit* meCreate = nullptr;

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizDef, nizPrep, nizNoWrite;

    // The folder the script goes to (a folder of this file system): the one chosen in the tree,
    // or the chosen drive's root.
    QString scriptFolder() const;
    void setScriptFolder(const QString& localFolder);

    void FormCreate(const QStringList& script);
    void setCaptions();
    void btCreateClick();
    void SpeedButton1Click();
    void drcChange();

private:

    workspace::Workspace& main_;
    QFileSystemModel* folders_ = nullptr;
    QString driveRoot_;
};

} // namespace deployment
