// The command line: splitting a line, the two calling forms, the CONNECT values and what the main window applies at creation.
#include "shell/CommandLine.h"
#include "shell/ConnectValues.h"

#include "TfmMainFixture.h"

#include "platform/RegistryStore.h"
#include "shell/ConnectLoginData.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using shell::ParsedCommand;

// One row of the parse table: the line handed to parseCommand and the expected word and first
// three values, all as UTF-8 text, where an empty expectation means that value must come out
// empty.
struct ParseCase {
    const char* line;
    const char* word;
    const char* value1;
    const char* value2;
    const char* value3;
};

class ParseCommandTest : public ::testing::TestWithParam<ParseCase> {};

// Every field is converted from UTF-8 before comparing, so the rows with non-ASCII letters compare
// characters rather than bytes.
TEST_P(ParseCommandTest, SplitsWordAndValues) {
    const ParseCase& c = GetParam();
    const ParsedCommand command = shell::parseCommand(QString::fromUtf8(c.line));
    EXPECT_EQ(command.word, QString::fromUtf8(c.word));
    EXPECT_EQ(command.value1, QString::fromUtf8(c.value1));
    EXPECT_EQ(command.value2, QString::fromUtf8(c.value2));
    EXPECT_EQ(command.value3, QString::fromUtf8(c.value3));
}

// Each row is traced through blank-separated splitting. For example, "connect plom geslo demo"
// gives CONNECT, PLOM, GESLO, DEMO with everything upper-cased. " CONNECT plom" starts with a
// blank, so the word is the empty text before it and CONNECT moves into value1. A tab is not a
// separator, so "CONNECT\tplom" stays one word.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseCommandTest,
    ::testing::Values(
        ParseCase{"connect plom geslo demo", "CONNECT", "PLOM", "GESLO", "DEMO"},
        ParseCase{"SCRIPT UPG_1 C:\\SQL", "SCRIPT", "UPG_1", "C:\\SQL", ""},
        ParseCase{"OWNER", "OWNER", "", "", ""},
        // A quoted value keeps its inner blanks and is upper-cased like every other value.
        ParseCase{"CONNECT plom \"ab cd\" demo", "CONNECT", "PLOM", "AB CD", "DEMO"},
        ParseCase{"CONNECT plom \"  ab cd  \" demo", "CONNECT", "PLOM", "AB CD", "DEMO"},
        // Only "a" to "z" change case.
        ParseCase{"script čšž_a c:\\škof", "SCRIPT", "čšž_A", "C:\\šKOF", ""},
        // A quote that is never closed gives an empty value; the next one is read from the same text.
        ParseCase{"CONNECT plom \"ab cd", "CONNECT", "PLOM", "", "AB"},
        // Whatever follows the third value is ignored.
        ParseCase{"GRANT a b c d e", "GRANT", "A", "B", "C"},
        // Two blanks make an empty value between them.
        ParseCase{"CONNECT  plom x", "CONNECT", "", "PLOM", "X"},
        // Words and values are separated by blanks only.
        ParseCase{"CONNECT\tplom", "CONNECT\tPLOM", "", "", ""},
        ParseCase{" CONNECT plom", "", "CONNECT", "PLOM", ""},
        ParseCase{"", "", "", "", ""}));

