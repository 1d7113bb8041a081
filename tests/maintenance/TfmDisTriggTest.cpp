// The triggers window: an owner's triggers by status, enabling or disabling one or all, a failing
// ALTER, an owner name that cannot go into a statement, and Escape.
#include "MaintenanceFixture.h"

#include "maintenance/TfmDisTrigg.h"
#include "ui/DataSetMemo.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

using platform::DialogResult;

namespace {

// Each test starts with a window for owner PLOM. listed() waits for the window's queue and reads
// the trigger names of quTrigg, while status() asks the dictionary directly.
class TfmDisTriggTest : public MaintenanceFixture {
protected:
    void SetUp() override {
        MaintenanceFixture::SetUp();
        window = new maintenance::TfmDisTrigg(*main);
        window->edOwner->setText(QStringLiteral("PLOM"));
    }

    void TearDown() override {
        // window is a QPointer. If the window deleted itself on close it is null here, and
        // deleting null does nothing.
        delete window.data();
        MaintenanceFixture::TearDown();
    }

    QStringList listed() {
        EXPECT_TRUE(settle(*window));
        QStringList names;
        dbaccess::DataSet& triggers = window->quTrigg;
        // All rows are fetched before counting, so recordCount covers the whole result.
        triggers.fetchAll();
        for (int row = 0; row < triggers.recordCount(); ++row)
            names << triggers.field(row, triggers.fieldIndex(QStringLiteral("TRIGGER_NAME"))).asString();
        return names;
    }

    QString status(const QString& trigger) {
        // The name goes into the literal as given, so a caller doubles any quote itself, as with
        // 'Trg O''x' below.
        return dbaValue(QStringLiteral("select status from all_triggers where trigger_name = '%1'").arg(trigger));
    }

    QPointer<maintenance::TfmDisTrigg> window;
};

TEST_F(TfmDisTriggTest, ListsAnOwnersTriggersByStatusAsTheOwnerIsTyped) {
    // Activation alone lists the owner's triggers with the default status, disabled.
    window->FormActivate();
    QStringList disabled = listed();
    disabled.sort();
    EXPECT_EQ(disabled, (QStringList{QStringLiteral("AUDIT_LOG_LOGIN"), QStringLiteral("AUDIT_ORVI_ALM"),
                                     QStringLiteral("TRG_ARTIKLI_NAZIV")}));
    // The body memo is hidden until cbShowMemo is checked, and it then shows the current trigger's
    // text.
    EXPECT_TRUE(window->dbmBody->isHidden());
    window->cbShowMemo->setChecked(true);
    window->cbShowMemoClick();
    EXPECT_FALSE(window->dbmBody->isHidden());
    EXPECT_TRUE(window->dbmBody->toPlainText().contains(QStringLiteral("PCKAUDITKLIENT")));
    window->rbEnabled->setChecked(true);
    window->btRefreshClick();
    EXPECT_EQ(listed().size(), 4);
    // The owner is matched as typed, so lower-case plom finds no triggers.
    window->edOwner->setText(QStringLiteral("plom"));
    window->btRefreshClick();
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(TfmDisTriggTest, EnablesTheCurrentTriggerOrEveryListedOne) {
    window->btRefreshClick();
    ASSERT_EQ(listed().size(), 3);
    const QString first = listed().first();
    // Without cbAll, only the current trigger, the first row, is enabled.
    window->btEnableClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(status(first), QStringLiteral("ENABLED"));
    EXPECT_EQ(listed().size(), 3);   // the list stays until it is read again

    window->cbAll->setChecked(true);
    window->btEnableClick();
    // Enabling all walks every listed trigger and then reads the list again, so none is left. Six
    // enabled AUDIT triggers means the two listed ones joined the four already enabled.
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from all_triggers where trigger_name like 'AUDIT%' and status = 'ENABLED'")),
              QStringLiteral("6"));
    EXPECT_EQ(status(QStringLiteral("TRG_ARTIKLI_NAZIV")), QStringLiteral("ENABLED"));
}

TEST_F(TfmDisTriggTest, AFailingAlterStopsTheWalk) {
    // ADMIN lacks the privilege, so the ALTER raises ORA-01031, insufficient privileges.
    logonAs(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    window->btRefreshClick();
    ASSERT_EQ(listed().size(), 3);
    window->cbAll->setChecked(true);
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-01031"));
    window->btEnableClick();
    ASSERT_TRUE(settle(*window));
    // Neither trigger was enabled: the failing ALTER ended the walk.
    EXPECT_EQ(status(QStringLiteral("AUDIT_ORVI_ALM")), QStringLiteral("DISABLED"));
    EXPECT_EQ(status(QStringLiteral("AUDIT_LOG_LOGIN")), QStringLiteral("DISABLED"));
}

// Triggers named with blanks, a quote, SQL words and mixed case are enabled as themselves; the
// one whose name ends in "DISABLE --" does not disable AUDIT_ARTIKLI.
TEST_F(TfmDisTriggTest, TriggersWithCraftedNamesAreAlteredAsThemselves) {
    dbaExecute(QStringLiteral(R"(create table plom."Zz mixed" (x number))"));
    // Both triggers are created and then disabled, so they join the three disabled triggers of the
    // seed.
    for (const char* name : {"AUDIT_ARTIKLI DISABLE --", "Trg O'x"}) {
        dbaExecute(QStringLiteral(R"(create trigger plom."%1" before insert on plom."Zz mixed" for each row begin null; end;)")
                       .arg(QString::fromUtf8(name)));
        dbaExecute(QStringLiteral(R"(alter trigger plom."%1" disable)").arg(QString::fromUtf8(name)));
    }
    ASSERT_EQ(status(QStringLiteral("AUDIT_ARTIKLI")), QStringLiteral("ENABLED"));
    window->btRefreshClick();
    // Three seeded triggers plus the two crafted ones.
    ASSERT_EQ(listed().size(), 5);
    window->cbAll->setChecked(true);
    window->btEnableClick();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(status(QStringLiteral("AUDIT_ARTIKLI DISABLE --")), QStringLiteral("ENABLED"));
    EXPECT_EQ(status(QStringLiteral("Trg O''x")), QStringLiteral("ENABLED"));
    // The name ending in DISABLE -- was not run as SQL, so AUDIT_ARTIKLI is untouched.
    EXPECT_EQ(status(QStringLiteral("AUDIT_ARTIKLI")), QStringLiteral("ENABLED"));
}

TEST_F(TfmDisTriggTest, AnOwnerWithAQuoteIsRefusedBeforeAnyAlter) {
    window->btRefreshClick();
    ASSERT_EQ(listed().size(), 3);
    window->edOwner->setText(QStringLiteral("PLOM' x"));
    // The owner is refused and reported before any ALTER runs.
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Invalid owner name: PLOM' x"));
    window->btEnableClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(status(QStringLiteral("AUDIT_ORVI_ALM")), QStringLiteral("DISABLED"));
}

TEST_F(TfmDisTriggTest, EscapeClosesTheWindowAndDisablesNothing) {
    window->rbEnabled->setChecked(true);
    window->btRefreshClick();
    ASSERT_EQ(listed().size(), 4);
    window->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &escape);
    // The window may be destroyed or only hidden; the QPointer covers both cases.
    EXPECT_TRUE(waitUntil([&] { return window.isNull() || window->isHidden(); }));
    // As in the seed, four AUDIT triggers are enabled, so Escape disabled none.
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from all_triggers where trigger_name like 'AUDIT%' and status = 'ENABLED'")),
              QStringLiteral("4"));
}

} // namespace
