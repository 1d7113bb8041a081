// Tests of the main window's start-up from MONITOR.INI, its language, fold and restore, and the connection-bound commands.
#include "TfmMainFixture.h"

#include "platform/IniFile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

// Each test writes the settings file it needs before createMain, because start-up reads
// MONITOR.INI.
class MainWindowTest : public TfmMainFixture {};

// Settings with non-default values; lower-case entries such as "plom" and "bigrb" show which keys
// are upper-cased on reading.
const char* fullIni =
    "[PL/SQL]\r\n"
    "CURR_DIR=C:\\PLSQL\r\n"
    "CURR_USER=plom\r\n"
    "CURR_SERVER=PROD\r\n"
    "CURR_OWNER=DIRERU\r\n"
    "CURR_LARGERB=bigrb\r\n"
    "CURR_DESCRIPTOR=#9\r\n"
    "CURR_MINIMIZED=D\r\n"
    "CURR_MIN_TOP=700\r\n"
    "CURR_MIN_LEFT=300\r\n"
    "CURR_COMMENT_DIR=C:\\COMM\\\r\n"
    "CURR_LANGUAGE=SLO\r\n"
    "CURR_CUBECOMPANY=ACME\r\n"
    "[MONITOR]\r\n"
    "CURR_SHRANI=N\r\n"
    "[ALIAS]\r\n"
    "CURR_SORVANE_DIR=C:\\ORANT\\NET\r\n";

// An empty file gives all the defaults; the comments folder defaults to the program folder with a
// trailing backslash.
TEST_F(MainWindowTest, StartsWithEveryDefaultFromAnEmptySettingsFile) {
    writeProgramFile(QStringLiteral("MONITOR.INI"), QByteArray());
    shell::TfmMain& m = createMain();

    EXPECT_EQ(m.currLanguage, "ANG");
    EXPECT_EQ(m.currentDateFormat, "DD.MM.YYYY");
    EXPECT_EQ(m.currMacroFile, "KALVENDO.MCR");
    EXPECT_EQ(m.currLargeRBName, "LARGERB");
    EXPECT_EQ(m.currLargeRB, "0");
    EXPECT_TRUE(m.connUser.isEmpty());
    EXPECT_TRUE(m.connServer.isEmpty());
    // The comments path is kept with backslashes, so it is converted before comparing with the
    // program folder.
    EXPECT_EQ(QDir::cleanPath(QString(m.currCommentsFile).replace(u'\\', u'/')), QDir::cleanPath(home.path()));
    EXPECT_TRUE(m.currCommentsFile.endsWith(u'\\'));
    // The folded place of an empty file is the screen's bottom right (the scripted screen is 1920 x 1080).
    EXPECT_EQ(m.currMinTop, 1080 - 110);
    // The default folded place is traced from the 1920 x 1080 screen: top 970, left 1920 minus
    // window width minus 35.
    EXPECT_EQ(m.currMinLeft, 1920 - m.width() - 35);

    EXPECT_EQ(m.mainTitle(), "PL/SQL Editor");
    EXPECT_EQ(m.nizExit, "E&xit");
    // The English "done" text is empty; only Slovenian sets one.
    EXPECT_TRUE(m.nizDone.isEmpty());
    EXPECT_EQ(m.nizMissingRights, "CHECK  SELECT ANY DICTIONARY(FROM 10G)  or  SELECT ANY TABLE(TILL 10G)  rights !");
    EXPECT_EQ(m.mmSetup->text(), "Setup");
    EXPECT_TRUE(m.mmRefreshTables->isVisible());
    EXPECT_FALSE(m.paMain->isHidden()) << "not folded";
    EXPECT_TRUE(m.mainString.isEmpty());
    EXPECT_TRUE(m.versionText().startsWith(QStringLiteral("     Ver.")));
    // The first activation has not yet run, so no connect dialog has been shown.
    EXPECT_TRUE(m.firstActivationPending());
}

// Without MONITOR.INI the same defaults hold, and reading must not create the file.
TEST_F(MainWindowTest, StartsWithTheDefaultsWithoutASettingsFile) {
    shell::TfmMain& m = createMain();
    EXPECT_EQ(m.currLanguage, "ANG");
    EXPECT_EQ(m.currLoader, "IMP80");
    EXPECT_EQ(m.currMinTop, 1080 - 110);
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("MONITOR.INI")))) << "reading creates no file";
}

