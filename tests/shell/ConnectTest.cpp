// Tests of the connect dialog: who is admitted, what a logon writes back, the Save box, the alias file.
#include "ConnectFixture.h"

#include "platform/IniFile.h"
#include "shell/ConnectRules.h"
#include "shell/TKript.h"
#include "workspace/AliasFile.h"

#include <QLabel>
#include <QPushButton>

namespace {

using Verdict = shell::ConnectAdmission::Verdict;

// Fixture for the connect-dialog tests: each test starts with a main window already built, so
// `main` and its `osOracle` session are there to hand to a dialog.
class ConnectTest : public ConnectFixture {
protected:
    void SetUp() override {
        ConnectFixture::SetUp();
        createMain();
    }
};

// One row of the admission table: the logon typed into the dialog and the outcome the test expects
// from it.
struct LogonCase {
    const char* user;
    const char* password;
    bool sysdba;
    // True when the row must end with the session connected and the dialog closed as Accepted.
    bool admitted;
    const char* message;   // part of the one message shown, or nullptr for none
};

// Rows run in order on the one main session, each through a new dialog, so a row may log on while
// an earlier admitted row's logon is still in place.
TEST_F(ConnectTest, AdmitsExemptAccountsAndAdministratorsOnly) {
    const LogonCase cases[] = {
        {"plom", "PLOM", false, true, nullptr},                  // exempt, any case
        {"SYS", "CHANGE_ON_INSTALL", true, true, nullptr},       // exempt, as SYSDBA
        {"ADMIN", "ADMIN", false, true, nullptr},                // USERADMI set in ISEC_USERS
        {"JANEZ", "JANEZ", false, false, "ACCESS DENIED \r\n\r\nUporabnik JANEZ nima pravice za dostop."},
        {"PLOM", "WRONG", false, false, "ORA-01017"},
        {"PLOM", "", false, false, "Empty password or database!"},
        {"/", "", true, false, "ORA-01017"},                     // no password asked: the server decides
    };
    for (const LogonCase& c : cases) {
        // Labels any failure with the row's logon, e.g. "PLOM/WRONG", since all rows share one
        // test.
        SCOPED_TRACE(c.user + std::string("/") + c.password);
        dbaccess::Session& session = main->osOracle;
        auto dialog = dialogFor(session);
        fill(*dialog, QString::fromLatin1(c.user), QString::fromLatin1(c.password), c.sysdba);
        // The queued answer carries text the shown message must contain, e.g. "ORA-01017" for the
        // wrong password or the empty-password text when no password is typed.
        if (c.message)
            dialogs.answerMessage(platform::DialogResult::Ok, QString::fromLatin1(c.message));

        dialog->btConnectClick();

        // Connection and dialog result are both checked: a refused user must be logged off again,
        // not only kept out of the dialog.
        EXPECT_EQ(session.isConnected(), c.admitted);
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.admitted);
    }
}

// On refusal the session is logged off and the user and password fields are refilled from the main
// window's connUser and connPassword, which keep the last accepted logon.
TEST_F(ConnectTest, RefusedUserIsLoggedOffAndTheFieldsComeBackFromTheMainWindow) {
    main->connUser = QStringLiteral("PLOM");
    main->connPassword = QStringLiteral("secret");
    auto dialog = dialogFor(main->osOracle);
    fill(*dialog, QStringLiteral("JANEZ"), QStringLiteral("JANEZ"));
    // Only part of the refusal text is given; the full message starts with the access-denied
    // prefix.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("nima pravice"));

    dialog->btConnectClick();

    EXPECT_FALSE(main->osOracle.isConnected());
    EXPECT_EQ(main->connUser, "PLOM");
    EXPECT_EQ(dialog->edUser->text(), "PLOM");
    EXPECT_EQ(dialog->edPassword->text(), "secret");
}

