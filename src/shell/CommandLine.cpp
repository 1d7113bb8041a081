// The program's arguments as command lines, and one command line split into its word and values.
#include "shell/CommandLine.h"

#include "platform/TextFile.h"
#include "platform/TrimText.h"
#include "platform/WindowsPath.h"
#include "shell/ConnectValues.h"
#include "workspace/DrivenWindows.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

namespace {

using platform::trimmed;
using platform::trimmedLeft;

} // namespace

// Only the code units a to z are shifted by the distance to A, and every other character, accented
// letters included, stays as it is: "čaj" becomes "čAJ".
QString upperAscii(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return result;
}

bool vzemiEnParameter(QString& rest, QString& value) {
    QChar delimiter = u' ';
    // A leading quote is dropped and the value then ends at the next quote instead of the next
    // blank, so `"a b" c` gives "A B" and leaves "c" in `rest`.
    if (rest.startsWith(u'"')) {
        rest = trimmedLeft(rest.mid(1));
        delimiter = u'"';
    }
    const qsizetype at = rest.indexOf(delimiter);
    // Without its delimiter the value is empty and `rest` is left as it is, apart from an opening
    // quote already dropped.
    if (at < 0) {
        value.clear();
        return !rest.isEmpty();
    }
    value = upperAscii(trimmed(rest.left(at)));
    rest = trimmedLeft(rest.mid(at + 1));
    return !rest.isEmpty();
}

ParsedCommand parseCommand(const QString& line) {
    // The appended blank gives the last value a delimiter. For "CONNECT U P S" the rest is "U P S
    // ", and the third call finds a blank after "S"; without it "S" would come back empty.
    const QString text = line + u' ';
    const qsizetype blank = text.indexOf(u' ');
    ParsedCommand command;
    command.word = upperAscii(trimmed(text.left(blank)));
    QString rest = text.mid(blank + 1);
    // A value is read only while text remains, so "CONNECT U" leaves value2 and value3 empty.
    if (vzemiEnParameter(rest, command.value1) && vzemiEnParameter(rest, command.value2))
        vzemiEnParameter(rest, command.value3);
    return command;
}

ProgramArguments ProgramArguments::from(const QStringList& arguments) {
    ProgramArguments result;
    // value() gives an empty text for a missing index, so with fewer than four arguments the later
    // fields stay empty; arguments after the fourth are dropped.
    result.declRunParam = !arguments.isEmpty();
    result.runParamType = arguments.value(0);
    result.runParamValue1 = arguments.value(1);
    result.runParamValue2 = arguments.value(2);
    result.runParamValue3 = arguments.value(3);
    return result;
}

bool ProgramArguments::namesCommandFile() const {
    return runParamType.startsWith(u'@');
}

QString ProgramArguments::commandFileName() const {
    return runParamType.mid(1);
}

bool ProgramArguments::asksMultiInstallation() const {
    return upperAscii(runParamType).startsWith(QStringLiteral("@MU_"));
}

bool isCommandWord(const QString& word) {
    static const QStringList ownWords{
        QStringLiteral("CONNECT"),       QStringLiteral("OWNER"),          QStringLiteral("LANGUAGE"),
        QStringLiteral("SAVELOGINDATA"), QStringLiteral("USELOGINDATA"),   QStringLiteral("CLEARLOGINDATA"),
        QStringLiteral("LARGERB"),       QStringLiteral("RESTRICTEDLOGIN"), QStringLiteral("IMPORT"),
        QStringLiteral("LASTVERSIONCHECK"),
    };
    return ownWords.contains(word) || workspace::DrivenWindows::isWindowCommand(word);
}

QString reportedLine(const QString& line) {
    const ParsedCommand command = parseCommand(line);
    // Only a CONNECT line with a password is rebuilt from its parsed values, so it comes back
    // upper-cased and without quotes: "connect scott tiger orcl" shows as "CONNECT SCOTT ***
    // ORCL". Every other line is returned as written, only trimmed.
    if (command.word != QStringLiteral("CONNECT") || command.value2.isEmpty())
        return line.trimmed();
    return QStringList{command.word, command.value1, QStringLiteral("***"), command.value3}.join(u' ').trimmed();
}

QString commandFileProblem(const ProgramArguments& arguments) {
    if (!arguments.namesCommandFile())
        return {};
    const QString path = commandFilePath(arguments);
    const QString name = QDir::toNativeSeparators(path);
    // The checks run in order: existence, then a readable regular file (a folder counts as
    // unreadable), then any non-blank line, then a line whose first word is a command word.
    if (!QFileInfo::exists(path))
        return QStringLiteral("The command file %1 does not exist.").arg(name);
    const auto content = QFileInfo(path).isFile() ? platform::TextFile::read(path) : std::nullopt;
    if (!content)
        return QStringLiteral("The command file %1 cannot be read.").arg(name);
    bool anyCommand = false;
    bool anyText = false;
    for (const QString& line : content->lines) {
        anyText = anyText || !line.trimmed().isEmpty();
        // A command word counts only as the first word of a line.
        anyCommand = anyCommand || isCommandWord(parseCommand(line).word);
    }
    if (!anyText)
        return QStringLiteral("The command file %1 is empty.").arg(name);
    if (!anyCommand)
        return QStringLiteral("The command file %1 holds no command.").arg(name);
    return {};
}

QString commandFilePath(const ProgramArguments& arguments) {
    // The drives folder is read from the environment on each call.
    return platform::WindowsPath::fromEnvironment().toLocal(arguments.commandFileName(), QDir::currentPath());
}

QString argumentLine(const ProgramArguments& arguments) {
    // An empty argument keeps its place. For the arguments X, "" and B the line is "X  B ", which
    // parses to an empty value1 and a value2 of B.
    return arguments.runParamType + u' ' + arguments.runParamValue1 + u' ' + arguments.runParamValue2 + u' '
        + arguments.runParamValue3;
}

std::optional<QStringList> commandLines(const ProgramArguments& arguments) {
    if (arguments.namesCommandFile()) {
        const QString path = commandFilePath(arguments);
        // A missing file or a folder gives no lines, and so does a file TextFile cannot read.
        if (!QFileInfo(path).isFile())
            return std::nullopt;
        const auto content = platform::TextFile::read(path);
        if (!content)
            return std::nullopt;
        return content->lines;
    }
    const QString line = argumentLine(arguments);
    // A user name, a connect code and a server is a logon request, not a command named after the user.
    if (isConnectCode(arguments.runParamValue1))
        return QStringList{QStringLiteral("CONNECT ") + line};
    return QStringList{line};
}

QString takeClientLibraryArgument(QStringList& arguments) {
    QString path;
    for (auto it = arguments.begin(); it != arguments.end();) {
        // The prefix is matched in any case, and the path after its seven characters is kept as
        // typed. erase returns the following element, so the iterator moves on only when nothing
        // was removed. A later OCIDLL= overwrites an earlier path.
        if (upperAscii(*it).startsWith(QStringLiteral("OCIDLL="))) {
            path = it->mid(7);
            it = arguments.erase(it);
        } else {
            ++it;
        }
    }
    return path;
}

} // namespace shell
