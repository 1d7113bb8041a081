// Tests of the settings read from and written to MONITOR.INI, and of the last-version memory kept among them.
#include "workspace/MainSettings.h"

#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using workspace::MainSettings;
using workspace::StartupConnection;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    QString iniPath() const { return dir.filePath(QStringLiteral("MONITOR.INI")); }

    void writeFile(const QByteArray& content) const
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir dir;
};

// Every field compared, so that a field forgotten by the reader or the writer shows by name.
void expectSameSettings(const MainSettings& a, const MainSettings& b)
{
#define SAME(field) EXPECT_EQ(a.field, b.field) << #field
    SAME(CurrentEditInitDir); SAME(TmpCurrentEditInitDir); SAME(currentDateFormat); SAME(CurrentPartFile);
    SAME(CurrentPartInitDir); SAME(CurrentMDQInitDir); SAME(CurrentMDQLast); SAME(CurrentCheckInitDir);
    SAME(CurrentActiveProject); SAME(CurrentActiveType); SAME(currentScript); SAME(currentScriptDir);
    SAME(currentRefreshDir); SAME(CurrStructureSelected); SAME(CurrentUserIpl); SAME(currVerOwner);
    SAME(currLastVer); SAME(currVerFile); SAME(currVerType); SAME(currForceOCI); SAME(currLargeRBName);
    SAME(currShrani); SAME(currDescriptor); SAME(currMacroFile); SAME(currEditPLFont); SAME(currMinimizedMain);
    SAME(currMinTop); SAME(currCommentsFile); SAME(currShowLogType); SAME(currOwnerFile); SAME(currLoader);
    SAME(currLanguage); SAME(currMinLeft); SAME(currEditWidth); SAME(currEditHeight); SAME(currSORVANEDir);
    SAME(currUnicode); SAME(currCharset); SAME(currCubeCompany);
#undef SAME
}

const char* fullIni =
    "[PL/SQL]\r\n"
    "CURR_DIR=C:\\PLSQL\r\n"
    "CURR_DATE_FORMAT=YYYY-MM-DD\r\n"
    "CURR_PART_FILE=part.sql\r\n"
    "CURR_PART_DIR=C:\\PART\r\n"
    "CURR_MDQ_DIR=C:\\MDQ\r\n"
    "CURR_MDQ_LAST=last.mdq\r\n"
    "CURR_CHECK_DIR=C:\\CHECK\r\n"
    "CURR_PROJECT=PRJ1\r\n"
    "CURR_TYPE=PT\r\n"
    "CURR_SCRIPT=S100.SQL\r\n"
    "CURR_SCRIPT_DIR=C:\\SCRIPTS\r\n"
    "CURR_REFRESH_DIR=C:\\RFS\r\n"
    "CURR_STRU_SELECTED=N\r\n"
    "CURR_USERIPL=ipluser\r\n"
    "CURR_USER=plom\r\n"
    "CURR_SERVER=PROD\r\n"
    "VER_OWNER=direru\r\n"
    "VER_LAST=#PROD/PLOM/S100.SQL#\r\n"
    "VER_FILE=C:\\VER\\v.txt\r\n"
    "VER_TYPE=PACKAGE\r\n"
    "CURR_FORCE_OCI=Yes\r\n"
    "CURR_LARGERB=bigrb\r\n"
    "CURR_DESCRIPTOR=#9\r\n"
    "CURR_MACRO_FILE=MY.MCR\r\n"
    "CURR_EDITPL_FONT=Courier New\r\n"
    "CURR_MINIMIZED=D\r\n"
    "CURR_MIN_TOP=700\r\n"
    "CURR_COMMENT_DIR=C:\\COMM\\\r\n"
    "CURR_SHOWLOGTYPE=LONG,SHORT\r\n"
    "CURR_OWNER=DIRERU\r\n"
    "CURR_LOADER=IMP90\r\n"
    "CURR_LANGUAGE=SLO\r\n"
    "CURR_MIN_LEFT=300\r\n"
    "CURR_EDIT_WIDTH=900\r\n"
    "CURR_EDIT_HEIGHT=650\r\n"
    "CURR_UNICODE=Y\r\n"
    "CURR_CHARSET=RUSSIAN\r\n"
    "CURR_CUBECOMPANY=ACME\r\n"
    "[MONITOR]\r\n"
    "CURR_SHRANI=ECM1\r\n"
    "[ALIAS]\r\n"
    "CURR_SORVANE_DIR=C:\\ORANT\\NET\r\n";

