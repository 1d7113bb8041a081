// The main window's menu commands for restricted session and the session list.
#include "shell/TfmMain.h"

#include "access/OracleError.h"

namespace shell {

void TfmMain::mmRestrictedEnableClick() {
    if (sporocilo(QStringLiteral("Si prepričan, da želiš preprečiti prijave na bazo?")))
        setRestrictedSession(QStringLiteral("ENABLE"));
}

void TfmMain::mmRestrictedDisableClick() {
    if (sporocilo(QStringLiteral("Si prepričan, da želiš omogočiti vsem uporabnikom prijavo na bazo?")))
        setRestrictedSession(QStringLiteral("DISABLE"));
}

void TfmMain::mmShowSessionClick() {
    QString list;
    try {
        listUnrestrictedSessions(QStringLiteral("P"), list);
    } catch (const dbaccess::OracleError& error) {
        dialogs().messageBox({error.message(), {}, platform::MessageKind::Error});
    }
}

} // namespace shell