TEST_F(MainWindowTest, StartsFoldedInSlovenianFromAFullSettingsFile) {
    writeProgramFile(QStringLiteral("MONITOR.INI"), fullIni);
    shell::TfmMain& m = createMain();

    EXPECT_EQ(m.connUser, "PLOM");
    EXPECT_EQ(m.connServer, "PROD");
    EXPECT_EQ(m.currOwner, "DIRERU");
    EXPECT_EQ(m.currLargeRBName, "BIGRB");
    // CURR_DESCRIPTOR "#9" is read as the character with code 9, a tab.
    EXPECT_EQ(m.pretvoriDescriptor(), "\t");
    EXPECT_EQ(m.currCommentsFile, "C:\\COMM\\");
    EXPECT_EQ(m.currSORVANEDir, "C:\\ORANT\\NET");

    EXPECT_EQ(m.mainTitle(), "PL/SQL urejevalnik");
    EXPECT_EQ(m.nizDone, "Narejeno.");
    EXPECT_EQ(m.nizExit, "&Izhod");
    EXPECT_EQ(m.nizErrorRB, "NAPAKA PRI POSTAVLJANJU");
    EXPECT_EQ(m.napakaRestricted, "NAPAKA PRI DOVOLJENJU ZA PRIJAVO!");
    EXPECT_EQ(m.mmSetup->text(), "Nastavitve");
    EXPECT_EQ(m.tbExit->toolTip(), "Izhod iz programa");
    // The Slovenian interface hides the Refresh Tables command.
    EXPECT_FALSE(m.mmRefreshTables->isVisible());

    EXPECT_TRUE(m.paMain->isHidden()) << "CURR_MINIMIZED=D folds the window";
    // QPoint is (x, y), so CURR_MIN_LEFT 300 is x and CURR_MIN_TOP 700 is y.
    EXPECT_EQ(m.pos(), QPoint(300, 700));
    // Folded height is the full height minus the picture's height plus one.
    EXPECT_EQ(m.height(), m.fullHeight() - m.pictureHeight() + 1);
}

// A negative folded top or left is dropped and the window goes to the default bottom-right place.
TEST_F(MainWindowTest, AFoldedPlaceLeftOfOrAboveTheScreenBecomesTheDefaultPlace) {
    writeProgramFile(QStringLiteral("MONITOR.INI"), "[PL/SQL]\r\nCURR_MINIMIZED=D\r\nCURR_MIN_TOP=-20\r\nCURR_MIN_LEFT=-500\r\n");
    shell::TfmMain& m = createMain();
    EXPECT_EQ(m.pos(), QPoint(1920 - m.width() - 35, 1080 - 110));
}

// A language other than ANG or SLO falls back to the English texts and menus.
TEST_F(MainWindowTest, UnknownLanguageGivesEnglish) {
    writeProgramFile(QStringLiteral("MONITOR.INI"), "[PL/SQL]\r\nCURR_LANGUAGE=DEU\r\n");
    shell::TfmMain& m = createMain();
    EXPECT_EQ(m.mainTitle(), "PL/SQL Editor");
    EXPECT_TRUE(m.nizDone.isEmpty());
    EXPECT_TRUE(m.mmRefreshTables->isVisible());
}

// Folding moves the window to (currMinLeft, 970); restoring brings back the full height and moves
// it up so its bottom stays 30 above the screen edge.
TEST_F(MainWindowTest, FoldGoesToTheSetPlaceAndRestoreKeepsTheWindowOnTheScreen) {
    shell::TfmMain& m = createMain();
    const int full = m.height();

    m.tbMinClick();
    EXPECT_TRUE(m.paMain->isHidden());
    EXPECT_EQ(m.pos(), QPoint(m.currMinLeft, 970));
    EXPECT_EQ(m.height(), m.fullHeight() - m.pictureHeight() + 1);

    m.tbMinClick();
    EXPECT_FALSE(m.paMain->isHidden());
    EXPECT_EQ(m.height(), full);
    // Traced: for full height h, y is 1080 - h - 30, e.g. 650 for h = 400.
    EXPECT_EQ(m.y(), 1080 - full - 30) << "its bottom edge would have left the screen";

    // The window is moved before each click, because folding moves it to the folded place.
    m.move(m.x(), 10);
    m.tbMinClick();
    m.move(m.x(), 10);
    m.tbMinClick();
    EXPECT_EQ(m.y(), 10) << "a window that fits stays where it is";
}

// Caption layout: title, two spaces, user@server, two spaces, "Oracle:" with the version, the
// optional suffix, then versionText.
TEST_F(MainWindowTest, CaptionNamesUserServerAndOracleVersion) {
    shell::TfmMain& m = createMain();
    m.connUser = QStringLiteral("PLOM");
    m.connServer = QStringLiteral("PROD");
    m.ORACLEVersionAll = QStringLiteral("11.2.0.4.0");
    EXPECT_EQ(m.connectedCaption(QString()), "PL/SQL Editor  PLOM@PROD  Oracle:11.2.0.4.0" + m.versionText());
    EXPECT_EQ(m.connectedCaption(QStringLiteral("  (MULTIUSER)")),
              "PL/SQL Editor  PLOM@PROD  Oracle:11.2.0.4.0  (MULTIUSER)" + m.versionText());
}

