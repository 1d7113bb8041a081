// The audit window: the Auditing switch, the audit tables with their triggers, and enabling or
// disabling every audit trigger, by the window's own owner-qualified statements.
#include "MaintenanceFixture.h"

#include "engine/TestHooks.h"
#include "maintenance/AuditTriggers.h"
#include "maintenance/TfmAudit.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

using platform::DialogResult;

namespace {

class TfmAuditTest : public MaintenanceFixture {
protected:
    void activate(maintenance::TfmAudit& window) {
        // settle waits for the window's background work; the ASSERT returns only from this helper.
        window.FormActivate();
        ASSERT_TRUE(settle(window));
    }

    QString counts(const maintenance::TfmAudit& window) {
        // The text is enabled/disabled; an empty label leaves its side blank, as in "6/".
        return window.laEnabledTriggers->text() + u'/' + window.laDisabledTriggers->text();
    }
};

TEST_F(TfmAuditTest, ActivationShowsTheSwitchTheTablesAndTheCounts) {
    // The extra table's name is only three characters long, too short to name an audited table.
    dbaExecute(QStringLiteral("create table orvi_audit.aud (x number)"));
    maintenance::TfmAudit window(*main);
    activate(window);
    EXPECT_EQ(window.cbAudit->currentText(), QStringLiteral("FALSE"));
    // The starting database has four enabled and two disabled audit triggers, as the later tests
    // also expect.
    EXPECT_EQ(counts(window), QStringLiteral("4/2"));
    const QStringList lines = window.meAudit->toPlainText().split(u'\n');
    // Each line has the owner-qualified audit table, two tabs, the audited table, two tabs, and
    // the trigger with its status.
    EXPECT_TRUE(lines.contains(QStringLiteral("ORVI_AUDIT.AUD_ARTIKLI\t\tARTIKLI\t\ttrigger:AUDIT_ARTIKLI (ENABLED)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ORVI_AUDIT.AUD_LOG_LOGIN\t\tLOG_LOGIN\t\ttrigger:AUDIT_LOG_LOGIN (DISABLED)")));
    // A name shorter than five characters names no audited table.
    EXPECT_TRUE(lines.contains(QStringLiteral("ORVI_AUDIT.AUD")));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("AUDIT PLOM@DEMO"));
}

