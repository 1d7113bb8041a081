// Tests of the main window's connect command: activation, rights probe, version fields, caption, automatic confirmation.
#include "ConnectFixture.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "workspace/OracleVersion.h"

#include <QAction>
#include <QMenu>

namespace {

// Each test builds the main window after the fixture has written the DEMO alias.
class ConnectCommandTest : public ConnectFixture {
protected:
    void SetUp() override {
        ConnectFixture::SetUp();
        createMain();
    }
};

struct VersionCase {
    const char* server;
    const char* major;
    const char* minor;
    const char* full;
};

// The full version is padded to five parts, so 7.3.4 becomes 7.3.4.0.0. The minor part follows the
// rule tested in OracleVersionTest, which gives "." for two-digit majors.
TEST_F(ConnectCommandTest, ActivationConnectsAndShowsUserServerAndVersionInTheCaption) {
    const VersionCase cases[] = {
        {"7.3.4", "7", "3", "7.3.4.0.0"},
        {"8.1.7", "8", "1", "8.1.7.0.0"},
        {"11.2.0.4", "11", ".", "11.2.0.4.0"},
        {"19.0.0", "19", ".", "19.0.0.0.0"},
    };
    // The table's menu is hidden first so the check after activation proves activation made it
    // visible.
    main->mmSistemskiParametri->setVisible(false);
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.server);
        // Logging off before each case forces a fresh logon that reports the new server version.
        main->osOracle.logoff();
        hooks().setServerVersion(c.server);
        connectThroughCommand(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        main->FormActivate();

        ASSERT_TRUE(main->osOracle.isConnected());
        EXPECT_EQ(main->ORACLEVersion, c.major);
        EXPECT_EQ(main->ORACLEVersionDod, c.minor);
        EXPECT_EQ(main->ORACLEVersionAll, c.full);
        EXPECT_EQ(main->windowTitle(), QStringLiteral("PL/SQL Editor  PLOM@DEMO  Oracle:") + c.full + main->versionText());
        EXPECT_EQ(main->miVersion->text(), QStringLiteral("Version : ") + c.full + u'(' + c.minor + u')');
        EXPECT_EQ(main->miServer->text(), "Server  : DEMO");
        EXPECT_EQ(main->miUser->text(), "User    : PLOM");
        EXPECT_TRUE(main->mmCompare->menuAction()->isEnabled()) << "the connection-bound commands are enabled";
        EXPECT_FALSE(main->tbConnect->isChecked());
        EXPECT_TRUE(main->mmSistemskiParametri->isVisible()) << "the tool's system parameters table exists";
    }
}

// A row OracleVersion in the tool's parameter table is read by BeriParameter. Given to
// getOracleVersion, it becomes the full version as written, 19.3 without padding, and major and
// minor are taken from it instead of from the server.
TEST_F(ConnectCommandTest, VersionParameterOfTheToolOverridesTheServer) {
    auto util = logon(QStringLiteral("ORVI_UTIL"), QStringLiteral("ORVI_UTIL"));
    dbaccess::Query insert(*util);
    insert.setSqlText(QStringLiteral(
        "insert into orvi_util.sorvanesys (syssprem, sysvred, sysopis) values ('OracleVersion', '19.3', 'pinned')"));
    insert.execute();
    util->commit();
    logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));

    QString pinned;
    QString description;
    main->BeriParameter(QStringLiteral("OracleVersion"), pinned, description);
    const workspace::OracleVersionInfo version = workspace::getOracleVersion(main->osOracle, pinned);
    EXPECT_EQ(version.major, "19");
    EXPECT_EQ(version.minor, ".");
    EXPECT_EQ(version.all, "19.3");
}

// Major is the first two characters when a dot follows them, otherwise the first character unless
// that is a dot. Minor is the character at index 2: "123.4" gives 1 and 3, "10" gives 1 and
// nothing.
TEST(OracleVersionTest, MajorAndMinorRules) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"19.3", "19", "."}, {"8.1.7", "8", "1"}, {"9.2.0.1.0", "9", "2"}, {".5", "", ""},
        {"123.4", "1", "3"}, {"10", "1", ""},     {"", "", ""},
    };
    for (const auto& [text, major, minor] : cases) {
        EXPECT_EQ(workspace::oracleMajorVersion(QString::fromLatin1(text)), major) << text;
        EXPECT_EQ(workspace::oracleMinorVersion(QString::fromLatin1(text)), minor) << text;
    }
}

// The query on V$VERSION fails with error 942, so the version comes from the server's own version,
// padded to five parts.
TEST_F(ConnectCommandTest, BannerWithoutReleaseFallsBackToCompatible) {
    logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    hooks().failExecution("V$VERSION", 1, 942);
    hooks().setServerVersion("10.2.0.5");

    const workspace::OracleVersionInfo version = workspace::getOracleVersion(main->osOracle, QString());
    EXPECT_EQ(version.major, "10");
    EXPECT_EQ(version.all, "10.2.0.5.0");
    EXPECT_EQ(version.minor, ".");
}

