// The user comments notepad: free text kept in sqlComm.txt in the comments folder.
#pragma once

#include "platform/TextEncoding.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace workspace {
class Workspace;
}

namespace shell {

// Shown modally by the main window. The file is read once at creation; the text stays in the
// window until it is saved.
class TfmComments : public QDialog {
    Q_OBJECT

public:
    explicit TfmComments(workspace::Workspace& main, QWidget* parent = nullptr);

    QPlainTextEdit* meComments = nullptr;
    QPushButton* spSaveComments = nullptr;
    QPushButton* spExit = nullptr;

    void FormCreate();
    void setCaptions();
    void spSaveCommentsClick();
    void spExitClick();

    // The local file behind currCommentsFile + "sqlComm.txt".
    QString commentsFile() const;

private:
    workspace::Workspace& main_;
    // A file read in a Unicode encoding is written back in it.
    platform::TextEncoding encoding_ = platform::TextEncoding::Windows1250;
};

} // namespace shell