TEST_F(SettingsTest, EmptyFileGivesEveryDefault)
{
    MainSettings settings;
    StartupConnection connection;
    settings.readSettings(platform::IniFile(iniPath()), connection);

    expectSameSettings(settings, MainSettings{});
    EXPECT_EQ(settings.currLanguage, "ANG");
    EXPECT_EQ(settings.currentDateFormat, "DD.MM.YYYY");
    EXPECT_EQ(settings.currMacroFile, "KALVENDO.MCR");
    EXPECT_EQ(settings.currLoader, "IMP80");
    EXPECT_EQ(settings.currLargeRBName, "LARGERB");
    EXPECT_EQ(settings.currShowLogType, "LONG");
    EXPECT_EQ(settings.currCharset, "EASTEUROPE_CHARSET");
    EXPECT_EQ(settings.currVerType, "PROCEDURE,FUNCTION,PACKAGE,PACKAGE BODY,TRIGGER");
    EXPECT_FALSE(settings.currUnicode);
    EXPECT_TRUE(connection.connUser.isEmpty());
    EXPECT_TRUE(connection.connServer.isEmpty());

    settings.defaultCommentsFolder(QStringLiteral("/opt/kalvendo"));
    EXPECT_EQ(settings.currCommentsFile, "/opt/kalvendo\\");
    EXPECT_EQ(settings.aliasFolder(QStringLiteral("/opt/kalvendo")), "/opt/kalvendo");
}

TEST_F(SettingsTest, FullFileFillsEveryField)
{
    writeFile(fullIni);
    MainSettings s;
    StartupConnection c;
    s.readSettings(platform::IniFile(iniPath()), c);

    EXPECT_EQ(s.CurrentEditInitDir, "C:\\PLSQL");
    EXPECT_EQ(s.TmpCurrentEditInitDir, "C:\\PLSQL");
    EXPECT_EQ(s.currentDateFormat, "YYYY-MM-DD");
    EXPECT_EQ(s.CurrentPartFile, "part.sql");
    EXPECT_EQ(s.CurrentPartInitDir, "C:\\PART");
    EXPECT_EQ(s.CurrentMDQInitDir, "C:\\MDQ");
    EXPECT_EQ(s.CurrentMDQLast, "last.mdq");
    EXPECT_EQ(s.CurrentCheckInitDir, "C:\\CHECK");
    EXPECT_EQ(s.CurrentActiveProject, "PRJ1");
    EXPECT_EQ(s.CurrentActiveType, "PT");
    EXPECT_EQ(s.currentScript, "S100.SQL");
    EXPECT_EQ(s.currentScriptDir, "C:\\SCRIPTS");
    EXPECT_EQ(s.currentRefreshDir, "C:\\RFS");
    EXPECT_EQ(s.CurrStructureSelected, "N");
    EXPECT_EQ(s.CurrentUserIpl, "ipluser");
    EXPECT_EQ(c.connUser, "PLOM");
    EXPECT_EQ(c.connServer, "PROD");
    EXPECT_EQ(s.currVerOwner, "DIRERU");
    EXPECT_EQ(s.currLastVer, "#PROD/PLOM/S100.SQL#");
    EXPECT_EQ(s.currVerFile, "C:\\VER\\v.txt");
    EXPECT_EQ(s.currVerType, "PACKAGE");
    EXPECT_EQ(s.currForceOCI, "Yes");
    EXPECT_EQ(s.currLargeRBName, "BIGRB");
    EXPECT_EQ(s.currShrani, "ECM1");
    EXPECT_EQ(s.currDescriptor, "#9");
    EXPECT_EQ(s.currMacroFile, "MY.MCR");
    EXPECT_EQ(s.currEditPLFont, "Courier New");
    EXPECT_EQ(s.currMinimizedMain, "D");
    EXPECT_EQ(s.currMinTop, 700);
    EXPECT_EQ(s.currCommentsFile, "C:\\COMM\\");
    EXPECT_EQ(s.currShowLogType, "LONG,SHORT");
    EXPECT_EQ(c.currOwner, "DIRERU");
    EXPECT_EQ(s.currOwnerFile, "DIRERU");
    EXPECT_EQ(s.currLoader, "IMP90");
    EXPECT_EQ(s.currLanguage, "SLO");
    EXPECT_EQ(s.currMinLeft, 300);
    EXPECT_EQ(s.currEditWidth, 900);
    EXPECT_EQ(s.currEditHeight, 650);
    EXPECT_EQ(s.currSORVANEDir, "C:\\ORANT\\NET");
    EXPECT_TRUE(s.currUnicode);
    EXPECT_EQ(s.currCharset, "RUSSIAN");
    EXPECT_EQ(s.currCubeCompany, "ACME");

    s.defaultCommentsFolder(QStringLiteral("/opt/kalvendo"));
    EXPECT_EQ(s.currCommentsFile, "C:\\COMM\\");
    EXPECT_EQ(s.aliasFolder(QStringLiteral("/opt/kalvendo")), "C:\\ORANT\\NET");
}

