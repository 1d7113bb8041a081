// The audit window's commands: activation, the Auditing switch, the audit table list and the triggers.
#include "maintenance/TfmAudit.h"

#include "maintenance/AuditTriggers.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace maintenance {

// FormActivate queues its work as steps in this order, after the base activation: setting the
// package user when required, reading the Auditing value, refreshing the table list, reloading the
// job row and counting the triggers.
void TfmAudit::FormActivate() {
    ServerJobWindow::FormActivate();
    // Only in multi-installation mode does the audit package learn the connected user; an error
    // ends the activation here.
    if (main_.currMoreInstall) {
        // The user is copied when the activation runs, so the step sets the name that was
        // connected at that moment.
        const QString user = main_.connUser;
        steps().add([this, user] {
            quNastaviAuditUpor.setVariable(QStringLiteral("upor"), user);
            quNastaviAuditUpor.execute();
        });
    }
    ReadAuditParam();
    btRefreshClick();
    ReloadJobRow();
    CountAuditTriggers();
}

// The first step reads the value and the second shows it in the combo; the shared string carries
// it between them. With no row, the value is empty and the combo's text is cleared.
void TfmAudit::ReadAuditParam() {
    auto value = std::make_shared<QString>();
    steps().add(
        [this, value] {
            quLoadParamAuditing.close();
            quLoadParamAuditing.execute();
            *value = quLoadParamAuditing.eof() ? QString() : quLoadParamAuditing.field(QStringLiteral("VAL1_107")).asString();
            quLoadParamAuditing.close();
        },
        [this, value] { cbAudit->setEditText(*value); });
}

void TfmAudit::WriteAuditParam(const QString& value) {
    steps().add([this, value] {
        quSaveParamAuditing.setVariable(QStringLiteral("val"), value);
        quSaveParamAuditing.execute();
        // The new value is committed right after it is saved.
        main_.osOracle.commit();
    });
}

// The text is taken at click time. The permission check runs as a step, and its result decides
// whether the write is queued as a further step or the login message is shown.
void TfmAudit::btChangeAuditClick() {
    const QString value = cbAudit->currentText();
    auto allowed = std::make_shared<bool>(false);
    steps().add([this, allowed] { *allowed = FdmUser->CanSaveParam(); },
                [this, allowed, value] {
                    if (*allowed) WriteAuditParam(value);
                    else showMessage(QStringLiteral("Za shranjevanje parametrov je potrebna prijava."));
                });
}

void TfmAudit::btRefreshClick() {
    // The old list is cleared at once, so it does not stay on screen while the new one is read.
    meAudit->clear();
    auto lines = std::make_shared<QStringList>();
    steps().add(
        [this, lines] { *lines = readAuditTableLines(quAuditTabele, quAuditTrigger); },
        [this, lines] { meAudit->setPlainText(lines->join(u'\n')); });
}

void TfmAudit::CountAuditTriggers() {
    auto counts = std::make_shared<QList<QPair<QString, QString>>>();
    steps().add(
        [this, counts] { *counts = readAuditTriggerCounts(quAuditTriggON); },
        [this, counts] {
            // Both labels are cleared first, so a status missing from the result leaves its label
            // empty. For example, counts of only ("ENABLED", "12") show 12 and an empty disabled
            // count. A repeated status keeps its last count.
            laEnabledTriggers->clear();
            laDisabledTriggers->clear();
            for (const auto& [status, count] : *counts) {
                if (status == QLatin1String("ENABLED")) laEnabledTriggers->setText(count);
                else if (status == QLatin1String("DISABLED")) laDisabledTriggers->setText(count);
            }
        });
}

void TfmAudit::SetAuditTriggers(const QString& action) {
    // A failure stops at that trigger; the ones already changed stay changed and the counts are
    // not read again.
    steps().add([this, action] { switchAuditTriggers(quAuditTrigg, quDyn, action); });
}

void TfmAudit::btEnableTriggClick() {
    // The count is queued after the switch, so it reads the triggers as the switch left them.
    SetAuditTriggers(QStringLiteral("ENABLE"));
    CountAuditTriggers();
}

void TfmAudit::btDisableTriggClick() {
    SetAuditTriggers(QStringLiteral("DISABLE"));
    CountAuditTriggers();
}

} // namespace maintenance
