// The connect dialog: logs a session on to a database chosen from the alias file, and admits only permitted users.
#pragma once

#include "platform/Dialogs.h"
#include "shell/ConnectAdmission.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace dbaccess {
class Session;
}

namespace workspace {
class AliasFile;
class Workspace;
}

namespace shell {

// Any window may log any session on with it: the main window its shared session, a worksheet its
// own. Each use starts from the main window's fields; after a logon of the main session the
// dialog writes the connection back into them.
class TfmConnect : public QDialog {
    Q_OBJECT

public:
    TfmConnect(workspace::Workspace& main, platform::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TfmConnect() override;

    // Set by the opener before the dialog is shown.
    dbaccess::Session* doaOracle = nullptr;
    QPointer<QWidget> connForm;

    bool aiSaveLoginData() const { return FSaveLoginData; }
    void setAiSaveLoginData(bool on) { FSaveLoginData = on; }

    QLabel* laUser = nullptr;
    QLineEdit* edUser = nullptr;
    QLabel* laPassword = nullptr;
    QLineEdit* edPassword = nullptr;
    QLabel* laDatabase = nullptr;
    QComboBox* cbDatabases = nullptr;
    QCheckBox* cbConnect = nullptr;   // save user, database and password
    QCheckBox* cbSysdba = nullptr;
    QPushButton* btConnect = nullptr;
    QPushButton* btExit = nullptr;
    QTimer* tiAuto = nullptr;         // confirms the dialog once, one second after it is enabled

    void FormCreate();
    // Refills the fields from the main window; runs when the dialog is shown and again after
    // each of its own messages while it stays open.
    void FormActivate();
    void btConnectClick();
    void btExitClick();
    void tiAutoTimer();

    const QString& accessDeniedPrefix() const { return napakaConn; }
    dbaccess::DataSet& qryUsers() { return admission_.qryUsers(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void logonFailed();
    void buildControls();
    bool isMainSession() const;
    // Steps after an accepted logon: default owner, Save box, the fields of the owner window.
    void takeLogon(const QString& user, const QString& password, const QString& database);
    // After a logon through a connect string typed into the box, asks for a name to keep it under.
    void offerAlias(const workspace::AliasFile& aliases, const QString& database);

    workspace::Workspace& main_;
    platform::Dialogs& dialogs_;
    ConnectAdmission admission_;
    QString napakaConn;
    // A database name of the settings or the command line that the alias file does not list.
    QString unknownDatabase_;
    bool FSaveLoginData = false;
};

} // namespace shell
