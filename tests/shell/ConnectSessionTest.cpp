// Tests of what a logon sets up on its session: date format, audit location, the password store and login data.
#include "ConnectFixture.h"

#include "access/DataSet.h"
#include "engine/Database.h"
#include "platform/IniFile.h"
#include "platform/RegistryStore.h"
#include "platform/ScriptedDialogs.h"
#include "shell/ConnectAuditHost.h"
#include "shell/ConnectLoginData.h"
#include "shell/MainPasswordSources.h"
#include "workspace/SessionSetup.h"
#include "shell/TKript.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <functional>

namespace {

// Every test starts from the main window logged on as PLOM.
class ConnectSessionTest : public ConnectFixture {
protected:
    void SetUp() override {
        ConnectFixture::SetUp();
        createMain();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    }

    // to_date is called without a mask, so it parses with the session's date format; the result
    // shows which format is in force.
    QString dateAsText(const char* literal) {
        dbaccess::DataSet query(main->osOracle);
        query.setSqlText(QStringLiteral("select to_char(to_date('") + QLatin1String(literal)
                         + QStringLiteral("'), 'DD.MM.YYYY') d from dual"));
        query.open();
        return query.field(QStringLiteral("D")).asString();
    }
};

// After the switch, "2024-03-05" parses as 5 March, and the session also holds the matching Qt
// pattern for its date values.
TEST_F(ConnectSessionTest, DateFormatSwitchesTheSessionAndRefusesABadMask) {
    ASSERT_TRUE(workspace::changeDateFormat(*main, main->osOracle, QStringLiteral("YYYY-MM-DD")));
    EXPECT_EQ(dateAsText("2024-03-05"), "05.03.2024");
    EXPECT_EQ(main->osOracle.dateFormat(), "yyyy-MM-dd HH:mm:ss");

    // Both masks are refused with the Wrong DATE FORMAT message.
    for (const char* bad : {"QQ.XX", "DD.MM.YYYY\" nls_language=\"GERMAN"}) {
        dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("Wrong DATE FORMAT"));
        EXPECT_FALSE(workspace::changeDateFormat(*main, main->osOracle, QString::fromLatin1(bad))) << bad;
    }
    EXPECT_EQ(dateAsText("2024-03-05"), "05.03.2024") << "a refused mask leaves the session's format";
    // A refused mask also leaves no transaction open on the session.
    EXPECT_FALSE(main->osOracle.inTransaction());
}

// Each case maps Oracle mask parts to Qt ones: MM stays MM, MI becomes mm, HH24 becomes HH, MON
// becomes MMM, MONTH becomes MMMM, RR becomes yy, FM is dropped and double-quoted text becomes
// single-quoted. J has no Qt counterpart, so no pattern is returned.
TEST(ConnectDatePatternTest, OracleMasksAsQtPatterns) {
    const std::pair<const char*, const char*> cases[] = {
        {"DD.MM.YYYY", "dd.MM.yyyy"},
        {"dd.mm.yyyy hh24:mi:ss", "dd.MM.yyyy HH:mm:ss"},
        {"FMDD-MON-RR", "dd-MMM-yy"},
        {"DD \"of\" MONTH YYYY", "dd 'of' MMMM yyyy"},
    };
    for (const auto& [mask, pattern] : cases)
        EXPECT_EQ(workspace::qtPatternOfOracleMask(QString::fromLatin1(mask)), QString::fromLatin1(pattern)) << mask;
    EXPECT_FALSE(workspace::qtPatternOfOracleMask(QStringLiteral("J")).has_value());
}

