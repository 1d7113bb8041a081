// The unattended run on several servers and installations: logons through the real connect dialog.
#include "access/DataSet.h"
#include "access/Query.h"

#include "UnattendedRunFixture.h"
#include "../ui/UiTestSupport.h"

namespace {

// The run takes each server listed in instance.txt in turn and runs the whole cmds.txt there: the
// CONNECT line, then SCRIPT, which the fake window handles.
class ServerListTest : public ConnectingRunTest {
protected:
    void SetUp() override {
        ConnectingRunTest::SetUp();
        writeProgramFile(QStringLiteral("instance.txt"), "SRV1\r\nSRV2\r\nSRV3\r\n");
        writeProgramFile(QStringLiteral("cmds.txt"), "CONNECT plom plom srv1\r\nSCRIPT upg\r\n");
    }

    // The first activation logs on through the self-confirming connect dialog of the CONNECT line.
    void runWith(const std::vector<DrivenResult>& results) {
        // The "@" argument names the command file the first activation runs.
        createMain({"@cmds.txt"});
        // The fake records the server of each run and returns the result at the same index. A run
        // past the end of results makes at() throw, failing the test.
        registerWindow(QStringLiteral("SCRIPT")).act = [this, results](workspace::Workspace& m, DrivenCommand&) {
            servers << m.connServer;
            return results.at(static_cast<size_t>(servers.size() - 1));
        };
        main->FormActivate();
    }

    QStringList servers;
};

// One run per server, in listed order. The user timer confirmed three connect dialogs, and the
// close timer is started at the end.
TEST_F(ServerListTest, ListRunsOncePerServerAndLaterLogonsWaitForTheUser) {
    runWith({DrivenResult::Done, DrivenResult::Done, DrivenResult::Done});
    EXPECT_EQ(servers, (QStringList{"SRV1", "SRV2", "SRV3"}));
    EXPECT_EQ(logonsByTheUser, 3);
    EXPECT_TRUE(closes());
}

// KeepOpen from SRV2 does not stop SRV3, but the close timer stays off.
TEST_F(ServerListTest, FailureOnAnEarlierServerKeepsTheProgramOpen) {
    runWith({DrivenResult::Done, DrivenResult::KeepOpen, DrivenResult::Done});
    EXPECT_EQ(servers.size(), 3);
    EXPECT_FALSE(closes());
}

// Twenty-two identical lines bring a warning whose text contains "22 servers". Only 20 runs
// follow; at() would throw on a 21st.
TEST_F(ServerListTest, MoreThanTwentyServersAreCutWithAWarning) {
    QByteArray list;
    for (int i = 0; i < 22; ++i)
        list += "SRV1\r\n";
    writeProgramFile(QStringLiteral("instance.txt"), list);
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("22 servers"));
    runWith(std::vector<DrivenResult>(20, DrivenResult::Done));
    EXPECT_EQ(servers.size(), 20);
}

// One command file for the parametrised test, with the user and server expected after the run;
// name becomes the test's suffix.
struct ReconnectCase {
    const char* name;
    const char* commands;
    const char* user;     // logged on after the run
    const char* server;   // a later CONNECT keeps the server (each server of instance.txt runs the
                          // whole file); only the audit server is taken from it
};

class ReconnectTest : public ConnectingRunTest, public ::testing::WithParamInterface<ReconnectCase> {};

// A CONNECT on the second line keeps the first logon. One on the third line, after OWNER, logs on
// as its user. One to the audit alias keeps PLOM but records ORVIAUDT as server. No dialog is left
// for the user timer.
TEST_P(ReconnectTest, OnlyConnectFromTheThirdLineOnReconnects) {
    writeProgramFile(QStringLiteral("cmds.txt"), GetParam().commands);
    createMain({"@cmds.txt"});
    main->FormActivate();
    EXPECT_EQ(main->osOracle.logonUsername().toUpper(), QString::fromLatin1(GetParam().user));
    EXPECT_EQ(main->connServer, QString::fromLatin1(GetParam().server));
    EXPECT_EQ(logonsByTheUser, 0);   // every logon of a CONNECT confirms itself
    EXPECT_TRUE(closes());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReconnectTest,
    ::testing::Values(
        ReconnectCase{"SecondLine", "CONNECT plom plom srv1\r\nCONNECT direru direru srv2\r\n", "PLOM", "SRV1"},
        ReconnectCase{"ThirdLine", "CONNECT plom plom srv1\r\nOWNER PLOM\r\nCONNECT direru direru srv2\r\n", "DIRERU", "SRV1"},
        ReconnectCase{"AuditLink", "CONNECT plom plom srv1\r\nOWNER PLOM\r\nCONNECT plom plom orviaudt\r\n", "PLOM", "ORVIAUDT"}),
    [](const ::testing::TestParamInfo<ReconnectCase>& info) { return std::string(info.param.name); });