// A value of any length comes whole (an embedded connect string with a long folder path).
TEST(ParseCommand, LongValuesAreKeptWhole) {
    // The server part is 150 characters plus its prefix and suffix, so a value cut at any shorter
    // length would fail the comparison.
    const QString server = QStringLiteral("embedded:/") + QString(150, u'd') + QStringLiteral("/demo.kdb");
    const ParsedCommand command = shell::parseCommand(QStringLiteral("CONNECT plom plom ") + server);
    EXPECT_EQ(command.value2, QStringLiteral("PLOM"));
    // The expectation is built with upperAscii, the same rule the table shows where only "a" to
    // "z" change case, instead of QString::toUpper.
    EXPECT_EQ(command.value3, shell::upperAscii(server));
    // The quoted part, 120 "a" characters, a blank and "x", stays one value with its inner blank.
    // The two words after it become value2 and value3, so value3 is CC.
    const ParsedCommand quoted = shell::parseCommand(QStringLiteral("SCRIPT \"") + QString(120, u'a') + QStringLiteral(" x\" bb cc"));
    EXPECT_EQ(quoted.value1, QString(120, u'A') + QStringLiteral(" X"));
    EXPECT_EQ(quoted.value3, QStringLiteral("CC"));
}

// vzemiEnParameter takes the text before the first blank of rest, upper-cased, as value and drops
// it and the blanks after it from rest. The result tells whether text is still left: "one   two"
// gives ONE, leaving "two".
TEST(VzemiEnParameter, ReportsWhetherTextRemains) {
    QString rest = QStringLiteral("one   two");
    QString value;
    EXPECT_TRUE(shell::vzemiEnParameter(rest, value));
    EXPECT_EQ(value, QStringLiteral("ONE"));
    EXPECT_EQ(rest, QStringLiteral("two"));
    // The last value has no blank after it: no delimiter, so nothing is taken.
    EXPECT_TRUE(shell::vzemiEnParameter(rest, value));
    EXPECT_EQ(value, QString());
    EXPECT_EQ(rest, QStringLiteral("two"));
    rest = QStringLiteral("two ");
    // With a blank after it, "two" is taken as TWO and rest is left empty, so the result turns
    // false.
    EXPECT_FALSE(shell::vzemiEnParameter(rest, value));
    EXPECT_EQ(value, QStringLiteral("TWO"));
}

// In the one-command form every argument is followed by a blank, the last one too, hence the
// trailing blank in each expected line; case is kept here and changes only later in parseCommand.
TEST(CommandLines, OneCommandFormAndLogonRequest) {
    using shell::ProgramArguments;
    EXPECT_EQ(shell::commandLines(ProgramArguments::from({"SCRIPT", "UPG", "C:\\SQL"})),
              QStringList{QStringLiteral("SCRIPT UPG C:\\SQL ")});
    // A user, a connect code and a server is a logon, not a command named after the user.
    EXPECT_EQ(shell::commandLines(ProgramArguments::from({"plom", "42", "demo"})),
              QStringList{QStringLiteral("CONNECT plom 42 demo ")});
    // 49 is not taken as a connect code, so the three arguments pass through as a line whose word
    // is the user name.
    EXPECT_EQ(shell::commandLines(ProgramArguments::from({"plom", "49", "demo"})),
              QStringList{QStringLiteral("plom 49 demo ")});
}

// The command file is looked up relative to the current folder, so the test switches into the
// temporary folder for both calls and switches back before checking.
TEST(CommandLines, CommandFileFormReadsTheLinesOrNothing) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("cmds.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("CONNECT PLOM PLOM DEMO\r\nSCRIPT UPG C:\\SQL\r\n");
    file.close();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const auto lines = shell::commandLines(shell::ProgramArguments::from({"@cmds.txt"}));
    const auto missing = shell::commandLines(shell::ProgramArguments::from({"@none.txt"}));
    QDir::setCurrent(previous);
    // Lines come back without their CR LF and without the trailing blank the one-command form
    // adds.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("CONNECT PLOM PLOM DEMO"), QStringLiteral("SCRIPT UPG C:\\SQL")}));
    // A missing file gives no list at all rather than an empty one, which lets a caller tell it
    // apart from a file with no lines.
    EXPECT_FALSE(missing.has_value());
}

