// The ERRORS command through the unattended run, with the real errors window: the ordinary and the multi-installation run.
#include "../shell/UnattendedRunFixture.h"
#include "InvalidObjectsFixture.h"

#include "access/Query.h"
#include "deployment/ErrorsDriver.h"
#include "deployment/TfmErrors.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Each test logs on as SYSTEM to set up schemas and read object statuses. run() then drives the
// real main form through a command file with the ERRORS driver registered.
class UnattendedErrorsRunTest : public ConnectingRunTest {
protected:
    void SetUp() override {
        ConnectingRunTest::SetUp();
        system = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
    }

    void TearDown() override {
        // Errors windows left by a test are deleted here so the next test does not find them. The
        // SYSTEM session is released before the base TearDown.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<deployment::TfmErrors*>(window))
                delete window;
        system.reset();
        ConnectingRunTest::TearDown();
    }

    // Runs every statement on the SYSTEM session and commits once, after all of them.
    void execute(const QStringList& statements) {
        dbaccess::Query sql(*system);
        for (const QString& statement : statements) {
            sql.setSqlText(statement);
            sql.execute();
        }
        system->commit();
    }

    // `withoutDisplay`: nobody can answer a box or close a window; the report is kept.
    void run(const QString& commandFile, const QByteArray& commands, bool withoutDisplay = false) {
        // "@file" as the only argument makes the main form read its commands from that file. The
        // driver has to be registered before FormActivate, which starts the run.
        writeProgramFile(commandFile, commands);
        createMain({u'@' + commandFile});
        main->drivenWindows.add(QStringLiteral("ERRORS"), std::make_unique<deployment::ErrorsDriver>());
        main->answerBoxesAlone = withoutDisplay;
        // Every report line is collected into `report` for the tests to compare.
        main->runReport().setReportSink([this](const QString& line) { report << line; });
        main->FormActivate();
    }

    QStringList report;

    QString status(const QString& owner, const QString& name, const QString& type) {
        dbaccess::Query query(*system);
        query.setSqlText(QStringLiteral("select status from all_objects where owner='%1' and object_name='%2' and "
                                        "object_type='%3'")
                             .arg(owner, name, type));
        query.execute();
        return query.eof() ? QStringLiteral("<none>") : query.field(0).asString();
    }

    // Only visible errors windows are returned; a hidden one is not counted.
    static std::vector<deployment::TfmErrors*> openErrorsWindows() {
        std::vector<deployment::TfmErrors*> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* errors = qobject_cast<deployment::TfmErrors*>(window); errors && errors->isVisible())
                windows.push_back(errors);
        return windows;
    }

    std::unique_ptr<dbaccess::Session> system;
};

TEST_F(UnattendedErrorsRunTest, AllCompiledClosesTheWindowAndTheProgram) {
    // With no arguments, every object of the schema compiles, so the window closes itself and the
    // program closes.
    execute(InvalidObjectsFixture::invalidSchema());
    run(QStringLiteral("commands.txt"), "CONNECT plom plom srv1\r\nERRORS\r\n");
    EXPECT_EQ(status("PLOM", "KV_PKG", "PACKAGE BODY"), QStringLiteral("VALID"));
    EXPECT_EQ(status("PLOM", "KV_V", "VIEW"), QStringLiteral("VALID"));
    EXPECT_TRUE(openErrorsWindows().empty());
    EXPECT_TRUE(closes());
}

TEST_F(UnattendedErrorsRunTest, ObjectLeftInvalidKeepsTheWindowAndTheProgramOpen) {
    // With true as the second argument, the package body stays invalid after compiling while KV_F
    // compiles, as the checks below expect.
    execute(InvalidObjectsFixture::invalidSchema(QStringLiteral("PLOM"), true));
    run(QStringLiteral("commands.txt"), "CONNECT plom plom srv1\r\nERRORS PLOM\r\n");
    EXPECT_EQ(status("PLOM", "KV_F", "FUNCTION"), QStringLiteral("VALID"));
    const auto windows = openErrorsWindows();
    ASSERT_EQ(windows.size(), 1u);
    deployment::TfmErrors& window = *windows.front();
    // The owner given to ERRORS fills the window's owner field.
    EXPECT_EQ(window.edOwner->text(), QStringLiteral("PLOM"));
    EXPECT_TRUE(window.idle());
    EXPECT_FALSE(window.isModal());
    // Fetches every row so that recordCount covers the whole result.
    window.quInvalid.fetchAll();
    ASSERT_EQ(window.quInvalid.recordCount(), 1);
    EXPECT_EQ(deployment::InvalidObjects::objectAt(window.quInvalid, 0).type, QStringLiteral("PACKAGE BODY"));
    EXPECT_FALSE(closes());
    // The window that stayed is an ordinary one: it closes and frees itself.
    QPointer<deployment::TfmErrors> kept = &window;
    EXPECT_TRUE(window.close());
    // Runs the pending deferred deletes now, so the QPointer shows whether the close freed the
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull());
}

