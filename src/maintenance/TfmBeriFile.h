// A text file of the database server, read through one of its directory objects.
#pragma once

#include "access/Query.h"
#include "maintenance/MaintenanceWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class CodeEditor;
class CodeEditorToolBar;
}

namespace maintenance {

// The window reads a server file in two calls: quBeriPot supplies the starting directory, and
// quBeri returns the text of the chosen file.
class TfmBeriFile : public MaintenanceWindow {
    Q_OBJECT

public:
    explicit TfmBeriFile(workspace::Workspace& main, QWidget* parent = nullptr);

    QLabel* laPath = nullptr;
    QLineEdit* edPath = nullptr;
    QLabel* laFileName = nullptr;
    QLineEdit* edFileName = nullptr;
    QPushButton* btRead = nullptr;
    QPushButton* btExit = nullptr;
    ui::CodeEditor* meTekst = nullptr;
    ui::CodeEditorToolBar* tbTekst = nullptr;

    // quBeriPot returns the default directory in retPot.
    dbaccess::Query quBeriPot;
    // quBeri takes direktorij and datoteka and returns the file's text in retNiz.
    dbaccess::Query quBeri;

    void FormCreate();
    void setCaptions();
    void btReadClick();
    void btExitClick();
};

} // namespace maintenance