// A leading @ sets declRunParam and the rest of that argument is the file name at any length. The
// mu_ prefix asks for multi-installation, and the third argument after the file name lands in
// runParamValue3 in its own case.
TEST(ProgramArguments, CommandFileNameAndMultiInstallation) {
    const auto arguments = shell::ProgramArguments::from({"@mu_" + QString(60, u'x'), "a", "b", "c", "ignored"});
    EXPECT_TRUE(arguments.declRunParam);
    EXPECT_EQ(arguments.commandFileName(), QStringLiteral("mu_") + QString(60, u'x'));
    EXPECT_TRUE(arguments.asksMultiInstallation());
    EXPECT_EQ(arguments.runParamValue3, QStringLiteral("c"));
    EXPECT_FALSE(shell::ProgramArguments::from({}).declRunParam);
}

// The ocidll= argument, here the first, is removed from the list, the text after "=" is returned,
// and the other arguments keep their order.
TEST(ClientLibraryArgument, IsTakenOutOfTheArguments) {
    QStringList arguments{"ocidll=/opt/oracle/libclntsh.so", "CONNECT", "PLOM", "PLOM", "DEMO"};
    EXPECT_EQ(shell::takeClientLibraryArgument(arguments), QStringLiteral("/opt/oracle/libclntsh.so"));
    EXPECT_EQ(arguments, (QStringList{"CONNECT", "PLOM", "PLOM", "DEMO"}));
}

// --- The password value of a CONNECT --------------------------------------------------------

struct PasswordCase {
    // The third value of a CONNECT as it reaches applyPasswordValue.
    const char* value;
    const char* stored;             // the password stored in MONITOR.INI for the server and user
    const char* password;           // connPassword after
    const char* passwordUtil;       // connPasswordUtil after
    // Expected p_ScriptAudit after the call.
    bool audit;
};

class PasswordValueTest : public ::testing::TestWithParam<PasswordCase> {};

// The fields start as "before" and "util" so each row shows which of the two passwords the value
// replaced. The lookup of the stored password also checks that it is asked for server DEMO and
// user PLOM.
TEST_P(PasswordValueTest, SetsThePasswords) {
    const PasswordCase& c = GetParam();
    shell::ConnectFields fields;
    fields.connUser = QStringLiteral("PLOM");
    fields.connServer = QStringLiteral("DEMO");
    fields.connPassword = QStringLiteral("before");
    fields.connPasswordUtil = QStringLiteral("util");
    shell::PasswordSources sources;
    // The lambda holds c by reference; c is the test parameter and outlives the call below.
    sources.storedPassword = [&c](const QString& server, const QString& user) {
        EXPECT_EQ(server, QStringLiteral("DEMO"));
        EXPECT_EQ(user, QStringLiteral("PLOM"));
        return QString::fromUtf8(c.stored);
    };
    shell::applyPasswordValue(fields, QString::fromUtf8(c.value), sources);
    EXPECT_EQ(fields.connPassword, QString::fromUtf8(c.password));
    EXPECT_EQ(fields.connPasswordUtil, QString::fromUtf8(c.passwordUtil));
    EXPECT_EQ(fields.p_ScriptAudit, c.audit);
}

// Each row is traced through applyPasswordValue. A plain value like SECRET sets both passwords. Q
// empties connPassword and keeps connPasswordUtil, while W copies connPasswordUtil into
// connPassword. A stored password of only blanks counts as none, so the built-in one is used.
// "ABC" is three letters, not "A" plus one code character, so it is an ordinary password without
// audit.
INSTANTIATE_TEST_SUITE_P(
    Values, PasswordValueTest,
    ::testing::Values(
        PasswordCase{"SECRET", "", "SECRET", "SECRET", false},
        PasswordCase{"8", "", "TOPLAZ4", "TOPLAZ4", false},
        PasswordCase{"6", "", "VIRNEL8", "VIRNEL8", false},
        PasswordCase{"4", "", "DUSK7163", "DUSK7163", false},
        PasswordCase{"2", "", "MORT5814", "MORT5814", false},
        PasswordCase{"0", "", "PRESKOVAL52", "PRESKOVAL52", false},
        PasswordCase{"Q", "", "", "util", false},
        PasswordCase{"W", "", "util", "util", false},
        // Two characters of the code string are a code, but select no built-in password.
        PasswordCase{"42", "", "", "util", false},
        // A stored password wins over the built-in one.
        PasswordCase{"8", "STORED", "STORED", "util", false},
        PasswordCase{"8", "   ", "TOPLAZ4", "TOPLAZ4", false},
        // "A" and a code character asks for audit mode.
        PasswordCase{"A0", "", "PRESKOVAL52", "PRESKOVAL52", true},
        PasswordCase{"AX", "", "X", "X", true},
        PasswordCase{"ABC", "", "ABC", "ABC", false}));