// If the rights lookup itself fails, the error is shown behind the access-denied prefix, but the
// logon is kept: connected, Accepted, and connUser takes the new user.
TEST_F(ConnectTest, FailingUserLookupIsShownAndTheLogonStands) {
    // Makes the lookup of the user's rights in ISEC_USERS fail, so the dialog cannot tell whether
    // the user may enter.
    hooks().failExecution("ISEC_USERS", 1, 942);
    auto dialog = dialogFor(main->osOracle);
    fill(*dialog, QStringLiteral("JANEZ"), QStringLiteral("JANEZ"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ACCESS DENIED \r\n\r\nORA-00942"));

    dialog->btConnectClick();

    EXPECT_TRUE(main->osOracle.isConnected());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(main->connUser, "JANEZ");
}

// Write-back traced: typed "orvi_util" becomes connUser "ORVI_UTIL"; this user's password goes to
// connPasswordUtil while connPassword stays empty; with no owner set, currOwner takes the user as
// typed; the caption is mainString plus "  (user@server)".
TEST_F(ConnectTest, LogonOfTheMainSessionWritesTheConnectionBack) {
    // Sets a known caption prefix so the written window title can be checked in full.
    main->mainString = QStringLiteral("T");
    auto dialog = dialogFor(main->osOracle);
    fill(*dialog, QStringLiteral("orvi_util"), QStringLiteral("ORVI_UTIL"));

    dialog->btConnectClick();

    ASSERT_TRUE(main->osOracle.isConnected());
    EXPECT_EQ(main->connUser, "ORVI_UTIL");
    EXPECT_EQ(main->connServer, "DEMO");
    EXPECT_EQ(main->connPasswordUtil, "ORVI_UTIL") << "the tool schema keeps its own password";
    EXPECT_TRUE(main->connPassword.isEmpty());
    EXPECT_EQ(main->currOwner, "orvi_util") << "an empty owner takes the user as typed";
    EXPECT_EQ(main->windowTitle(), "T  (orvi_util@DEMO)");
}

// A dialog given a connForm writes its caption to that window, built from the window's sCaption
// property plus "  (user@server)", and leaves the main window's user and session alone.
TEST_F(ConnectTest, WorksheetSessionChangesOnlyItsOwnWindow) {
    QWidget worksheet;
    worksheet.setProperty("sCaption", QStringLiteral("WorkSheet 1"));
    // The worksheet's user is looked up in the main database, through the main session.
    logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    // A second session on the fixture's environment, separate from main->osOracle.
    dbaccess::Session session(environment);
    auto dialog = dialogFor(session);
    dialog->connForm = &worksheet;
    fill(*dialog, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));

    dialog->btConnectClick();

    EXPECT_TRUE(session.isConnected());
    EXPECT_EQ(worksheet.windowTitle(), "WorkSheet 1  (ADMIN@DEMO)");
    EXPECT_EQ(main->connUser, "PLOM");
    EXPECT_EQ(main->osOracle.logonUsername(), "PLOM");
}

// With Save checked, CURR_USER keeps the typed case ("Admin"), the server goes to CURR_SERVER, and
// the password is stored under the section BAZA_<server> in scrambled form.
TEST_F(ConnectTest, SaveBoxStoresUserServerAndScrambledPassword) {
    // A different old user shows that the saved CURR_USER comes from the dialog, not from the main
    // window.
    main->connUser = QStringLiteral("OLD");
    auto dialog = dialogFor(main->osOracle);
    fill(*dialog, QStringLiteral("Admin"), QStringLiteral("ADMIN"));
    dialog->cbConnect->setChecked(true);

    dialog->btConnectClick();

    const platform::IniFile ini(home.filePath(QStringLiteral("MONITOR.INI")));
    EXPECT_EQ(ini.readString(QStringLiteral("PL/SQL"), QStringLiteral("CURR_USER")), "Admin");
    EXPECT_EQ(ini.readString(QStringLiteral("PL/SQL"), QStringLiteral("CURR_SERVER")), "DEMO");
    EXPECT_NE(ini.readString(QStringLiteral("BAZA_DEMO"), QStringLiteral("Admin")), "ADMIN") << "not in clear";
    // vzemiGeslo, given server and user, must turn the stored form back into the clear password.
    EXPECT_EQ(shell::TKript::vzemiGeslo(QStringLiteral("DEMO"), QStringLiteral("ADMIN")), "ADMIN");
}

// A password typed as "plom" is saved, and with CURR_SHRANI set as written below, the next main
// window starts with user, server and the password upper-cased.
TEST_F(ConnectTest, PasswordSavedByTheSaveBoxIsTakenAtTheNextStart) {
    auto dialog = dialogFor(main->osOracle);
    fill(*dialog, QStringLiteral("PLOM"), QStringLiteral("plom"));
    dialog->cbConnect->setChecked(true);
    dialog->btConnectClick();
    dialog.reset();
    platform::IniFile(home.filePath(QStringLiteral("MONITOR.INI")))
        .writeString(QStringLiteral("MONITOR"), QStringLiteral("CURR_SHRANI"), QStringLiteral("ECM1"));

    // The new main window reads MONITOR.INI again, as at a program start.
    shell::TfmMain& next = createMain();

    EXPECT_EQ(next.connUser, "PLOM");
    EXPECT_EQ(next.connServer, "DEMO");
    EXPECT_EQ(next.connPassword, "PLOM") << "stored upper-cased";
}

// Alias names are offered upper-cased in file order; the current server is matched without regard
// to case, so "prod" selects "PROD".
TEST_F(ConnectTest, OffersTheAliasNamesAndSelectsTheCurrentServer) {
    writeProgramFile(QStringLiteral("TNSNAMES.INI"),
                     ("[ALIAS]\r\nDEMO=" + connectString() + "\r\nprod=PRODHOST\r\n").toUtf8());
    main->connServer = QStringLiteral("prod");
    auto dialog = dialogFor(main->osOracle);
    QStringList offered;
    for (int i = 0; i < dialog->cbDatabases->count(); ++i)
        offered << dialog->cbDatabases->itemText(i);
    EXPECT_EQ(offered, (QStringList{"DEMO", "PROD"}));
    EXPECT_EQ(dialog->cbDatabases->currentText(), "PROD");

    main->connServer = QStringLiteral("NOWHERE");
    // Activation matches connServer again, so a server missing from the list leaves nothing
    // selected.
    dialog->FormActivate();
    EXPECT_EQ(dialog->cbDatabases->currentIndex(), -1) << "an unlisted server selects nothing";

    const workspace::AliasFile aliases(home.path());
    // AliasFile lookups also ignore case: "prod" finds the PRODHOST entry.
    EXPECT_EQ(aliases.connectString(QStringLiteral("prod")), "PRODHOST");
    EXPECT_EQ(aliases.connectString(QStringLiteral("OTHER")), "OTHER") << "an unlisted name is its own connect string";
}

// A connect string typed in place of an alias logs on directly, becomes connServer, and an input
// box asks for an alias name; the answer "demo3" is stored upper-cased as DEMO3.
TEST_F(ConnectTest, ATypedConnectStringLogsOnAndIsOfferedToTheAliasFile) {
    auto dialog = dialogFor(main->osOracle);
    fill(*dialog, QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    dialog->cbDatabases->setEditText(connectString());
    dialogs.answerInput(QStringLiteral("demo3"));
    dialog->btConnectClick();
    // On failure, prints the messages the dialog stub could not match, to show why the logon
    // failed.
    ASSERT_TRUE(main->osOracle.isConnected()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(main->connServer, connectString());
    const workspace::AliasFile aliases(home.path());
    EXPECT_TRUE(aliases.lists(QStringLiteral("DEMO3")));
    EXPECT_EQ(aliases.connectString(QStringLiteral("DEMO3")), connectString());
    // No answer left over proves the input box was actually asked.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

// The unknown-database message names the server in English; after switching to SLO the
// empty-password message comes in Slovenian.
TEST_F(ConnectTest, AnUnknownDatabaseIsNamedInTheInterfacesLanguage) {
    main->connServer = QStringLiteral("NOWHERE");
    auto dialog = dialogFor(main->osOracle);
    fill(*dialog, QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("The database \"NOWHERE\" is not in TNSNAMES.INI!"));
    dialog->btConnectClick();
    EXPECT_FALSE(main->osOracle.isConnected());

    main->currLanguage = QStringLiteral("SLO");
    auto slovenian = dialogFor(main->osOracle);
    fill(*slovenian, QStringLiteral("PLOM"), QString());
    // A listed database, so with the empty password the only expected box is the empty-password
    // one.
    slovenian->cbDatabases->setEditText(QStringLiteral("DEMO"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("Prazno geslo ali baza!"));
    slovenian->btConnectClick();
    // No leftover answers and no failures prove each queued box appeared with the expected text.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    EXPECT_EQ(dialogs.failures(), QStringList());
}

// Checks the Slovenian captions, including the trailing space of the access-denied prefix, which
// the refusal message follows directly.
TEST_F(ConnectTest, SlovenianCaptionsAndRefusalPrefix) {
    main->currLanguage = QStringLiteral("SLO");
    auto dialog = dialogFor(main->osOracle);
    EXPECT_EQ(dialog->laUser->text(), "Uporabnik:");
    EXPECT_EQ(dialog->laPassword->text(), "Geslo:");
    EXPECT_EQ(dialog->laDatabase->text(), "Baza:");
    EXPECT_EQ(dialog->cbConnect->text(), "Shrani:");
    EXPECT_EQ(dialog->btConnect->text(), "Prijava");
    EXPECT_EQ(dialog->btExit->text(), "Izhod");
    EXPECT_EQ(dialog->accessDeniedPrefix(), "NEDOVOLJEN DOSTOP ");
}

// becomesDefaultOwner matches exact case ("UTIL" yes, "util" no), while isExemptAccount ignores
// case ("sys" is exempt); the exempt list holds 14 names.
TEST(ConnectRulesTest, DefaultOwnerIsACaseSensitiveSearchInTheOwnerList) {
    const std::pair<const char*, bool> cases[] = {
        {"PLOM", true}, {"ORVI_UTIL", true}, {"UTIL", true}, {"util", false}, {"plom", false}, {"ADMIN", false},
    };
    for (const auto& [user, expected] : cases)
        EXPECT_EQ(shell::becomesDefaultOwner(QString::fromLatin1(user)), expected) << user;
    EXPECT_EQ(shell::exemptAccounts().size(), 14);
    EXPECT_TRUE(shell::isExemptAccount(QStringLiteral("sys")));
    EXPECT_FALSE(shell::isExemptAccount(QStringLiteral("ADMIN")));
}

} // namespace
