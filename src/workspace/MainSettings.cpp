// Reads and writes the main window's settings in MONITOR.INI, key by key.
#include "workspace/MainSettings.h"

#include "platform/IniFile.h"

namespace workspace {

namespace {

// Most keys live in the PL/SQL section; CURR_SHRANI is kept under MONITOR and CURR_SORVANE_DIR
// under ALIAS, both when read and when written.
const QString plsql = QStringLiteral("PL/SQL");
const QString monitor = QStringLiteral("MONITOR");
const QString alias = QStringLiteral("ALIAS");

} // namespace

// Leading and trailing blanks are dropped first, so " 120 " gives 120, while an empty text or
// "12px" gives no value and the caller keeps its fallback.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Every key has a fallback that is used when the file lacks it. The order matters in two places:
// the user is read before VER_OWNER, whose fallback it is, and the owner is read before
// currOwnerFile, which copies it.
void MainSettings::readSettings(const platform::IniFile& ini, StartupConnection& connection)
{
    auto read = [&ini](const QString& key, const QString& fallback) {
        return ini.readString(plsql, key, fallback);
    };

    CurrentEditInitDir = read(QStringLiteral("CURR_DIR"), {});
    // The working copy starts equal to the folder just read; writeSettings stores the copy, not
    // CurrentEditInitDir, as CURR_DIR.
    TmpCurrentEditInitDir = CurrentEditInitDir;
    currentDateFormat = read(QStringLiteral("CURR_DATE_FORMAT"), QStringLiteral("DD.MM.YYYY"));
    CurrentPartFile = read(QStringLiteral("CURR_PART_FILE"), {});
    CurrentPartInitDir = read(QStringLiteral("CURR_PART_DIR"), {});
    CurrentMDQInitDir = read(QStringLiteral("CURR_MDQ_DIR"), {});
    CurrentMDQLast = read(QStringLiteral("CURR_MDQ_LAST"), {});
    CurrentCheckInitDir = read(QStringLiteral("CURR_CHECK_DIR"), {});
    CurrentActiveProject = read(QStringLiteral("CURR_PROJECT"), {});
    CurrentActiveType = read(QStringLiteral("CURR_TYPE"), {});
    currentScript = read(QStringLiteral("CURR_SCRIPT"), {});
    currentScriptDir = read(QStringLiteral("CURR_SCRIPT_DIR"), {});
    currentRefreshDir = read(QStringLiteral("CURR_REFRESH_DIR"), {});
    CurrStructureSelected = read(QStringLiteral("CURR_STRU_SELECTED"), QStringLiteral("D"));
    CurrentUserIpl = read(QStringLiteral("CURR_USERIPL"), {});
    // Stored upper case, so VER_OWNER below falls back to an upper-case name too.
    connection.connUser = read(QStringLiteral("CURR_USER"), {}).toUpper();
    connection.connServer = read(QStringLiteral("CURR_SERVER"), {});
    currVerOwner = read(QStringLiteral("VER_OWNER"), connection.connUser).toUpper();
    currLastVer = read(QStringLiteral("VER_LAST"), {});
    currVerFile = read(QStringLiteral("VER_FILE"), {});
    currVerType = read(QStringLiteral("VER_TYPE"),
                       QStringLiteral("PROCEDURE,FUNCTION,PACKAGE,PACKAGE BODY,TRIGGER"));
    currForceOCI = read(QStringLiteral("CURR_FORCE_OCI"), QStringLiteral("No"));
    currLargeRBName = read(QStringLiteral("CURR_LARGERB"), QStringLiteral("LARGERB")).toUpper();
    // Read from the MONITOR section, not PL/SQL, and written back there.
    currShrani = ini.readString(monitor, QStringLiteral("CURR_SHRANI"), QStringLiteral("N"));
    currDescriptor = read(QStringLiteral("CURR_DESCRIPTOR"), QStringLiteral(","));
    currMacroFile = read(QStringLiteral("CURR_MACRO_FILE"), QStringLiteral("KALVENDO.MCR"));
    currEditPLFont = read(QStringLiteral("CURR_EDITPL_FONT"), QStringLiteral("Ms Sans Serif"));
    currMinimizedMain = read(QStringLiteral("CURR_MINIMIZED"), QStringLiteral("N"));
    // A hand-edited size that is not a number must not keep the program from starting.
    currMinTop = wholeNumber(read(QStringLiteral("CURR_MIN_TOP"), QStringLiteral("0"))).value_or(0);
    currCommentsFile = read(QStringLiteral("CURR_COMMENT_DIR"), {});
    currShowLogType = read(QStringLiteral("CURR_SHOWLOGTYPE"), QStringLiteral("LONG"));
    connection.currOwner = read(QStringLiteral("CURR_OWNER"), {});
    currOwnerFile = connection.currOwner;
    currLoader = read(QStringLiteral("CURR_LOADER"), QStringLiteral("IMP80"));
    currLanguage = read(QStringLiteral("CURR_LANGUAGE"), QStringLiteral("ANG"));
    currMinLeft = wholeNumber(read(QStringLiteral("CURR_MIN_LEFT"), QStringLiteral("0"))).value_or(0);
    // The fallback is the member's current value, so the width set before the call survives both a
    // missing key and one that is not a number.
    currEditWidth =
        wholeNumber(read(QStringLiteral("CURR_EDIT_WIDTH"), QString::number(currEditWidth))).value_or(currEditWidth);
    currEditHeight =
        wholeNumber(read(QStringLiteral("CURR_EDIT_HEIGHT"), QString::number(currEditHeight))).value_or(currEditHeight);
    currSORVANEDir = ini.readString(alias, QStringLiteral("CURR_SORVANE_DIR"), {});
    // Only an exact "N" means off: "Y", "n" or "No" all turn it on; writeSettings stores "Y" or
    // "N".
    currUnicode = read(QStringLiteral("CURR_UNICODE"), QStringLiteral("N")) != QStringLiteral("N");
    currCharset = read(QStringLiteral("CURR_CHARSET"), QStringLiteral("EASTEUROPE_CHARSET"));
    currCubeCompany = read(QStringLiteral("CURR_CUBECOMPANY"), {});
}

// Every key is written even after one fails, and the result is false when any write failed. The
// user and the server come from the arguments, not from the members.
bool MainSettings::writeSettings(platform::IniFile& ini, const QString& connUser, const QString& connServer) const
{
    bool written = true;
    auto write = [&ini, &written](const QString& key, const QString& value) {
        // The write comes before the &&: with `written && ...` a first failure would short-circuit
        // every later write.
        written = ini.writeString(plsql, key, value) && written;
    };

    write(QStringLiteral("CURR_DIR"), TmpCurrentEditInitDir);
    write(QStringLiteral("CURR_PART_DIR"), CurrentPartInitDir);
    write(QStringLiteral("CURR_MDQ_DIR"), CurrentMDQInitDir);
    write(QStringLiteral("CURR_MDQ_LAST"), CurrentMDQLast);
    write(QStringLiteral("CURR_PART_FILE"), CurrentPartFile);
    write(QStringLiteral("CURR_CHECK_DIR"), CurrentCheckInitDir);
    write(QStringLiteral("CURR_PROJECT"), CurrentActiveProject);
    write(QStringLiteral("CURR_TYPE"), CurrentActiveType);
    write(QStringLiteral("CURR_SCRIPT"), currentScript);
    write(QStringLiteral("CURR_SCRIPT_DIR"), currentScriptDir);
    write(QStringLiteral("CURR_REFRESH_DIR"), currentRefreshDir);
    write(QStringLiteral("VER_OWNER"), currVerOwner);
    write(QStringLiteral("VER_LAST"), currLastVer);
    write(QStringLiteral("VER_FILE"), currVerFile);
    write(QStringLiteral("VER_TYPE"), currVerType);
    write(QStringLiteral("CURR_MACRO_FILE"), currMacroFile);
    write(QStringLiteral("CURR_EDITPL_FONT"), currEditPLFont);
    write(QStringLiteral("CURR_FORCE_OCI"), currForceOCI);
    write(QStringLiteral("CURR_DATE_FORMAT"), currentDateFormat);
    write(QStringLiteral("CURR_USERIPL"), CurrentUserIpl);
    write(QStringLiteral("CURR_USER"), connUser);
    write(QStringLiteral("CURR_SERVER"), connServer);
    write(QStringLiteral("CURR_MIN_TOP"), QString::number(currMinTop));
    write(QStringLiteral("CURR_MIN_LEFT"), QString::number(currMinLeft));
    write(QStringLiteral("CURR_LANGUAGE"), currLanguage);
    write(QStringLiteral("CURR_COMMENT_DIR"), currCommentsFile);
    write(QStringLiteral("CURR_LARGERB"), currLargeRBName);
    write(QStringLiteral("CURR_SHOWLOGTYPE"), currShowLogType);
    write(QStringLiteral("CURR_DESCRIPTOR"), currDescriptor);
    write(QStringLiteral("CURR_STRU_SELECTED"), CurrStructureSelected);
    write(QStringLiteral("CURR_LOADER"), currLoader);
    write(QStringLiteral("CURR_OWNER"), currOwnerFile);
    written = ini.writeString(alias, QStringLiteral("CURR_SORVANE_DIR"), currSORVANEDir) && written;
    write(QStringLiteral("CURR_CUBECOMPANY"), currCubeCompany);
    write(QStringLiteral("CURR_EDIT_WIDTH"), QString::number(currEditWidth));
    write(QStringLiteral("CURR_EDIT_HEIGHT"), QString::number(currEditHeight));
    // Both password keys are overwritten with the same fixed text on every save, whatever they
    // held.
    write(QStringLiteral("CURR_PASSWORD"), QStringLiteral("xxxxx"));
    write(QStringLiteral("CURR_PASSWORDUTIL"), QStringLiteral("xxxxx"));
    write(QStringLiteral("CURR_MINIMIZED"), currMinimizedMain);
    written = ini.writeString(monitor, QStringLiteral("CURR_SHRANI"), currShrani) && written;
    write(QStringLiteral("CURR_CHARSET"), currCharset);
    write(QStringLiteral("CURR_UNICODE"), currUnicode ? QStringLiteral("Y") : QStringLiteral("N"));
    return written;
}

// Example: a 1024 × 768 screen and a main window 300 wide give lowestTop 658 and rightmostLeft
// 689; a stored top of 0 or of 700 becomes 658, while a top of 400 stays.
void MainSettings::fitFoldedPosition(int screenWidth, int screenHeight, int mainWindowWidth)
{
    // A place left of or above the screen would fold the window out of sight, as one past its end would.
    const int lowestTop = screenHeight - 110;
    if (currMinTop <= 0 || currMinTop > lowestTop)
        currMinTop = lowestTop;
    // A left equal to the limit is kept; only one past it, or one at most zero, is moved.
    const int rightmostLeft = screenWidth - mainWindowWidth - 35;
    if (currMinLeft <= 0 || currMinLeft > rightmostLeft)
        currMinLeft = rightmostLeft;
}

void MainSettings::defaultCommentsFolder(const QString& programFolder)
{
    // A folder already set is left as it is; the program folder gets a trailing backslash unless
    // it ends in either slash, so "C:\prog" becomes "C:\prog\" and "/opt/prog/" is kept.
    if (!currCommentsFile.isEmpty())
        return;
    currCommentsFile = programFolder;
    if (!currCommentsFile.endsWith(QLatin1Char('\\')) && !currCommentsFile.endsWith(QLatin1Char('/')))
        currCommentsFile += QLatin1Char('\\');
}

namespace {

// The key of one server and user: "orcl" and "scott" give "#ORCL/SCOTT/". The trailing "/" keeps
// user "SCOTT" from matching an entry of "SCOTTY".
QString lastVersionKey(const QString& server, const QString& user)
{
    return (QStringLiteral("#") + server + QLatin1Char('/') + user + QLatin1Char('/')).toUpper();
}

} // namespace

// currLastVer is a chain of entries, each made of key, version and "#", e.g.
// "#ORCL/SCOTT/1.2##DEV/ADM/3.0#". The version is the text after the key up to the next "#",
// returned upper case; a key with no entry gives an empty string.
QString MainSettings::GetLastVer(const QString& server, const QString& user) const
{
    const QString memory = currLastVer.toUpper();
    const QString key = lastVersionKey(server, user);
    const qsizetype at = memory.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype start = at + key.size();
    const qsizetype end = memory.indexOf(QLatin1Char('#'), start);
    return end < 0 ? memory.mid(start) : memory.mid(start, end - start);
}

MainSettings::LastVersionSave MainSettings::ShraniLastVer(const QString& server, const QString& user,
                                                          const QString& version, platform::IniFile& ini)
{
    const QString memory = currLastVer.toUpper();
    const QString key = lastVersionKey(server, user);
    const QString entry = key + version + QLatin1Char('#');
    // The exact entry is already in the chain, so nothing is written.
    if (memory.contains(entry))
        return LastVersionSave::Unchanged;
    const qsizetype at = memory.indexOf(key);
    if (at < 0) {
        // A first entry for this key is appended to the chain as it stood, keeping the chain's own
        // case.
        currLastVer += entry;
    } else {
        const qsizetype close = memory.indexOf(QLatin1Char('#'), at + key.size());
        const QString after = close < 0 ? QString() : memory.mid(close + 1);
        // The older entry is cut out, the new one goes to the end, and the whole chain is kept
        // upper case: saving 1.3 turns "#ORCL/SCOTT/1.2##DEV/ADM/3.0#" into
        // "#DEV/ADM/3.0##ORCL/SCOTT/1.3#".
        currLastVer = memory.left(at) + after + entry;
    }
    // Only VER_LAST is written; on Failed the chain in memory has already changed.
    return ini.writeString(plsql, QStringLiteral("VER_LAST"), currLastVer) ? LastVersionSave::Saved
                                                                          : LastVersionSave::Failed;
}

QString MainSettings::aliasFolder(const QString& programFolder) const
{
    // An empty CURR_SORVANE_DIR means the alias file lies in the program folder.
    return currSORVANEDir.isEmpty() ? programFolder : currSORVANEDir;
}

} // namespace workspace
