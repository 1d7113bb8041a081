// The multi-installation manager: the installations of a hosting database, their owners, application users and rights.
#pragma once

#include "access/DataSet.h"
#include "access/Query.h"
#include "access/Session.h"
#include "deployment/Installation.h"
#include "deployment/InstallationImport.h"
#include "deployment/InstallationRegistry.h"
#include "deployment/InstallationSession.h"
#include "deployment/InvalidObjects.h"
#include "deployment/ScriptOverview.h"
#include "deployment/OperationSteps.h"
#include "ui/DataSetNavigator.h"
#include "ui/GridColumn.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace workspace {
class Workspace;
}

namespace ui {
class DataSetLineEdit;
class DataSetMemo;
class TThemedDBGrid;
}

namespace deployment {

// Slovenian only. Every opening creates a new window; closing only hides it. Grid posts are
// written and committed at once on the main session; every list is read, and what a post starts
// runs, as steps on a worker, so that the window never waits for a session another window holds. The long operations (rights, import of
// application users, deletion of an installation, the overview, compiling, re-creating invalid
// objects, the log repair, the audit run, the statement-table copy) each run as a chain of steps
// on worker threads (OperationSteps); meanwhile the commands are disabled and the window refuses
// to close. The second session osOracleTMP is logged on to one installation's database per
// operation. The pages are built in files of their own beside this frame.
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
    QWidget* tabSkripte = nullptr;
    QWidget* TabErrors = nullptr;
    QWidget* tabUsers = nullptr;
    QWidget* tabLogFile = nullptr;
    QWidget* tabInvalid = nullptr;
    QWidget* TabUpor = nullptr;
    QWidget* TabBrisiSkripte = nullptr;

    // Tab "Izvedene skripte".
    ui::TThemedDBGrid* dbgInstall = nullptr;
    ui::TThemedDBGrid* dbgNapake = nullptr;
    ui::DataSetMemo* dbmSkripta = nullptr;
    ui::DataSetMemo* dbmNapaka = nullptr;
    ui::TThemedDBGrid* dbgSkripte = nullptr;
    QComboBox* cbZap = nullptr;
    QCheckBox* cbIzvedeno = nullptr;
    QCheckBox* cbNapake = nullptr;
    QCheckBox* cbNeizvedeno = nullptr;
    QLineEdit* eddatumOD = nullptr;
    QLineEdit* edSkripte = nullptr;
    QRadioButton* rbManjkajoce = nullptr;
    QPushButton* btOsvezi = nullptr;

    // Tab "Napake".
    ui::TThemedDBGrid* DBGrid1 = nullptr;
    ui::TThemedDBGrid* DBGrid2 = nullptr;
    ui::TThemedDBGrid* DBGrid3 = nullptr;
    QPushButton* btErrorUporOsvezi = nullptr;
    QPushButton* btPrevediUpor = nullptr;

    // Tab "Popravi napake iz LOG datoteke".
    ui::TThemedDBGrid* dbgLog = nullptr;
    QPlainTextEdit* meLogFile = nullptr;
    QPlainTextEdit* meTrigg = nullptr;
    QLabel* laUpor = nullptr;
    QLineEdit* edLogFile = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* btIzvedi = nullptr;
    QPushButton* btPrevediSpecialneBloke = nullptr;
    QPushButton* btOrviEXS = nullptr;

    // Tab "Invalidni objekti".
    ui::TThemedDBGrid* dbgPrevedi = nullptr;
    ui::TThemedDBGrid* DBGUserNapake = nullptr;
    QPlainTextEdit* meProcedura = nullptr;
    QPlainTextEdit* meTmp = nullptr;
    QLabel* laLastnik = nullptr;
    QToolButton* spInvalidPlom = nullptr;
    QToolButton* spInvalidFaktur = nullptr;
    QPushButton* btPrevediInvalide = nullptr;
    QCheckBox* cbSamoInvalidni = nullptr;
    QPushButton* btInvalidRefresh = nullptr;