// With bSaveLoginData and bUseLoginData set, an empty value sets bHaveToSaveLoginData and takes
// the user, password and server from the savedLogin source, whose three fields are user, password
// and alias.
TEST(PasswordValue, EmptyValueAsksForTheSavedLoginData) {
    shell::ConnectFields fields;
    fields.bSaveLoginData = true;
    fields.bUseLoginData = true;
    shell::PasswordSources sources;
    sources.savedLogin = [] { return std::optional<shell::SavedLogin>({"saved", "pw", "PROD"}); };
    shell::applyPasswordValue(fields, QString(), sources);
    EXPECT_TRUE(fields.bHaveToSaveLoginData);
    EXPECT_EQ(fields.connUser, QStringLiteral("saved"));
    EXPECT_EQ(fields.connPassword, QStringLiteral("pw"));
    EXPECT_EQ(fields.connServer, QStringLiteral("PROD"));
}

// --- What the main window applies at creation --------------------------------------------------

class CommandLineCreationTest : public TfmMainFixture {
protected:
    // Switches into the home folder so command files written there are found by their relative
    // names. It then writes MONITOR.INI with the user and server the window reads at creation;
    // TearDown restores the folder before the base fixture tears down.
    void SetUp() override {
        TfmMainFixture::SetUp();
        previousFolder = QDir::currentPath();
        QDir::setCurrent(home.path());
        writeProgramFile(QStringLiteral("MONITOR.INI"), "[PL/SQL]\r\nCURR_USER=ini_user\r\nCURR_SERVER=INISERVER\r\n");
    }
    void TearDown() override {
        QDir::setCurrent(previousFolder);
        TfmMainFixture::TearDown();
    }
    QString previousFolder;
};

// Without arguments there are no run parameters, no automatic connect and no command lines, and
// the server comes from MONITOR.INI.
TEST_F(CommandLineCreationTest, NoArgumentsNoCommand) {
    shell::TfmMain& m = createMain();
    EXPECT_FALSE(m.declRunParamSet());
    EXPECT_FALSE(m.pAutoG);
    EXPECT_TRUE(m.meVhodParam.isEmpty());
    EXPECT_EQ(m.connServer, QStringLiteral("INISERVER"));
}

// Only the first CONNECT is applied: the second one does not change user, password or server. The
// quoted password is upper-cased like any value and fills both passwords. LANGUAGE switches the
// message texts, and the login-data switches count wherever they stand, even after the CONNECT
// lines. meVhodParam keeps all six lines.
TEST_F(CommandLineCreationTest, CommandFileAppliesFirstConnectAndTheSwitches) {
    writeProgramFile(QStringLiteral("cmds.txt"),
                     "SAVELOGINDATA\r\nLANGUAGE SLO\r\nCONNECT plom \"my pass\" demo\r\n"
                     "CONNECT other x prod\r\nCLEARLOGINDATA\r\nUSELOGINDATA\r\n");
    shell::TfmMain& m = createMain({"@cmds.txt"});
    EXPECT_EQ(m.connUser, QStringLiteral("PLOM"));
    EXPECT_EQ(m.connPassword, QStringLiteral("MY PASS"));
    EXPECT_EQ(m.connPasswordUtil, QStringLiteral("MY PASS"));
    EXPECT_EQ(m.connServer, QStringLiteral("DEMO"));
    EXPECT_TRUE(m.pAutoG);
    EXPECT_EQ(m.currLanguage, QStringLiteral("SLO"));
    EXPECT_EQ(m.nizError, QStringLiteral("NAPAKA"));
    EXPECT_TRUE(m.bSaveLoginData);
    EXPECT_TRUE(m.bClearLoginData);
    EXPECT_TRUE(m.bUseLoginData);
    EXPECT_EQ(m.meVhodParam.size(), 6);
}