// With PLOM.AUDIT_PARAMS emptied, connecting to the audit alias makes the dialogs record
// termination with code 0. SCRIPT never receives a command, and the close timer is not started.
TEST_F(ConnectingRunTest, MissingAuditLinkEndsTheProgramAtOnce) {
    auto plom = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    dbaccess::Query sql(*plom);
    sql.setSqlText(QStringLiteral("DELETE FROM PLOM.AUDIT_PARAMS"));
    sql.execute();
    // Committed so the sessions of the run see the emptied table.
    plom->commit();
    writeProgramFile(QStringLiteral("cmds.txt"),
                     "CONNECT plom plom srv1\r\nOWNER PLOM\r\nCONNECT plom plom orviaudt\r\nSCRIPT upg\r\n");
    createMain({"@cmds.txt"});
    FakeWindow& window = registerWindow(QStringLiteral("SCRIPT"));
    main->FormActivate();
    EXPECT_EQ(dialogs.terminatedWith(), std::optional<int>(0));
    EXPECT_TRUE(window.received.empty());
    EXPECT_FALSE(closes());
}

// --- The multi-installation run ----------------------------------------------------------------

class MultiInstallationTest : public ConnectingRunTest {
protected:
    // As SYSTEM, two installations on SRV1 are made, each with two users who may log on and update
    // ORVI_INSTALATIONS. The ORVI_EXS row marks UPG as run for INST_B. vecInstalacij with "SRV1
    // TRUE" turns on the multi-installation run, which the test checks through currMoreInstall.
    void SetUp() override {
        ConnectingRunTest::SetUp();
        auto system = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
        dbaccess::Query sql(*system);
        const QStringList statements{
            "DELETE FROM ORVI_UTIL.ORVI_INSTALATIONS",
            "INSERT INTO ORVI_UTIL.ORVI_INSTALATIONS (USERINDEX, INSTANCE, USER_PLOM, PASS_PLOM, USER_FAKTUR, "
            "PASS_FAKTUR) VALUES (1, 'SRV1', 'INST_A', 'PA', 'FAKT_A', 'FA')",
            "INSERT INTO ORVI_UTIL.ORVI_INSTALATIONS (USERINDEX, INSTANCE, USER_PLOM, PASS_PLOM, USER_FAKTUR, "
            "PASS_FAKTUR) VALUES (2, 'SRV1', 'INST_B', 'PB', 'FAKT_B', 'FB')",
            // INST_B has run the script already.
            "INSERT INTO ORVI_UTIL.ORVI_EXS (SCRIPT_NAME, SCRIPT_COUNTER, SCRIPT_STAT, SCRIPT_OWNER) "
            "VALUES ('UPG', 1, 'X', 'INST_B')",
            "INSERT INTO PLOM.ISEC_USERS (USER__ID, USERNAME, USERADMI) VALUES (901, 'INST_A', 1)",
            "INSERT INTO PLOM.ISEC_USERS (USER__ID, USERNAME, USERADMI) VALUES (902, 'INST_B', 1)",
            "CREATE USER INST_A IDENTIFIED BY PA",
            "CREATE USER INST_B IDENTIFIED BY PB",
            "GRANT CONNECT TO INST_A",
            "GRANT CONNECT TO INST_B",
            "GRANT UPDATE ON ORVI_UTIL.ORVI_INSTALATIONS TO INST_A",
            "GRANT UPDATE ON ORVI_UTIL.ORVI_INSTALATIONS TO INST_B",
            "INSERT INTO PLOM.ISEC_USERS (USER__ID, USERNAME, USERADMI) VALUES (903, 'FAKT_A', 1)",
            "INSERT INTO PLOM.ISEC_USERS (USER__ID, USERNAME, USERADMI) VALUES (904, 'FAKT_B', 1)",
            "CREATE USER FAKT_A IDENTIFIED BY FA",
            "CREATE USER FAKT_B IDENTIFIED BY FB",
            "GRANT CONNECT TO FAKT_A",
            "GRANT CONNECT TO FAKT_B",
            "GRANT UPDATE ON ORVI_UTIL.ORVI_INSTALATIONS TO FAKT_A",
            "GRANT UPDATE ON ORVI_UTIL.ORVI_INSTALATIONS TO FAKT_B",
        };
        for (const QString& statement : statements) {
            sql.setSqlText(statement);
            sql.execute();
        }
        system->commit();
        writeProgramFile(QStringLiteral("vecInstalacij"), "SRV1 TRUE\r\n");
        writeProgramFile(QStringLiteral("MU_CMDS.TXT"), "CONNECT plom plom srv1\r\nSCRIPT upg\r\nGRANT PLOM ZDR\r\n");
    }
};