TEST_F(SettingsTest, VersionOwnerDefaultsToTheUpperCasedUser)
{
    writeFile("[PL/SQL]\nCURR_USER=direru\n");
    MainSettings s;
    StartupConnection c;
    s.readSettings(platform::IniFile(iniPath()), c);
    EXPECT_EQ(c.connUser, "DIRERU");
    EXPECT_EQ(s.currVerOwner, "DIRERU");
}

TEST_F(SettingsTest, UnicodeIsOnForAnyValueButN)
{
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"N", false}, {"Y", true}, {"yes", true}, {"n", true}, {"", true}};
    for (const auto& c : cases) {
        writeFile(QByteArray("[PL/SQL]\nCURR_UNICODE=") + c.value + "\n");
        MainSettings s;
        StartupConnection connection;
        s.readSettings(platform::IniFile(iniPath()), connection);
        EXPECT_EQ(s.currUnicode, c.on) << c.value;
    }
}

TEST_F(SettingsTest, NonNumericSizesFallBackToTheirDefaults)
{
    writeFile("[PL/SQL]\nCURR_MIN_TOP=abc\nCURR_MIN_LEFT=12px\nCURR_EDIT_WIDTH=\nCURR_EDIT_HEIGHT=wide\n");
    MainSettings s;
    s.currEditWidth = 640; // a value the field already has is the default of the editor sizes
    s.currEditHeight = 480;
    StartupConnection c;
    s.readSettings(platform::IniFile(iniPath()), c);
    EXPECT_EQ(s.currMinTop, 0);
    EXPECT_EQ(s.currMinLeft, 0);
    EXPECT_EQ(s.currEditWidth, 640);
    EXPECT_EQ(s.currEditHeight, 480);
}

TEST_F(SettingsTest, FoldedPositionIsPulledOntoTheScreen)
{
    const struct {
        int top, left;
        int expectedTop, expectedLeft;
    } cases[] = {
        {0, 0, 970, 1920 - 800 - 35},     // unset: bottom right of the screen
        {500, 200, 500, 200},             // on the screen: kept
        {2000, 5000, 970, 1920 - 800 - 35}, // off the screen: pulled back
        {970, 1085, 970, 1085},           // exactly at the limits: kept
    };
    for (const auto& c : cases) {
        MainSettings s;
        s.currMinTop = c.top;
        s.currMinLeft = c.left;
        s.fitFoldedPosition(1920, 1080, 800);
        EXPECT_EQ(s.currMinTop, c.expectedTop) << c.top;
        EXPECT_EQ(s.currMinLeft, c.expectedLeft) << c.left;
    }
}