// A CONNECT without values takes them from the arguments after the file name. Only the user is
// upper-cased; password and server keep their case.
TEST_F(CommandLineCreationTest, BareConnectTakesItsValuesFromTheArgumentsInTheirCase) {
    writeProgramFile(QStringLiteral("cmds.txt"), "CONNECT\r\n");
    shell::TfmMain& m = createMain({"@cmds.txt", "plom", "Geslo", "demo"});
    EXPECT_EQ(m.connUser, QStringLiteral("PLOM"));
    EXPECT_EQ(m.connPassword, QStringLiteral("Geslo"));
    EXPECT_EQ(m.connServer, QStringLiteral("demo"));
}

// With only user and password given, the server from MONITOR.INI stays and the connect is still
// automatic.
TEST_F(CommandLineCreationTest, ConnectWithoutServerKeepsTheServerOfTheSettings) {
    shell::TfmMain& m = createMain({"CONNECT", "plom", "geslo"});
    EXPECT_EQ(m.connUser, QStringLiteral("PLOM"));
    EXPECT_EQ(m.connServer, QStringLiteral("INISERVER"));
    EXPECT_TRUE(m.pAutoG);
}

// The connect code 8 is replaced by its built-in password, and user and server are upper-cased.
TEST_F(CommandLineCreationTest, OneCommandFormWithConnectCodeLogsOn) {
    shell::TfmMain& m = createMain({"plom", "8", "demo"});
    EXPECT_EQ(m.connUser, QStringLiteral("PLOM"));
    EXPECT_EQ(m.connPassword, QStringLiteral("TOPLAZ4"));
    EXPECT_EQ(m.connServer, QStringLiteral("DEMO"));
    EXPECT_TRUE(m.pAutoG);
}

// With the file missing, the run parameters are still marked as set, but nothing is applied: there
// is no automatic connect and the user stays the one from MONITOR.INI, upper-cased.
TEST_F(CommandLineCreationTest, MissingCommandFileAppliesNothing) {
    shell::TfmMain& m = createMain({"@missing.txt", "plom", "x", "demo"});
    EXPECT_TRUE(m.declRunParamSet());
    EXPECT_FALSE(m.pAutoG);
    EXPECT_EQ(m.connUser, QStringLiteral("INI_USER"));
}

// Order matters: a SAVELOGINDATA read after the CONNECT still sets the flag but is not handed on
// as a request for that connect.
TEST_F(CommandLineCreationTest, SaveLoginDataAfterConnectDoesNotTakePart) {
    writeProgramFile(QStringLiteral("cmds.txt"), "CONNECT plom\r\nSAVELOGINDATA\r\n");
    shell::TfmMain& m = createMain({"@cmds.txt"});
    EXPECT_TRUE(m.bSaveLoginData);
    EXPECT_FALSE(m.takeSaveLoginDataRequest());
}

TEST_F(CommandLineCreationTest, SaveLoginDataBeforeConnectHandsTheRequestOn) {
    writeProgramFile(QStringLiteral("cmds.txt"), "SAVELOGINDATA\r\nCONNECT plom\r\n");
    shell::TfmMain& m = createMain({"@cmds.txt"});
    EXPECT_TRUE(m.takeSaveLoginDataRequest());
}