TEST_F(UnattendedErrorsRunTest, WithoutADisplayWhatStaysInvalidIsReportedAndTheRunEndsAsFailed) {
    execute(InvalidObjectsFixture::invalidSchema(QStringLiteral("PLOM"), true));
    // Without a display, each object that stays invalid becomes one report line. No window stays
    // open, the exit code is 1, and the program still closes.
    run(QStringLiteral("commands.txt"), "CONNECT plom plom srv1\r\nERRORS\r\n", true);
    EXPECT_EQ(report, QStringList{QStringLiteral("ERRORS: PACKAGE BODY PLOM.KV_PKG is still INVALID")});
    EXPECT_TRUE(openErrorsWindows().empty());
    EXPECT_EQ(main->runExitCode(), 1);
    EXPECT_TRUE(closes());
}

TEST_F(UnattendedErrorsRunTest, AuditCompilesTheConnectedUsersObjects) {
    execute(InvalidObjectsFixture::invalidSchema());
    // The AUDIT argument compiles the objects of the connected user, PLOM, even though OWNER set
    // DIRERU. That is why PLOM's trigger ends valid.
    run(QStringLiteral("commands.txt"), "CONNECT plom plom srv1\r\nOWNER DIRERU\r\nERRORS AUDIT\r\n");
    EXPECT_EQ(status("PLOM", "KV_TR", "TRIGGER"), QStringLiteral("VALID"));
    EXPECT_TRUE(closes());
}

// One installation whose PLOM owner is INST_A, with objects of its own beside PLOM's.
class MultiInstallationErrorsTest : public UnattendedErrorsRunTest {
protected:
    // Sets up one installation row for SRV1 that maps PLOM to INST_A, an ISEC_USERS row for
    // INST_A, and the INST_A user. INST_A's package body cannot compile and PLOM's objects can.
    // The vecInstalacij file naming SRV1 goes with the multi-installation run checked below
    // through currMoreInstall.
    void SetUp() override {
        UnattendedErrorsRunTest::SetUp();
        execute({
            "DELETE FROM ORVI_UTIL.ORVI_INSTALATIONS",
            "INSERT INTO ORVI_UTIL.ORVI_INSTALATIONS (USERINDEX, INSTANCE, USER_PLOM, PASS_PLOM, USER_FAKTUR, "
            "PASS_FAKTUR) VALUES (1, 'SRV1', 'INST_A', 'PA', 'FAKT_A', 'FA')",
            "INSERT INTO PLOM.ISEC_USERS (USER__ID, USERNAME, USERADMI) VALUES (901, 'INST_A', 1)",
            "CREATE USER INST_A IDENTIFIED BY PA",
            "GRANT CONNECT TO INST_A",
            "GRANT UPDATE ON ORVI_UTIL.ORVI_INSTALATIONS TO INST_A",
        });
        execute(InvalidObjectsFixture::invalidSchema(QStringLiteral("INST_A"), true));
        execute(InvalidObjectsFixture::invalidSchema(QStringLiteral("PLOM")));
        writeProgramFile(QStringLiteral("vecInstalacij"), "SRV1 TRUE\r\n");
    }
};

TEST_F(MultiInstallationErrorsTest, CompilesTheInstallationsOwnerAndClosesTheWindowInEveryCase) {
    run(QStringLiteral("MU_CMDS.TXT"), "CONNECT plom plom srv1\r\nERRORS PLOM\r\n");
    ASSERT_TRUE(main->currMoreInstall);
    EXPECT_EQ(status("INST_A", "KV_F", "FUNCTION"), QStringLiteral("VALID"));
    EXPECT_EQ(status("INST_A", "KV_PKG", "PACKAGE BODY"), QStringLiteral("INVALID"));
    // PLOM's own objects stay invalid because ERRORS PLOM compiled INST_A's objects instead.
    EXPECT_EQ(status("PLOM", "KV_F", "FUNCTION"), QStringLiteral("INVALID")) << "PLOM stands for the installation's owner";
    // Here the window closes even though INST_A's package body stays invalid, yet the program
    // stays open.
    EXPECT_TRUE(openErrorsWindows().empty());
    EXPECT_FALSE(closes());
}

} // namespace
