// The multi-installation manager: the installations of a hosting database, their owners, application users and rights.
#pragma once

#include "access/DataSet.h"
#include "access/Query.h"
#include "access/Session.h"
#include "deployment/Installation.h"
#include "deployment/InstallationImport.h"
#include "deployment/InstallationRegistry.h"
#include "deployment/InstallationSession.h"
#include "deployment/OperationSteps.h"
#include "ui/DataSetNavigator.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace workspace {
class Workspace;
}

namespace ui {
class DataSetLineEdit;
class TThemedDBGrid;
}

namespace deployment {

// Slovenian only. Every opening creates a new window; closing only hides it. Grid posts are
// written and committed at once on the main session. The rights, the import of application
// users and the deletion of an installation each run as a chain of steps on worker threads
// (OperationSteps); meanwhile the commands are disabled and the window refuses to close.
// The second session osOracleTMP is logged on to one installation's database per operation.
class TfmMoreUsers : public QDialog {
    Q_OBJECT
    // Read by the main window's close query without knowing this class.
    Q_PROPERTY(bool threadNadaljuj READ workerIdle)

public:
    explicit TfmMoreUsers(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmMoreUsers() override;

    bool isRunning() const { return steps_.isRunning(); }
    bool workerIdle() const { return !isRunning(); }

    // --- Components ---------------------------------------------------------------------------
    QTabWidget* pcMU = nullptr;
    QWidget* tabUsers = nullptr;
    QWidget* TabUpor = nullptr;

    // Tab "Nastavitev instalacij".
    ui::TThemedDBGrid* dbUsers = nullptr;
    ui::DataSetLineEdit* dbeIndex = nullptr;
    ui::DataSetLineEdit* dbeInstanca = nullptr;
    ui::DataSetLineEdit* dbeUporabnik = nullptr;
    ui::DataSetLineEdit* dbeIme = nullptr;
    ui::DataSetLineEdit* dbePlom = nullptr;
    ui::DataSetLineEdit* DBEGesloPlom = nullptr;
    ui::DataSetLineEdit* dbeFaktur = nullptr;
    ui::DataSetLineEdit* DBEGesloFaktur = nullptr;
    ui::DataSetNavigator* DBNavigator1 = nullptr;
    QPushButton* brBrisanje = nullptr;
    QPushButton* btKonecUsers = nullptr;

    // Tab "Uporabniki".
    ui::TThemedDBGrid* dbgInst = nullptr;
    ui::TThemedDBGrid* dbgUpor = nullptr;
    QLineEdit* edInst = nullptr;
    QPushButton* btRfsUpor = nullptr;
    ui::DataSetNavigator* DBNavigator2 = nullptr;
    QPushButton* btPrepisi = nullptr;
    QPushButton* BtPravice = nullptr;
    QPushButton* btKonecUpor = nullptr;

    // --- Sessions and data sets ---------------------------------------------------------------
    dbaccess::Session osOracleTMP;   // logged on to one installation for one operation
    dbaccess::DataSet quInstal;      // the installation grid, editable
    dbaccess::DataSet quInst;        // the installation list the other tabs share
    dbaccess::DataSet quInstUpor;    // the selected installation's application users
    dbaccess::Query quDyn;

    // --- Operations shared by the tabs --------------------------------------------------------
    enum class Owner { Plom, Direru };
    // Queues the logon of the second session to `instance` as the owner whose credentials the
    // main window holds (currUserAsPlom or currUserAsFaktur); after a PLOM logon the parameter
    // package learns the application user. On failure "Neuspešna prijava na instanco:" is shown
    // and `onSuccess` does not run.
    void logonInstance(Owner kind, const QString& instance, std::function<void()> onSuccess);
    // One statement on the main session; with showError a failure says "NAPAKA: " + the text
    // and gives false, without it a failure is passed over.
    bool execStatement(const QString& text, bool showError);
    void openInstallations();
    void openInstUsers();
    void selectOwner();
    // "GRUPE" (group role and object grants for both owners) or "USERJI" (the role for the
    // application users), queued for `installation`; runs when the operation starts.
    void setRights(const QString& mode, const Installation& installation);
    // The installation list's current row, when there is one.
    std::optional<Installation> selectedInstallation() const;

    // --- Handlers -----------------------------------------------------------------------------
    void FormCreate();
    void pcMUChange();
    void DBNavigator1Click(ui::DataSetNavigator::Button button);
    void quInstalAfterInsert();
    void quInstalAfterEdit();
    bool quInstalBeforePost();
    void quInstalAfterPost();
    void quInstalAfterDelete();
    void brBrisanjeClick();
    void btRfsUporClick();
    void DBNavigator2Click(ui::DataSetNavigator::Button button);
    bool quInstUporBeforePost();
    bool quInstUporBeforeDelete();
    void btPrepisiClick();
    void BtPraviceClick();

    // --- Fields -------------------------------------------------------------------------------
    QString trenutniLastnik;
    QString trenStateUser = QStringLiteral("NONE");
    QString trenStaroGesloPlom;
    QString trenStaroGesloFaktur;

signals:
    // A queued operation (rights, import, deletion) has ended, however it ended.
    void operationEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;   // Esc: the same rule as closing

private:
    void buildUsersTab();
    void buildUporTab();
    QWidget* closeButtonRow(QPushButton*& button, const QList<QWidget*>& left);
    void bindRowEvents();
    void startOperation();
    void operationFinished();
    void setCommandsEnabled(bool enabled);
    void refreshAfterDeletion();
    bool confirmDelete();
    void showMessage(const QString& text);
    void showError(const QString& text);
    bool refusedName(const QString& value, const QString& caption);

    workspace::Workspace& main_;
    InstallationRegistry registry_;
    InstallationSession instance_;
    InstallationImport import_;
    OperationSteps steps_;
    bool logonFailed_ = false;       // a logon of the rights operation under way failed
    QStringList notImported_;
};

} // namespace deployment