    // Tab "Brisi skripte".
    ui::TThemedDBGrid* sbBrisaneSkripte = nullptr;
    QLineEdit* edBrisiSkripteManjse = nullptr;
    QLineEdit* edBrisiSkripteLike = nullptr;
    QLineEdit* edBrisiSkripteOd = nullptr;
    QPushButton* btPrikazSkriptZaBrisanje = nullptr;
    QPushButton* btBrisanjeSkript = nullptr;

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
    dbaccess::DataSet quSkripte;
    dbaccess::DataSet quSCR_Pregled1;
    dbaccess::DataSet quScr_Pregled2;
    dbaccess::DataSet quNapake1;
    dbaccess::DataSet quNapake2;
    dbaccess::DataSet quErrorUpor;
    dbaccess::DataSet quErrors;
    dbaccess::DataSet quErrorsVrstice;
    dbaccess::DataSet quInvalid;       // the chosen owner's invalid objects, main session
    dbaccess::DataSet quInvalidTmp;    // the same on the installation's session, while re-creating
    dbaccess::DataSet quPrikaziZaBrisanje;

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
    // The same on a worker, queued as a step of the operation; a failure says "NAPAKA: " + the
    // text and the steps after it go on.
    void queueStatement(const QString& text);
    // Reads the installation list on a worker; `then` runs once both grids show it.
    void openInstallations(std::function<void()> then = {});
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

    // Tab "Izvedene skripte".
    void fillOverviewDate();
    void btOsveziClick();
    void showScriptDetail();
    void rbManjkajoceClick();
    void dbgInstallCellClick();
    void dbgNapakeDblClick();
    OverviewChoice overviewChoice() const;
    // Tab "Napake".
    void btErrorUporOsveziClick();
    void openErrors();
    void openErrorLines();
    void btPrevediUporClick();
    void DBGrid1CellClick();
    void DBGrid2CellClick();
    // The current row of the object grid, by its full name.
    std::optional<ObjectRef> errorObject() const;
    // Tab "Popravi napake iz LOG datoteke".
    void dbgLogCellClick();
    void Button1Click();
    void btIzvediClick();
    void btPrevediSpecialneBlokeClick();
    void btOrviEXSClick();
    // Tab "Invalidni objekti".
    void DBGUserNapakeCellClick();
    void btPrevediInvalideClick();
    void compileInvalidOnInstance(const QString& database, const QString& user, const QString& password);
    void compileOnInstance(const QString& database, const QString& user, const QString& password);
    void spInvalidPlomClick();
    void spInvalidFakturClick();
    void openInvalid(const QString& owner);
    // Tab "Brisi skripte".
    void btPrikazSkriptZaBrisanjeClick();
    void btBrisanjeSkriptClick();
    void edBrisiSkripteManjseExit();
    void sbBrisaneSkripteDblClick();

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
    static QList<ui::GridColumn> columnsOf(std::initializer_list<std::pair<const char*, int>> fields);
    ui::TThemedDBGrid* readOnlyGrid(QWidget* page, const char* name, QList<ui::GridColumn> columns);
    // Closes `dataSet`, gives it `sql` and the variables `bind` sets, and opens it (on a worker).
    static void reopen(dbaccess::DataSet& dataSet, const QStringList& sql, const std::function<void(dbaccess::SqlStatement&)>& bind);
    void buildUsersTab();
    void buildUporTab();
    void buildSkripteTab();
    void buildErrorsTab();
    void buildLogFileTab();
    void buildInvalidTab();
    void buildBrisiSkripteTab();
    void bindPageEvents();
    // Queues database work on the main session and starts the operation when none runs.
    void runOnMain(std::function<void()> work, std::function<void()> then);
    // Logs the second session on to `instance` without the parameter package; on failure shows
    // "Neuspešna prijava na instanco:" and `onSuccess` does not run.
    void logonPlain(const QString& instance, const QString& user, const QString& password, std::function<void()> onSuccess);
    void logTriggerPass(Owner kind, const QString& instance, const QString& fileName);
    void runAuditFiles(const QString& folder, const QStringList& files, const QString& owner);
    QString substituted(const QString& text) const;
    QWidget* closeButtonRow(QPushButton*& button, const QList<QWidget*>& left);
    void bindRowEvents();
    void startOperation();
    void operationFinished();
    void setCommandsEnabled(bool enabled);
    void refreshAfterDeletion();
    bool confirmDelete();
    // Shows the refusal of a value the name rule does not take; `required`: an empty one too.
    bool refusedName(const QString& value, const QString& caption, bool required = false);

    workspace::Workspace& main_;
    InstallationRegistry registry_;
    InstallationSession instance_;
    InstallationImport import_;
    OperationSteps steps_;
    bool logonFailed_ = false;       // a logon of the rights operation under way failed
    bool keepSecondSession_ = false; // the statement-table copy leaves its logon for the next one
    int auditErrors_ = 0;
    QStringList notImported_;
};

} // namespace deployment