TEST_F(SettingsTest, SavedSettingsReadBackUnchangedAndOtherSectionsStay)
{
    writeFile(QByteArray(fullIni).replace("[PL/SQL]\r\n", "[PL/SQL]\r\nPL_OTHER=kept\r\nCURR_PASSWORD=secret\r\n") +
              "[SELECTED]\r\nT1=PLOM.X\r\n[BAZA_PROD]\r\nPLOM=scrambled\r\n");
    platform::IniFile ini(iniPath());
    MainSettings original;
    StartupConnection c;
    original.readSettings(ini, c);

    original.writeSettings(ini, c.connUser, c.connServer);

    MainSettings reread;
    StartupConnection c2;
    reread.readSettings(ini, c2);
    expectSameSettings(reread, original);
    EXPECT_EQ(c2.connUser, c.connUser);
    EXPECT_EQ(c2.connServer, c.connServer);
    EXPECT_EQ(ini.readString("SELECTED", "T1"), "PLOM.X");
    EXPECT_EQ(ini.readString("BAZA_PROD", "PLOM"), "scrambled");
    EXPECT_EQ(ini.readString("PL/SQL", "PL_OTHER"), "kept");
    EXPECT_EQ(ini.readString("PL/SQL", "CURR_PASSWORD"), "xxxxx");
    EXPECT_EQ(ini.readString("PL/SQL", "CURR_PASSWORDUTIL"), "xxxxx");
    EXPECT_EQ(ini.readString("PL/SQL", "CURR_UNICODE"), "Y");
}

TEST_F(SettingsTest, DefaultsSavedIntoAnEmptyFileReadBackAsDefaults)
{
    platform::IniFile ini(iniPath());
    MainSettings defaults;
    defaults.writeSettings(ini, QString(), QString());
    MainSettings reread;
    StartupConnection c;
    reread.readSettings(ini, c);
    expectSameSettings(reread, defaults);
    EXPECT_EQ(ini.readString("MONITOR", "CURR_SHRANI"), "N");
    EXPECT_EQ(ini.readString("PL/SQL", "CURR_UNICODE"), "N");
}

} // namespace

namespace {

TEST_F(SettingsTest, LastVersionIsFoundForTheConnectionOnly)
{
    MainSettings s;
    s.currLastVer = QStringLiteral("#SRV1/U1/A1##SRV2/U2/b2#");
    const struct {
        const char* server;
        const char* user;
        const char* version;
    } cases[] = {{"SRV2", "U2", "B2"}, {"srv1", "u1", "A1"}, {"SRV1", "U2", ""}, {"SRV3", "U1", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(s.GetLastVer(c.server, c.user), QString::fromLatin1(c.version)) << c.server << c.user;

    s.currLastVer = QStringLiteral("#SRV1/U1/A1");
    EXPECT_EQ(s.GetLastVer("SRV1", "U1"), "A1"); // an unclosed last entry runs to the end
}

TEST_F(SettingsTest, StoringALastVersionMovesTheEntryToTheEndAndWritesTheFile)
{
    platform::IniFile ini(iniPath());
    const struct {
        const char* before;
        const char* server;
        const char* user;
        const char* version;
        const char* after;
        bool written;
    } cases[] = {
        {"#SRV1/U1/A1##SRV2/U2/B2#", "SRV2", "U2", "C3", "#SRV1/U1/A1##SRV2/U2/C3#", true},
        {"#SRV1/U1/A1##SRV2/U2/B2##SRV3/U3/D4#", "SRV2", "U2", "C3", "#SRV1/U1/A1##SRV3/U3/D4##SRV2/U2/C3#", true},
        {"#srv1/u1/a1#", "SRV9", "U9", "x9", "#srv1/u1/a1##SRV9/U9/x9#", true},
        {"#SRV1/U1/A1#", "SRV1", "U1", "A1", "#SRV1/U1/A1#", false},
        {"", "SRV1", "U1", "", "#SRV1/U1/#", true},
    };
    for (const auto& c : cases) {
        QFile::remove(iniPath());
        MainSettings s;
        s.currLastVer = QString::fromLatin1(c.before);
        EXPECT_EQ(s.ShraniLastVer(c.server, c.user, c.version, ini) == MainSettings::LastVersionSave::Saved, c.written) << c.before;
        EXPECT_EQ(s.currLastVer, QString::fromLatin1(c.after)) << c.before;
        EXPECT_EQ(ini.readString("PL/SQL", "VER_LAST"), c.written ? QString::fromLatin1(c.after) : QString())
            << c.before;
    }
}

} // namespace