TEST_F(ConnectSessionTest, AuditLocationFollowsTheAuditLinkOrTheLocalTables) {
    // Without a link named after the audit host the count fails and PLOM's own tables decide.
    environment.setAlias(QStringLiteral("DEMO"), connectString());
    EXPECT_EQ(shell::detectAuditHost(*main, main->connUser), "L");

    // Through such a link ORVI_AUDIT's six audit tables are more than five.
    dbaccess::Query link(main->osOracle);
    // The link is named DEMO, like the alias, and connects as ORVI_AUDIT.
    link.setSqlText(QStringLiteral("create database link DEMO connect to ORVI_AUDIT identified by ORVI_AUDIT using 'DEMO'"));
    link.execute();
    // Z marks the location reached through the link, whose user and host are recorded in
    // p_hostAuditUpor and p_hostAuditHost.
    EXPECT_EQ(shell::detectAuditHost(*main, main->connUser), "Z");
    EXPECT_EQ(main->p_hostAuditUpor, "ORVI_AUDIT");
    EXPECT_EQ(main->p_hostAuditHost, "DEMO");

    // Another user finds no link; PLOM's own six AUD_ tables make the location local.
    main->osOracle.logon(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"), connectString());
    EXPECT_EQ(shell::detectAuditHost(*main, QStringLiteral("ADMIN")), "L");
    // Without a link the recorded audit user is cleared.
    EXPECT_TRUE(main->p_hostAuditUpor.isEmpty());
}

TEST_F(ConnectSessionTest, AuditLinkThatCannotBeReachedDecidesLocally) {
    // Without the alias DEMO the link's host resolves to nothing.
    environment.clearAliases();
    EXPECT_EQ(shell::detectAuditHost(*main, main->connUser), "L");
    EXPECT_EQ(main->p_hostAuditUpor, "ORVI_AUDIT") << "the link is still reported";

    // Five tables are too few to count as auditing; the pattern's "_" also lets AUDIT_PARAMS count.
    dbaccess::Query drop(main->osOracle);
    for (const char* table : {"plom.aud_artikli", "plom.aud_partnerji"}) {
        drop.setSqlText(QStringLiteral("drop table ") + QLatin1String(table));
        drop.execute();
    }
    // With too few audit tables both locally and through the link, the location is N.
    EXPECT_EQ(shell::detectAuditHost(*main, main->connUser), "N");
}

// Database and user are matched in any case, and passwords read back upper-cased. After saving,
// the settings file is readable and writable by its owner only.
TEST_F(ConnectSessionTest, PasswordStoreKeepsOnePasswordPerDatabaseAndUser) {
    const QString ini = home.filePath(QStringLiteral("MONITOR.INI"));
    shell::TKript::shraniGeslo(ini, QStringLiteral("demo"), QStringLiteral("plom"), QStringLiteral("secret"), {});
    EXPECT_EQ(shell::TKript::vzemiGeslo(ini, QStringLiteral("DEMO"), QStringLiteral("PLOM")), "SECRET");
    EXPECT_EQ(std::filesystem::status(ini.toStdString()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "it holds a password";

    shell::TKript::shraniGeslo(ini, QStringLiteral("DEMO"), QStringLiteral("PLOM"), QStringLiteral("*"), {});
    EXPECT_EQ(shell::TKript::vzemiGeslo(ini, QStringLiteral("DEMO"), QStringLiteral("PLOM")), "SECRET") << "* keeps it";

    shell::TKript::shraniGeslo(ini, QStringLiteral("DEMO"), QStringLiteral("PLOM"),
                               QStringLiteral("abcdefghijklmnopqrst"), {});
    // Passwords are kept to their first 15 characters.
    EXPECT_EQ(shell::TKript::vzemiGeslo(ini, QStringLiteral("DEMO"), QStringLiteral("PLOM")), "ABCDEFGHIJKLMNO");

    // With an empty user, the fourth argument names the entry: ADMIN here. With that argument
    // empty as well, the password reads back under the user "*****".
    shell::TKript::shraniGeslo(ini, QStringLiteral("DEMO"), {}, QStringLiteral("x1"), QStringLiteral("ADMIN"));
    EXPECT_EQ(shell::TKript::vzemiGeslo(ini, QStringLiteral("DEMO"), QStringLiteral("ADMIN")), "X1");
    shell::TKript::shraniGeslo(ini, QStringLiteral("DEMO"), {}, QStringLiteral("x2"), {});
    EXPECT_EQ(shell::TKript::vzemiGeslo(ini, QStringLiteral("DEMO"), QStringLiteral("*****")), "X2");
}

// The loops cover six users times seven passwords. Each expected value is the first 15 characters
// upper-cased with trailing blanks dropped, so " SPACE " reads back as " SPACE".
TEST(ConnectPasswordScrambleTest, EveryPasswordSurvivesTheSettingsFile) {
    // Scrambled values hold blanks, quotes and line breaks at any place; each must read back.
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("MONITOR.INI"));
    for (const char* user : {"PLOM", "ORVI_UTIL", "AB", "DIRERU", "ADMIN", "SYSTEM"}) {
        for (const char* password : {"A", "PLOM", " SPACE ", "\"QUOTED\"", "1234567890", "~~MARK", "Z Z Z Z Z Z Z"}) {
            shell::TKript::shraniGeslo(ini, QStringLiteral("DEMO"), QString::fromLatin1(user),
                                       QString::fromLatin1(password), {});
            const QString expected = QString::fromLatin1(password).left(15).toUpper();
            EXPECT_EQ(shell::TKript::vzemiGeslo(ini, QStringLiteral("DEMO"), QString::fromLatin1(user)),
                      QString(expected).remove(QRegularExpression(QStringLiteral(" +$"))))
                << user << "/" << password;
        }
    }
}

// The stored password differs from the plain one; reading returns user, password and alias in
// their saved case, and after clearing it returns nothing and no failure text.
TEST(ConnectLoginDataTest, SavedLoginDataReadsBackUntilCleared) {
    QTemporaryDir folder;
    platform::RegistryStore registry(folder.filePath(QStringLiteral("registry.ini")));
    ASSERT_TRUE(shell::SaveLoginData(registry, QStringLiteral("plom"), QStringLiteral("Secret 1"), QStringLiteral("DEMO")));

    EXPECT_NE(registry.readString(shell::loginDataKey(), QStringLiteral("Password")), QStringLiteral("Secret 1"));
    const auto read = shell::ReadLoginData(registry).data;
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->user, "plom");
    EXPECT_EQ(read->password, "Secret 1");
    EXPECT_EQ(read->alias, "DEMO");

    ASSERT_TRUE(shell::ClearLoginData(registry));
    EXPECT_FALSE(shell::ReadLoginData(registry).data.has_value());
    EXPECT_EQ(shell::ReadLoginData(registry).failure, QString()) << "cleared data are no failure";
    EXPECT_EQ(registry.readString(shell::loginDataKey(), QStringLiteral("Alias")), QString());
}

// One way to spoil a login store: a title for the trace, what is done to the store file, and the
// text the failure must contain.
struct UnreadableCase {
    const char* title;
    std::function<void(const QString& storeFile)> spoil;
    const char* reason;
};

// Every failure text names the key and the reason. readSavedLogin then shows that text as a
// message and returns no login.
TEST(ConnectLoginDataTest, UnreadableLoginDataAreReportedNamingTheKey) {
    const UnreadableCase cases[] = {
        {"undecipherable user",
         [](const QString& file) {
             platform::RegistryStore registry(file);
             registry.writeString(shell::loginDataKey(), QStringLiteral("Username"), QStringLiteral("plain text"));
         },
         "the value \"Username\" cannot be deciphered"},
        {"undecipherable password",
         [](const QString& file) {
             platform::RegistryStore registry(file);
             registry.writeString(shell::loginDataKey(), QStringLiteral("Password"), QStringLiteral("QUJD"));
         },
         "the value \"Password\" cannot be deciphered"},
        {"store that cannot be opened", [](const QString& file) { QDir().mkpath(file); }, "cannot be opened"},
        {"damaged store",
         [](const QString& file) {
             QFile store(file);
             ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // The section header lacks its closing bracket, so the store cannot be parsed.
             store.write("[Software/WQDSorvane\nUsername=x\n");
         },
         "is damaged"},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.title);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("registry.ini"));
        // The unopenable case writes no data first, because its spoil step makes a folder at the
        // store's path.
        if (std::string(c.title) != "store that cannot be opened") {
            platform::RegistryStore registry(file);
            ASSERT_TRUE(shell::SaveLoginData(registry, QStringLiteral("plom"), QStringLiteral("pw"), QStringLiteral("DEMO")));
        }
        c.spoil(file);

        const platform::RegistryStore registry(file);
        const shell::LoginDataRead read = shell::ReadLoginData(registry);
        EXPECT_FALSE(read.data.has_value());
        EXPECT_TRUE(read.failure.contains(QStringLiteral("HKEY_CURRENT_USER\\Software\\WQDSorvane\\KalVendo\\LoginData")))
            << read.failure.toStdString();
        EXPECT_TRUE(read.failure.contains(QString::fromLatin1(c.reason))) << read.failure.toStdString();

        // Any dialog the script does not expect is turned into a test failure.
        platform::ScriptedDialogs dialogs([](const QString& failure) { ADD_FAILURE() << failure.toStdString(); });
        dialogs.answerMessage(platform::DialogResult::Ok, QString::fromLatin1(c.reason));
        EXPECT_FALSE(shell::readSavedLogin(registry, dialogs).has_value());
    }
}

// A key of eight characters wrapped in blanks is accepted, and one of seven is refused. Decrypting
// empty text gives an empty result rather than none, while text that is no cipher gives none.
TEST(ConnectLoginDataTest, CipherKeyMustHaveEightCharacters) {
    EXPECT_TRUE(shell::TKript::ADEncryptString(QStringLiteral("x"), QStringLiteral(" q7TzWmKa ")).has_value());
    EXPECT_FALSE(shell::TKript::ADEncryptString(QStringLiteral("x"), QStringLiteral("q7TzWmK")).has_value());
    EXPECT_EQ(shell::TKript::ADDecryptString({}, QStringLiteral("q7TzWmKa")), QString());
    EXPECT_FALSE(shell::TKript::ADDecryptString(QStringLiteral("not a cipher"), QStringLiteral("q7TzWmKa")).has_value());
}

} // namespace
