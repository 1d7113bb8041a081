// The installations tab: new rows and their owners, password changes, group rights and the deletion of an installation.
#include "deployment/TfmMoreUsers.h"

#include "access/OracleError.h"
#include "deployment/DdlNameRule.h"
#include "deployment/InstallationQueries.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <memory>

namespace deployment {

namespace {

// The three values of trenStateUser. quInstalAfterPost acts only on kInsert and kEdit, so when the
// state is kNone a post queues nothing.
const QString kInsert = QStringLiteral("INSERT");
const QString kEdit = QStringLiteral("EDIT");
const QString kNone = QStringLiteral("NONE");

} // namespace

// Acts only for the navigator's Insert button, and only while quInstal really is in insert state.
// The new row's key fields come from registry_.newRowDefaults(). An OracleError from it is shown
// to the user rather than cancelling the insert.
void TfmMoreUsers::DBNavigator1Click(ui::DataSetNavigator::Button button) {
    if (button != ui::DataSetNavigator::Button::Insert || quInstal.state() != dbaccess::DataSetState::Insert)
        return;
    try {
        const InstallationRegistry::NewRow defaults = registry_.newRowDefaults();
        quInstal.setFieldValue(QStringLiteral("USERINDEX"), defaults.userIndex);
        quInstal.setFieldValue(QStringLiteral("INSTANCE"), defaults.instance);
        quInstal.setFieldValue(QStringLiteral("USERNAME"), defaults.userName);
        quInstal.setFieldValue(QStringLiteral("USER_PLOM"), defaults.userPlom);
        quInstal.setFieldValue(QStringLiteral("USER_FAKTUR"), defaults.userFaktur);
    } catch (const dbaccess::OracleError& error) {
        ui::showError(main_.dialogs(), error.message());
    }
    // Runs whether or not the defaults could be set.
    openInstallations();
}

void TfmMoreUsers::quInstalAfterInsert() {
    // Marks the coming post as an insert, so that quInstalAfterPost creates the owners and their
    // rights.
    trenStateUser = kInsert;
}

void TfmMoreUsers::quInstalAfterEdit() {
    // Marks the coming post as an edit. Only the insert branch, a delete or refreshAfterDeletion
    // set the state back to kNone, so kEdit stays until one of those or the next insert.
    trenStateUser = kEdit;
    // The passwords as the row held them before this edit.
    trenStaroGesloPlom = quInstal.field(QStringLiteral("PASS_PLOM")).asString();
    trenStaroGesloFaktur = quInstal.field(QStringLiteral("PASS_FAKTUR")).asString();
}

// Returning false refuses the post. The four fields are checked in order, and the first one that
// refusedName rejects ends the check.
bool TfmMoreUsers::quInstalBeforePost() {
    // Owner names and passwords become words of CREATE USER, GRANT and ALTER USER texts.
    for (const char* field : {"USER_PLOM", "PASS_PLOM", "USER_FAKTUR", "PASS_FAKTUR"}) {
        const QString name = QString::fromLatin1(field);
        if (refusedName(quInstal.field(name).asString(), name))
            return false;
    }
    return true;
}

void TfmMoreUsers::quInstalAfterPost() {
    // The row as stored, read once and used by both branches.
    const Installation posted = InstallationRegistry::fromRecord(quInstal);
    if (trenStateUser == kInsert) {
        // Each owner and password pair is handled on its own. For example, with USER_FAKTUR filled
        // but PASS_FAKTUR empty, only the PLOM owner's creation statements are queued.
        for (const auto& [user, password] : {std::pair{posted.userPlom, posted.passPlom}, std::pair{posted.userFaktur, posted.passFaktur}}) {
            if (user.isEmpty() || password.isEmpty())
                continue;
            for (const QString& statement : InstallationRegistry::ownerCreation(user, password))
                queueStatement(statement);
        }
        // The insert is handled once: the state returns to kNone, the group rights for both owners
        // are queued, and the whole queue is started.
        trenStateUser = kNone;
        setRights(QStringLiteral("GRUPE"), posted);
        startOperation();
    } else if (trenStateUser == kEdit) {
        // A password change is queued only when the owner's name is set and the posted password
        // differs from the edit-start snapshot. Changing only PASS_FAKTUR queues one statement.
        if (!posted.userPlom.isEmpty() && posted.passPlom != trenStaroGesloPlom)
            queueStatement(InstallationRegistry::passwordChange(posted.userPlom, posted.passPlom));
        if (!posted.userFaktur.isEmpty() && posted.passFaktur != trenStaroGesloFaktur)
            queueStatement(InstallationRegistry::passwordChange(posted.userFaktur, posted.passFaktur));
        startOperation();
    }
}

// After a delete no post is pending, so a following post queues nothing unless an insert or edit
// starts first.
void TfmMoreUsers::quInstalAfterDelete() {
    trenStateUser = kNone;
}

// --- Rights --------------------------------------------------------------------------------

void TfmMoreUsers::setRights(const QString& mode, const Installation& installation) {
    // "GRUPE" stores both owners' credentials in main_ and uses two nested logons. The PLOM owner
    // gets "GX". The DIRERU logon is queued only from inside the PLOM logon's success, and its
    // owner gets "X".
    if (mode == QStringLiteral("GRUPE")) {
        main_.currUserAsPlom = installation.userPlom;
        main_.currPassAsPlom = installation.passPlom;
        main_.currUserAsFaktur = installation.userFaktur;
        main_.currPassAsFaktur = installation.passFaktur;
        logonInstance(Owner::Plom, installation.instance, [this, installation] {
            steps_.add(osOracleTMP, [this, owner = installation.userPlom] { instance_.setRights(owner, QStringLiteral("GX")); });
            logonInstance(Owner::Direru, installation.instance, [this, installation] {
                steps_.add(osOracleTMP, [this, owner = installation.userFaktur] { instance_.setRights(owner, QStringLiteral("X")); });
            });
        });
    } else {
        // Any other mode stores only the PLOM owner's credentials, and that owner gets "U".
        main_.currUserAsPlom = installation.userPlom;
        main_.currPassAsPlom = installation.passPlom;
        logonInstance(Owner::Plom, installation.instance, [this, installation] {
            steps_.add(osOracleTMP, [this, owner = installation.userPlom] { instance_.setRights(owner, QStringLiteral("U")); });
        });
    }
    // A logoff of instance_ on osOracleTMP is queued in every mode.
    steps_.add(osOracleTMP, [this] { instance_.logoff(); });
}

void TfmMoreUsers::BtPraviceClick() {
    const std::optional<Installation> selected = selectedInstallation();
    // Nothing happens while an operation runs or when no installation row is selected.
    if (isRunning() || !selected)
        return;
    // Both modes run on the same row: first the group rights for both owners, then "U" for the
    // PLOM owner.
    setRights(QStringLiteral("GRUPE"), *selected);
    setRights(QStringLiteral("USERJI"), *selected);
    // The closing message is shown only when logonFailed_ is false.
    steps_.add([this] {
        if (!logonFailed_)
            ui::showMessage(main_.dialogs(), QStringLiteral("PRAVICE nastavljene"));
    });
    startOperation();
}

// --- Deleting an installation --------------------------------------------------------------

void TfmMoreUsers::brBrisanjeClick() {
    // Nothing is deleted while an operation runs or when the installations are closed or empty.
    if (isRunning() || !quInstal.isOpen() || quInstal.isEmpty())
        return;
    // A row still being typed is posted (or refused) first: the deletion works on stored rows.
    if (!dbUsers->dataModel()->postOrRetry([this] { brBrisanjeClick(); }) || isRunning())
        return;
    // The user must confirm; a refusal ends the click with nothing queued.
    if (!main_.sporocilo(QStringLiteral("BRISANJE UPORABNIKA - PAZITE !!!")))
        return;
    // Index and name are read now, before any step runs, so that later moves of the current row
    // cannot change what is deleted.
    const int userIndex = static_cast<int>(quInstal.field(QStringLiteral("USERINDEX")).asInteger());
    const QString userName = quInstal.field(QStringLiteral("USERNAME")).asString();
    // Shared between the listing step, which fills it on the main session, and the step's
    // completion, which reads it; the shared_ptr keeps it alive for both lambdas.
    auto users = std::make_shared<QStringList>();
    steps_.add(main_.osOracle, [this, users, userIndex] { *users = registry_.usersOf(userIndex); },
               [this, users, userIndex, userName](const std::optional<dbaccess::OracleError>& error) {
                   // When the listing fails, nothing is dropped and no row is deleted, but the
                   // list is still refreshed.
                   if (error) {
                       ui::showError(main_.dialogs(), error->message());
                       steps_.add([this] { refreshAfterDeletion(); });
                       return;
                   }
                   for (const QString& user : std::as_const(*users)) {
                       const QString statement = InstallationQueries::installationDropUser(user);
                       // A user name that DdlNameRule refuses is reported and skipped; the other
                       // users are still dropped.
                       if (!DdlNameRule::fits(user)) {
                           steps_.add([this] { ui::showMessage(main_.dialogs(), DdlNameRule::refusal(QStringLiteral("USERNAME"))); });
                           continue;
                       }
                       steps_.add(main_.osOracle, [this, statement] { registry_.execute(statement); },
                                  [this, statement](const std::optional<dbaccess::OracleError>& failure) {
                                      // A failed drop shows its statement, and the deletion goes
                                      // on.
                                      if (failure)
                                          ui::showMessage(main_.dialogs(), QStringLiteral("NAPAKA: ") + statement);
                                  });
                   }
                   // The registry rows are deleted after every drop step, whatever the drops'
                   // outcome.
                   steps_.add(main_.osOracle, [this, userIndex, userName] { registry_.deleteRows(userIndex, userName); },
                              [this](const std::optional<dbaccess::OracleError>& failure) {
                                  if (failure)
                                      ui::showError(main_.dialogs(), failure->message());
                              });
                   steps_.add([this] { refreshAfterDeletion(); });
               });
    startOperation();
}

// Resets the state. The grid is detached while quInstal is refreshed and fully fetched on the main
// session, then attached again even if that failed. After that, btRfsUporClick and
// openInstallations are called too.
void TfmMoreUsers::refreshAfterDeletion() {
    trenStateUser = kNone;
    dbUsers->setDataSet(nullptr);
    steps_.add(
        main_.osOracle,
        [this] {
            quInstal.refresh();
            quInstal.fetchAll();
        },
        [this](const std::optional<dbaccess::OracleError>& error) {
            if (error)
                ui::showError(main_.dialogs(), error->message());
            dbUsers->setDataSet(&quInstal);
        });
    btRfsUporClick();
    openInstallations();
}

} // namespace deployment
