// The main window's menu commands for restricted session and the session list.
#include "shell/TfmMain.h"

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Query.h"
#include "ui/SessionQueue.h"
#include "workspace/RestrictedSession.h"

#include <memory>

namespace shell {

void TfmMain::mmRestrictedEnableClick() {
    if (sporocilo(QStringLiteral("Si prepričan, da želiš preprečiti prijave na bazo?")))
        switchRestrictedSession(QStringLiteral("ENABLE"));
}

void TfmMain::mmRestrictedDisableClick() {
    if (sporocilo(QStringLiteral("Si prepričan, da želiš omogočiti vsem uporabnikom prijavo na bazo?")))
        switchRestrictedSession(QStringLiteral("DISABLE"));
}

// The statements run on the activation's worker: another window's statement may hold the main
// session, and the windows go on painting while the switch waits for it.
void TfmMain::switchRestrictedSession(const QString& word) {
    if (!activationWork_->admitClick(osOracle))
        return;
    activationWork_->post(
        osOracle,
        [this, word] {
            dbaccess::Query query(osOracle);
            workspace::RestrictedSession::set(query, word);
        },
        {}, [this](const dbaccess::OracleError&) { dialogs().messageBox({napakaRestricted, {}, platform::MessageKind::Error}); });
}

void TfmMain::mmShowSessionClick() {
    if (!activationWork_->admitClick(osOracle))
        return;
    auto list = std::make_shared<QString>();
    activationWork_->post(
        osOracle,
        [this, list] {
            dbaccess::DataSet rows(osOracle);
            *list = workspace::RestrictedSession::unrestrictedSessions(rows);
        },
        [this, list] { dialogs().messageBox({*list, {}, platform::MessageKind::Information}); },
        [this](const dbaccess::OracleError& error) { dialogs().messageBox({error.message(), {}, platform::MessageKind::Error}); });
}

} // namespace shell