// Points the program's registry at a folder of the test for as long as it lives.
class RegistryFolder {
public:
    // folder_ is built before the constructor body runs, so its path exists when QSettings is
    // pointed at it. The destructor body points QSettings back before folder_ is removed.
    RegistryFolder() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path()); }
    ~RegistryFolder() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

private:
    QTemporaryDir folder_;
};

// registry is declared after registryFolder, so it is destroyed first, while the redirection still
// holds. USELOGINDATA before the CONNECT makes the saved login replace the command's user and the
// server from the settings, in the case it was saved in.
TEST_F(CommandLineCreationTest, UseLoginDataTakesTheSavedLogin) {
    RegistryFolder registryFolder;
    platform::RegistryStore registry;
    ASSERT_TRUE(shell::SaveLoginData(registry, QStringLiteral("saved"), QStringLiteral("Pw 1"), QStringLiteral("SAVEDDB")));
    writeProgramFile(QStringLiteral("cmds.txt"), "USELOGINDATA\r\nCONNECT plom\r\n");
    shell::TfmMain& m = createMain({"@cmds.txt"});
    EXPECT_EQ(m.connUser, QStringLiteral("saved"));
    EXPECT_EQ(m.connPassword, QStringLiteral("Pw 1"));
    EXPECT_EQ(m.connServer, QStringLiteral("SAVEDDB"));
}

// Overwriting the saved password with text that is no cipher makes reading fail. Exactly one
// message names the key and the value, and the connect goes on with the command's user and the
// server from MONITOR.INI.
TEST_F(CommandLineCreationTest, UndecipherableLoginDataAreReportedAndTheConnectGoesOnWithoutThem) {
    RegistryFolder registryFolder;
    platform::RegistryStore registry;
    ASSERT_TRUE(shell::SaveLoginData(registry, QStringLiteral("saved"), QStringLiteral("Pw 1"), QStringLiteral("SAVEDDB")));
    ASSERT_TRUE(registry.writeString(shell::loginDataKey(), QStringLiteral("Password"), QStringLiteral("no cipher")));
    writeProgramFile(QStringLiteral("cmds.txt"), "USELOGINDATA\r\nCONNECT plom\r\n");
    dialogs.answerMessage(platform::DialogResult::Ok,
                          QStringLiteral("HKEY_CURRENT_USER\\Software\\WQDSorvane\\KalVendo\\LoginData"));
    shell::TfmMain& m = createMain({"@cmds.txt"});
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls().front().message.text.contains(QStringLiteral("\"Password\" cannot be deciphered")));
    EXPECT_EQ(m.connUser, QStringLiteral("PLOM"));
    EXPECT_EQ(m.connServer, QStringLiteral("INISERVER"));
    EXPECT_TRUE(m.pAutoG);
}

// With the installation list present and readable, the lower-case mu_ prefix turns
// multi-installation on, and the file's CONNECT still applies.
TEST_F(CommandLineCreationTest, LowerCaseMultiInstallationPrefixWithReadableList) {
    writeProgramFile(QStringLiteral("vecInstalacij"), "DEMO TRUE\r\n");
    writeProgramFile(QStringLiteral("mu_cmds.txt"), "CONNECT plom plom demo\r\n");
    shell::TfmMain& m = createMain({"@mu_cmds.txt"});
    EXPECT_TRUE(m.currMoreInstall);
    EXPECT_EQ(m.connUser, QStringLiteral("PLOM"));
}

// No installation list is written here, so currMoreInstall stays off.
TEST_F(CommandLineCreationTest, MultiInstallationNeedsItsList) {
    writeProgramFile(QStringLiteral("mu_cmds.txt"), "CONNECT plom plom demo\r\n");
    shell::TfmMain& m = createMain({"@MU_cmds.txt"});
    EXPECT_FALSE(m.currMoreInstall);
}

} // namespace
