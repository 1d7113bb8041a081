// The settings fields of the shared state, with their defaults, read from and written to MONITOR.INI.
#pragma once

#include <QString>

#include <optional>

namespace platform {
class IniFile;
}

namespace workspace {

// Values MONITOR.INI gives at start-up to fields that are not settings but connection state of
// the main window; the settings editor writes connUser and connServer back.
struct StartupConnection {
    QString connUser;   // CURR_USER, upper-cased
    QString connServer; // CURR_SERVER
    QString currOwner;  // CURR_OWNER
};

// The shared state inherits these, so every window reads and writes them as its own
// fields. The defaults are those of an empty MONITOR.INI.
struct MainSettings {
    QString CurrentEditInitDir;
    QString TmpCurrentEditInitDir;
    QString currentDateFormat = QStringLiteral("DD.MM.YYYY");
    QString CurrentPartFile;
    QString CurrentPartInitDir;
    QString CurrentMDQInitDir;
    QString CurrentMDQLast;
    QString CurrentCheckInitDir;
    QString CurrentActiveProject;
    QString CurrentActiveType;
    QString currentScript;
    QString currentScriptDir;
    QString currentRefreshDir;
    QString CurrStructureSelected = QStringLiteral("D");
    QString CurrentUserIpl;
    QString currVerOwner;
    QString currLastVer;
    QString currVerFile;
    QString currVerType = QStringLiteral("PROCEDURE,FUNCTION,PACKAGE,PACKAGE BODY,TRIGGER");
    QString currForceOCI = QStringLiteral("No");
    QString currLargeRBName = QStringLiteral("LARGERB");
    QString currShrani = QStringLiteral("N");
    QString currDescriptor = QStringLiteral(",");
    QString currMacroFile = QStringLiteral("KALVENDO.MCR");
    QString currEditPLFont = QStringLiteral("Ms Sans Serif");
    QString currMinimizedMain = QStringLiteral("N");
    int currMinTop = 0;
    QString currCommentsFile;
    QString currShowLogType = QStringLiteral("LONG");
    QString currOwnerFile;
    QString currLoader = QStringLiteral("IMP80");
    QString currLanguage = QStringLiteral("ANG");
    int currMinLeft = 0;
    int currEditWidth = 0;
    int currEditHeight = 0;
    QString currSORVANEDir;
    bool currUnicode = false;
    QString currCharset = QStringLiteral("EASTEUROPE_CHARSET");
    QString currCubeCompany;

    // Reads every key in the order the program always has; a missing key gives its default, and
    // so does a size or position that is not a whole number. CURR_EDIT_WIDTH and CURR_EDIT_HEIGHT
    // default to the fields' current values.
    void readSettings(const platform::IniFile& ini, StartupConnection& connection);

    // Writes every key the settings editor saves, in its order; other sections and keys stay.
    // CURR_PASSWORD and CURR_PASSWORDUTIL are always written as "xxxxx" so that no password
    // written by older versions survives a save. CURR_OWNER is written from currOwnerFile.
    // False when the file could not be written.
    bool writeSettings(platform::IniFile& ini, const QString& connUser, const QString& connServer) const;

    // The folded main window's place: 0, or a place off the screen, becomes the screen height
    // minus 110 and the screen width minus the window's width minus 35.
    void fitFoldedPosition(int screenWidth, int screenHeight, int mainWindowWidth);

    // An empty comments folder becomes the program folder, ending in a separator, so that
    // currCommentsFile + "sqlComm.txt" names a file there.
    void defaultCommentsFolder(const QString& programFolder);

    // The folder of the alias file: currSORVANEDir, or the program folder when it is empty.
    QString aliasFolder(const QString& programFolder) const;

    // The last-version memory in currLastVer: entries "#SERVER/USER/VERSION#", one per server and
    // user. GetLastVer gives the connection's version in upper case, empty when it has none.
    QString GetLastVer(const QString& server, const QString& user) const;
    // Stores the connection's version, its entry moving to the end, and writes VER_LAST. Nothing
    // changes when that very entry is already there; a file that cannot be written is Failed.
    enum class LastVersionSave { Unchanged, Saved, Failed };
    LastVersionSave ShraniLastVer(const QString& server, const QString& user, const QString& version,
                                  platform::IniFile& ini);

    // The file of the comments notepad.
    QString commentsFilePath() const { return currCommentsFile + QStringLiteral("sqlComm.txt"); }
};

// A whole number as the settings file holds it (blanks around it allowed), or none when the text is not one.
std::optional<int> wholeNumber(const QString& text);

} // namespace workspace
