// The users tab: an installation's application users, their Oracle logins and the import from its own user table.
#include "deployment/TfmMoreUsers.h"

#include "access/OracleError.h"
#include "deployment/InstallationQueries.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <memory>

namespace deployment {

// Passes openInstUsers to openInstallations as its callback, so the users are read again only
// through that call and not on their own.
void TfmMoreUsers::btRfsUporClick() {
    openInstallations([this] { openInstUsers(); });
}

// Only the Insert button, with an installation selected and the data set in Insert state, stamps
// the new row with that installation's user index; any other button leaves the row untouched.
void TfmMoreUsers::DBNavigator2Click(ui::DataSetNavigator::Button button) {
    const std::optional<Installation> selected = selectedInstallation();
    if (button != ui::DataSetNavigator::Button::Insert || !selected || quInstUpor.state() != dbaccess::DataSetState::Insert)
        return;
    quInstUpor.setFieldValue(QStringLiteral("USERINDEX"), selected->userIndex);
}

// Runs before a user row is written: stamps the index, checks the name, refuses a name held
// elsewhere and creates the Oracle user when it is missing. Returning false keeps the row from
// being posted.
bool TfmMoreUsers::quInstUporBeforePost() {
    const std::optional<Installation> selected = selectedInstallation();
    // With no selected installation the index is a null QVariant, so the row is stamped with no
    // index.
    const QVariant userIndex = selected ? QVariant(selected->userIndex) : QVariant();
    quInstUpor.setFieldValue(QStringLiteral("USERINDEX"), userIndex);
    const QString typed = quInstUpor.field(QStringLiteral("USERNAME")).asString();
    // The upper-cased name is what is checked and created; the typed text only appears in the
    // message.
    const QString name = typed.toUpper();
    if (refusedName(name, QStringLiteral("USERNAME"), true))
        return false;
    try {
        // The row's own ROWID goes to the check with the name, so the row being edited can be set
        // apart from other rows holding that name.
        const QString ownRowid = quInstUpor.field(QStringLiteral("ROWID")).asString();
        if (registry_.userNameTaken(name, ownRowid)) {
            ui::showMessage(main_.dialogs(), QStringLiteral("Izbrani uporabnik že obstaja ! Index: ") + userIndex.toString() + QStringLiteral("  ") + typed);
            // The name is emptied and the row stays in edit, so that nothing without a name is stored.
            quInstUpor.setFieldValue(QStringLiteral("USERNAME"), QVariant());
            return false;
        }
        // A login that already exists is reused; only a missing one is created.
        if (!registry_.oracleUserExists(name))
            registry_.createApplicationUser(name);
    } catch (const dbaccess::OracleError& error) {
        ui::showError(main_.dialogs(), error.message());
        return false;
    }
    return true;
}

// Before a user row goes, its Oracle user is dropped. A refused name or a failing drop refuses the
// delete, so both the row and the login stay.
bool TfmMoreUsers::quInstUporBeforeDelete() {
    const QString name = quInstUpor.field(QStringLiteral("USERNAME")).asString();
    if (refusedName(name, QStringLiteral("USERNAME")))
        return false;
    try {
        registry_.execute(InstallationQueries::dropUser(name));
    } catch (const dbaccess::OracleError& error) {
        ui::showError(main_.dialogs(), error.message());
        return false;
    }
    return true;
}

// --- Import from the installation's user table ---------------------------------------------

void TfmMoreUsers::btPrepisiClick() {
    const std::optional<Installation> selected = selectedInstallation();
    // Nothing starts while an earlier operation runs or when no installation is selected.
    if (isRunning() || !selected)
        return;
    // The selected installation's own owner, whatever installation was chosen last elsewhere.
    selectOwner();
    // Failed names are gathered afresh for each run and reported once, at the end.
    notImported_.clear();
    // A copy, so the queued steps keep this installation even if the selection changes before they
    // run.
    const Installation installation = *selected;
    logonInstance(Owner::Plom, installation.instance, [this, installation] {
        // Shared, so the work step can fill the list and its completion, which runs later, can
        // read it.
        auto names = std::make_shared<QStringList>();
        // The first step reads the names still to import. Its completion then queues one step per
        // name, the finishing step and the final refresh, in that order.
        steps_.add(osOracleTMP, [this, names, installation] { *names = import_.pendingNames(installation.userName); },
                   [this, names, installation](const std::optional<dbaccess::OracleError>& error) {
                       // A failing read ends the import: no name is tried and the users are not
                       // read again.
                       if (error) {
                           ui::showError(main_.dialogs(), error->message());
                           return;
                       }
                       for (const QString& name : std::as_const(*names)) {
                           // A name counts as not imported when its step throws or importName
                           // returns false.
                           auto imported = std::make_shared<bool>(false);
                           steps_.add(osOracleTMP,
                                      [this, imported, name, index = installation.userIndex] { *imported = import_.importName(index, name); },
                                      [this, imported, name](const std::optional<dbaccess::OracleError>& failure) {
                                          if (failure || !*imported)
                                              notImported_ << name;
                                      });
                       }
                       // finish runs after every name step. Its failure is shown, but the users
                       // are still read again.
                       steps_.add(osOracleTMP, [this] { import_.finish(); },
                                  [this](const std::optional<dbaccess::OracleError>& failure) {
                                      if (failure)
                                          ui::showError(main_.dialogs(), failure->message());
                                  });
                       // The closing step takes no session. It reads the users again and names
                       // those left out; for example, if two of five names fail, both are listed,
                       // joined by ", ".
                       steps_.add([this] {
                           openInstUsers();
                           if (!notImported_.isEmpty())
                               ui::showMessage(main_.dialogs(), QStringLiteral("Ti uporabniki niso prepisani: ") + notImported_.join(QStringLiteral(", ")));
                       });
                   });
    });
    startOperation();
}

} // namespace deployment