// Without a session, Exit in the dialog shows the missing-rights message and ends the program with
// code 0, leaving the connection-bound commands disabled.
TEST_F(ConnectCommandTest, ExitOfTheDialogEndsTheProgramWithTheRightsMessage) {
    whenDialogShows([](shell::TfmConnect& dialog) { dialog.btExitClick(); });
    dialogs.answerMessage(platform::DialogResult::Ok, main->nizMissingRights);

    main->FormActivate();

    EXPECT_EQ(dialogs.terminatedWith(), 0);
    EXPECT_FALSE(main->osOracle.isConnected());
    EXPECT_FALSE(main->mmCompare->menuAction()->isEnabled());
}

// With a session already open, Exit only closes the dialog.
TEST_F(ConnectCommandTest, ExitOfTheDialogOnAConnectedProgramOnlyCancelsTheDialog) {
    logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    whenDialogShows([](shell::TfmConnect& dialog) { dialog.btExitClick(); });

    main->tbConnectClick();
    settleConnect();

    EXPECT_FALSE(dialogs.terminatedWith().has_value()) << "the program goes on";
    EXPECT_TRUE(main->osOracle.isConnected()) << "the session it had stays";
}

// With pAutoG and all three values set, the dialog logs on without a click, shows the save box
// disabled, and pAutoG is cleared afterwards.
TEST_F(ConnectCommandTest, ConnectCommandConfirmsItselfWithTheSaveBoxDisabled) {
    main->connUser = QStringLiteral("PLOM");
    main->connPassword = QStringLiteral("PLOM");
    main->connServer = QStringLiteral("DEMO");
    main->pAutoG = true;
    bool saveBoxEnabled = true;
    // Only looks: the dialog must confirm itself.
    whenDialogShows([&saveBoxEnabled](shell::TfmConnect& dialog) { saveBoxEnabled = dialog.cbConnect->isEnabled(); });

    main->tbConnectClick();
    settleConnect();

    EXPECT_TRUE(main->osOracle.isConnected());
    EXPECT_FALSE(saveBoxEnabled);
    EXPECT_FALSE(main->pAutoG);
}

// p_ScriptAudit makes the connect look for audit tables. PLOM's own tables give location L, after
// which it logs on again as PLOM.
TEST_F(ConnectCommandTest, AuditModeLogsOnAgainByItselfWhenAuditTablesExist) {
    main->p_ScriptAudit = true;
    connectThroughCommand(QStringLiteral("PLOM"), QStringLiteral("PLOM"));

    EXPECT_EQ(main->p_hostAudit, "L");
    EXPECT_TRUE(main->osOracle.isConnected());
    EXPECT_EQ(main->osOracle.logonUsername(), "PLOM");
    EXPECT_TRUE(main->pAutoG) << "the audit reconnect leaves the automatic flag set";
    EXPECT_FALSE(dialogs.terminatedWith().has_value());
}

// Dropping two of PLOM's AUD_ tables leaves too few to count, so the location is N and the program
// ends with code 0.
TEST_F(ConnectCommandTest, AuditModeWithoutAuditTablesEndsTheProgram) {
    auto plom = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    dbaccess::Query drop(*plom);
    for (const char* table : {"plom.aud_artikli", "plom.aud_partnerji"}) {
        drop.setSqlText(QStringLiteral("drop table ") + QLatin1String(table));
        drop.execute();
    }
    main->p_ScriptAudit = true;
    connectThroughCommand(QStringLiteral("PLOM"), QStringLiteral("PLOM"));

    EXPECT_EQ(main->p_hostAudit, "N");
    EXPECT_EQ(dialogs.terminatedWith(), 0);
}

// Disconnecting keeps the caption but disables the connection-bound commands; the next connect and
// activation write the new user into the caption.
TEST_F(ConnectCommandTest, DisconnectKeepsTheCaptionAndTheNextActivationConnectsAgain) {
    connectThroughCommand(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    main->FormActivate();
    const QString caption = main->windowTitle();

    main->mmDisconnectClick();
    EXPECT_FALSE(main->osOracle.isConnected());
    EXPECT_EQ(main->windowTitle(), caption);
    EXPECT_FALSE(main->mmCompare->menuAction()->isEnabled());

    connectThroughCommand(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    main->FormActivate();
    EXPECT_TRUE(main->windowTitle().contains(QStringLiteral("  PLOM@DEMO  Oracle:")));
}

// The application user in CurrentUserIpl is handed to the database at logon, where the login
// package returns it.
TEST_F(ConnectCommandTest, ApplicationUserIsRegisteredWithTheLoginPackage) {
    main->CurrentUserIpl = QStringLiteral("ADMIN");
    connectThroughCommand(QStringLiteral("PLOM"), QStringLiteral("PLOM"));

    dbaccess::DataSet user(main->osOracle);
    user.setSqlText(QStringLiteral("select plom.pckLogParam.getUser u from dual"));
    user.open();
    EXPECT_EQ(user.field(QStringLiteral("U")).asString(), "ADMIN");
}

} // namespace
