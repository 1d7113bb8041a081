// The About box: program version, version history, installation hints and the command-line syntax.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace shell {

// English only; frees itself when closed, so every use of the menu item opens a new one.
class TfmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfmAbout(QWidget* parent = nullptr);

    QWidget* paHeader = nullptr;
    QLabel* imLogo = nullptr;
    QLabel* laMaker = nullptr;
    QTabWidget* pcAbout = nullptr;
    QTreeWidget* tvVersion = nullptr;
    QTreeWidget* tvInstalation = nullptr;
    QTreeWidget* tvStartParameters = nullptr;
    QWidget* paBottom = nullptr;
    QPushButton* btExit = nullptr;

    void btExitClick();
};

} // namespace shell