TEST_F(TfmAuditTest, TheSwitchIsSavedAsTypedWhenTheApplicationAllowsIt) {
    maintenance::TfmAudit window(*main);
    window.cbAudit->setEditText(QStringLiteral("MAYBE"));
    window.btChangeAuditClick();
    ASSERT_TRUE(settle(window));
    // The combo is cleared before it is read again, so the text that shows can only come from the
    // stored parameter.
    window.cbAudit->setEditText(QString());
    window.ReadAuditParam();
    ASSERT_TRUE(settle(window));
    EXPECT_EQ(window.cbAudit->currentText(), QStringLiteral("MAYBE"));

    // Logged on as SYSTEM, the save shows the logon message and leaves the stored value at
    // "MAYBE".
    logonAs(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
    window.cbAudit->setEditText(QStringLiteral("TRUE"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Za shranjevanje parametrov je potrebna prijava."));
    window.btChangeAuditClick();
    ASSERT_TRUE(settle(window));
    EXPECT_EQ(dbaValue(QStringLiteral("select val1_107 from plom.pr107par where attr_007 = 'Auditing'")), QStringLiteral("MAYBE"));
}

TEST_F(TfmAuditTest, EnableAndDisableAllChangeOnlyWhatDiffers) {
    maintenance::TfmAudit window(*main);
    // Starting from 4/2, Enable turns on the two disabled triggers, so six are enabled and none
    // disabled.
    window.btEnableTriggClick();
    ASSERT_TRUE(settle(window));
    EXPECT_EQ(counts(window), QStringLiteral("6/"));
    // With every trigger enabled, Enable sends no ALTER at all: the first one would fail here,
    // and it is still waiting afterwards.
    hooks().failExecution("ALTER TRIGGER", 1, 4080);
    window.btEnableTriggClick();
    ASSERT_TRUE(settle(window));
    EXPECT_EQ(counts(window), QStringLiteral("6/"));
    EXPECT_THROW(dbaExecute(QStringLiteral("ALTER TRIGGER PLOM.AUDIT_ARTIKLI ENABLE")), dbaccess::OracleError);

    // Disable all turns every one of the six off.
    window.btDisableTriggClick();
    ASSERT_TRUE(settle(window));
    EXPECT_EQ(counts(window), QStringLiteral("/6"));
}

// Audit triggers named with blanks, SQL words and mixed case are altered as themselves: the one
// whose name ends in "DISABLE --" is enabled, and AUDIT_ARTIKLI is not disabled through it.
TEST_F(TfmAuditTest, TriggersWithCraftedNamesAreAlteredAsThemselves) {
    dbaExecute(QStringLiteral(R"(create table plom."Zz mixed" (x number))"));
    for (const char* name : {"AUDIT_ARTIKLI DISABLE --", "AUDIT_Zz mixed", "AUDIT_O'x"}) {
        dbaExecute(QStringLiteral(R"(create trigger plom."%1" before insert on plom."Zz mixed" for each row begin null; end;)")
                       .arg(QString::fromUtf8(name)));
        dbaExecute(QStringLiteral(R"(alter trigger plom."%1" disable)").arg(QString::fromUtf8(name)));
    }
    dbaExecute(QStringLiteral("alter trigger plom.audit_artikli enable"));
    maintenance::TfmAudit window(*main);
    window.btEnableTriggClick();
    ASSERT_TRUE(settle(window));
    // No AUDIT trigger is left disabled, so each of the three crafted names was enabled under its
    // exact name.
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from all_triggers where trigger_name like 'AUDIT%' and status = 'DISABLED'")),
              QStringLiteral("0"));
    EXPECT_EQ(dbaValue(QStringLiteral("select status from all_triggers where trigger_name = 'AUDIT_ARTIKLI'")),
              QStringLiteral("ENABLED"));
}

TEST_F(TfmAuditTest, AnotherUserStopsAtTheFirstTriggerItMayNotAlter) {
    logonAs(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    maintenance::TfmAudit window(*main);
    activate(window);
    // ADMIN may not alter the triggers; the first ALTER fails with ORA-01031 and its message ends
    // the run.
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-01031"));
    window.btDisableTriggClick();
    ASSERT_TRUE(settle(window));
    // After the failure the labels are not read again, and the database still has four enabled
    // triggers, so nothing was disabled.
    EXPECT_EQ(counts(window), QStringLiteral("4/2"));   // not read again
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from all_triggers where trigger_name like 'AUDIT%' and status = 'ENABLED'")),
              QStringLiteral("4"));
}

TEST_F(TfmAuditTest, OnlyAMultiInstallationRunRegistersTheAuditUser) {
    // Any call of setAuditUser fails here, so that a call shows.
    hooks().failExecution("setAuditUser", 1, 6550);
    maintenance::TfmAudit window(*main);
    activate(window);
    // Text appears, so this activation ran past the point where setAuditUser would have failed.
    EXPECT_FALSE(window.meAudit->toPlainText().isEmpty());

    main->currMoreInstall = true;
    window.meAudit->clear();
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-06550"));
    activate(window);
    // With currMoreInstall set, setAuditUser is called, its failure is shown, and the text stays
    // empty.
    EXPECT_TRUE(window.meAudit->toPlainText().isEmpty());   // the activation stopped there
}

TEST(TfmAuditLineTest, TheAuditedTableIsTheNameAfterItsPrefix) {
    using maintenance::TfmAudit;
    EXPECT_EQ(maintenance::auditedTable(QStringLiteral("AUD_PR107PAR")), QStringLiteral("PR107PAR"));
    // The four-character prefix is removed and at most ten characters are kept:
    // "AUD_A_VERY_LONG_NAME" gives "A_VERY_LON"; "AUD" gives an empty name.
    EXPECT_EQ(maintenance::auditedTable(QStringLiteral("AUD_A_VERY_LONG_NAME")), QStringLiteral("A_VERY_LON"));
    EXPECT_EQ(maintenance::auditedTable(QStringLiteral("AUD")), QString());
    // With an empty table and trigger, the line is only owner.name.
    EXPECT_EQ(maintenance::auditLine(QStringLiteral("ORVI_AUDIT"), QStringLiteral("AUD"), QString(), QString()), QStringLiteral("ORVI_AUDIT.AUD"));
}

} // namespace