// SCRIPT runs only under INST_A, while GRANT runs for both installations with arguments per
// installation. The error flag leaves E as INST_A's status and INST_B shows X, both with a date.
// Afterwards the caption and the main session are PLOM again, and the program stays open.
TEST_F(MultiInstallationTest, EachInstallationRunsUnderItsOwnOwnerAndGetsItsStatus) {
    createMain({"@MU_CMDS.TXT"});
    ASSERT_TRUE(main->currMoreInstall);
    QStringList scriptOwners;
    registerWindow(QStringLiteral("SCRIPT")).act = [&scriptOwners](workspace::Workspace& m, DrivenCommand&) {
        scriptOwners << m.osOracle.logonUsername().toUpper();
        m.pExecuteScriptNapaka = true;   // the script stopped on an error
        return DrivenResult::Done;
    };
    QStringList grants;
    registerWindow(QStringLiteral("GRANT")).act = [&grants](workspace::Workspace&, DrivenCommand& command) {
        grants << command.value1 + u'/' + command.value2;
        return DrivenResult::Done;
    };
    main->FormActivate();

    EXPECT_EQ(scriptOwners, QStringList{"INST_A"});   // INST_B has rows of the script already
    EXPECT_EQ(grants, (QStringList{"INST_A/GNST_A", "INST_B/GNST_B"}));
    EXPECT_EQ(logonsByTheUser, 0);
    EXPECT_EQ(main->connUser, QStringLiteral("PLOM"));
    EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("PL/SQL Editor  PLOM@")))
        << "the caption after the run's logons: " << main->windowTitle().toStdString();
    // The session behind the caption is the caption's user again, not the last installation's owner.
    dbaccess::DataSet user(main->osOracle);
    user.setSqlText(QStringLiteral("select user from dual"));
    user.open();
    EXPECT_EQ(user.field(0).asString(), QStringLiteral("PLOM"));
    user.close();
    EXPECT_FALSE(closes());

    auto system = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
    dbaccess::DataSet status(*system);
    status.setSqlText(QStringLiteral("SELECT LASTSCRIPTSTATUS, LASTSCRIPTDATE FROM ORVI_UTIL.ORVI_INSTALATIONS "
                                     "ORDER BY USERINDEX"));
    status.open();
    EXPECT_EQ(status.field(0).asString(), QStringLiteral("E"));
    EXPECT_TRUE(status.field(1).asDateTime().isValid());
    status.next();
    EXPECT_EQ(status.field(0).asString(), QStringLiteral("X"));
    EXPECT_TRUE(status.field(1).asDateTime().isValid());
}

// A window answering RunsOn holds the run. The next installation starts only after the stored
// ended callback is called with Done, and not inside that call, so the test waits for the second
// owner. After the last callback the run is over, and the program stays open.
TEST_F(MultiInstallationTest, TheNextInstallationWaitsForAWindowThatRunsOn) {
    writeProgramFile(QStringLiteral("MU_CMDS.TXT"), "CONNECT plom plom srv1\r\nREFRESH C:\\RFS\\A.RFS\r\n");
    createMain({"@MU_CMDS.TXT"});
    QStringList owners;
    std::vector<std::function<void(DrivenResult)>> ends;
    registerWindow(QStringLiteral("REFRESH")).act = [&](workspace::Workspace& m, DrivenCommand& command) {
        owners << m.osOracle.logonUsername().toUpper();
        ends.push_back(command.ended);
        return DrivenResult::RunsOn;
    };
    main->FormActivate();
    EXPECT_EQ(owners, QStringList{"INST_A"});
    EXPECT_TRUE(main->unattendedRunInProgress());

    ends.front()(DrivenResult::Done);
    ASSERT_TRUE(uitest::waitUntil([&] { return owners.size() == 2; }));
    EXPECT_EQ(owners.back(), QStringLiteral("INST_B"));
    EXPECT_TRUE(main->unattendedRunInProgress());
    ends.back()(DrivenResult::Done);
    ASSERT_TRUE(uitest::waitUntil([this] { return !main->unattendedRunInProgress(); }));
    EXPECT_FALSE(closes());   // a multi-installation run stays open
}

// In a multi-installation run, the CONNECT after OWNER logs on as each installation's second user,
// FAKT_A then FAKT_B, not as direru. Each of those two logons waits for the user timer to confirm
// it.
TEST_F(MultiInstallationTest, LaterConnectLogsOnAsTheInstallationsOwnerAndWaitsForTheUser) {
    writeProgramFile(QStringLiteral("MU_CMDS.TXT"), "CONNECT plom plom srv1\r\nOWNER X\r\nCONNECT direru\r\nSCRIPT upg\r\n");
    createMain({"@MU_CMDS.TXT"});
    QStringList scriptOwners;
    registerWindow(QStringLiteral("SCRIPT")).act = [&scriptOwners](workspace::Workspace& m, DrivenCommand&) {
        scriptOwners << m.osOracle.logonUsername().toUpper();
        return DrivenResult::Done;
    };
    main->FormActivate();
    EXPECT_EQ(scriptOwners, (QStringList{"FAKT_A", "FAKT_B"}));
    EXPECT_EQ(logonsByTheUser, 2);
}

} // namespace