// versionText is "     Ver.", the project version, then the program file's date as dd.MM.yyyy in
// brackets, with a trailing space.
TEST_F(MainWindowTest, CaptionEndsWithTheProgramVersionAndTheProgramFileDate) {
    shell::TfmMain& m = createMain();
    const QDate built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
    EXPECT_EQ(m.versionText(), QStringLiteral("     Ver.") + QStringLiteral(KALVENDO_PROJECT_VERSION) + QStringLiteral(" (")
                                   + built.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(") "));
}

// Compare is enabled only while enableConnectedActions(true) is in force; the listed actions stay
// enabled through both calls.
TEST_F(MainWindowTest, ConnectionBoundCommandsFollowTheConnection) {
    shell::TfmMain& m = createMain();
    // Utilities holds commands of the main window itself; the other bound menus wait for their windows.
    const QList<QAction*> always = {m.mmConnDisc->menuAction(), m.mmConnect, m.mmSetup, m.mmUserComments,
                                    m.mmAbout, m.mmExit, m.tbConnect, m.tbMin, m.ToolButton4, m.tbExit};
    EXPECT_FALSE(m.mmCompare->menuAction()->isEnabled());
    m.enableConnectedActions(true);
    EXPECT_TRUE(m.mmCompare->menuAction()->isEnabled());
    m.enableConnectedActions(false);
    EXPECT_FALSE(m.mmCompare->menuAction()->isEnabled());
    for (QAction* a : always)
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(MainWindowTest, SetupAndCommentsOpenModallyFromTheMenu) {
    shell::TfmMain& m = createMain();
    // trigger() blocks in the modal dialog's loop, so a zero-delay timer set up beforehand runs
    // inside it, records the modal's object name and closes it.
    for (const auto& [item, window] : {std::pair{m.mmSetup, "FmSetup"}, std::pair{m.mmUserComments, "fmComments"}}) {
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                modal->close();
            }
        });
        item->trigger();
        EXPECT_EQ(opened, QString::fromLatin1(window));
    }
}

// The auto-save writes the current PL/SQL keys but keeps keys it does not set (CURR_LOADER) and
// other sections (SELECTED).
TEST_F(MainWindowTest, AutoSaveButtonWritesTheSettingsFileAndKeepsOtherSections) {
    writeProgramFile(QStringLiteral("MONITOR.INI"), "[SELECTED]\r\nT1=PLOM.X\r\n[PL/SQL]\r\nCURR_LOADER=IMP90\r\n");
    shell::TfmMain& m = createMain();
    hooks();
    logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    m.currCubeCompany = QStringLiteral("ACME");

    m.ToolButton4Click();   // the editor saves half a second after it shows, then closes

    const platform::IniFile ini(home.filePath(QStringLiteral("MONITOR.INI")));
    EXPECT_EQ(ini.readString(QStringLiteral("PL/SQL"), QStringLiteral("CURR_CUBECOMPANY")), "ACME");
    EXPECT_EQ(ini.readString(QStringLiteral("PL/SQL"), QStringLiteral("CURR_LOADER")), "IMP90");
    EXPECT_EQ(ini.readString(QStringLiteral("PL/SQL"), QStringLiteral("CURR_USER")), "PLOM");
    EXPECT_EQ(ini.readString(QStringLiteral("SELECTED"), QStringLiteral("T1")), "PLOM.X");
}

} // namespace

namespace {

class MainWindowLifeTest : public TfmMainFixture {};

// The menu bar's preferred width must fit the default window width in both languages.
TEST_F(MainWindowLifeTest, EveryMenuTitleIsVisibleAtTheDefaultSize) {
    for (const char* language : {"ANG", "SLO"}) {
        writeProgramFile(QStringLiteral("MONITOR.INI"), QByteArray("[PL/SQL]\r\nCURR_LANGUAGE=") + language + "\r\n");
        shell::TfmMain& m = createMain();
        // Wider than the window, the bar would hide its last titles behind an overflow button.
        EXPECT_LE(m.menuBar()->sizeHint().width(), m.width()) << language;
        // The window is dropped before the next language, so the next createMain reads the newly
        // written file.
        main.reset();
    }
}

// Closing the main window must close the About window and an ownerless task window too.
TEST_F(MainWindowLifeTest, ClosingTheMainWindowClosesEveryTaskWindow) {
    shell::TfmMain& m = createMain();
    hooks();
    logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));   // no connect dialog at the first activation
    m.show();
    m.mmAboutClick();
    QWidget task;   // a task window opened from the menu: no owner
    task.show();
    QList<QWidget*> others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &m && w->isVisible())
            others << w;
    // The two others are the About window and the task window.
    ASSERT_EQ(others.size(), 2);
    EXPECT_TRUE(m.close());
    EXPECT_FALSE(task.isVisible());
    // Deletes the windows scheduled for deletion, so the check below sees only windows that still
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
}

} // namespace
