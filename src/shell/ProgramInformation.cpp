// What the program prints about itself for --help and --version.
#include "shell/ProgramInformation.h"

#include "platform/VersionResource.h"

namespace shell {

namespace {

QString versionText() {
    // The program's own version resource, the same that its About box shows.
    const platform::VersionResource resource = platform::VersionResource::program();
    // A missing entry reads as empty, so the text is at worst " " followed by a newline rather
    // than a failure.
    const auto value = [&resource](const QString& name) {
        // Each name is looked up in the string table whose block the path fixes, so entries stored
        // under any other block are not found.
        return resource.query(QStringLiteral("\\StringFileInfo\\040904b0\\") + name).value_or(QString());
    };
    // Product name and version are separated by a single space and end with a newline.
    return value(QStringLiteral("ProductName")) + u' ' + value(QStringLiteral("ProductVersion")) + u'\n';
}

QString helpText() {
    // Fixed text built without the version resource, so --help works even when the resource cannot
    // be read.
    return QStringLiteral(
        "Usage: kalvendo [OCIDLL=PATH] [COMMAND VALUES... | @FILE [USER PASSWORD SERVER]]\n"
        "\n"
        "Without arguments the program opens its main window and the connect dialog.\n"
        "With a command, or a file of commands (one per line) named after \"@\", it logs on without\n"
        "the user, carries the commands out and closes; the exit status is 0 only when every\n"
        "command succeeded, and each failure is written to standard error.\n"
        "\n"
        "Commands (words and values are upper-cased; a value with blanks goes in double quotes):\n"
        "  CONNECT USER PASSWORD SERVER   log on (the server is an alias of TNSNAMES.INI)\n"
        "  SCRIPT NAME FOLDER             load FOLDER\\NAME.SQL and execute its statements\n"
        "  ERRORS [OWNER]                 compile the owner's invalid objects\n"
        "  VERSION FILE OWNER [TYPES]     compare PL/SQL versions with FILE.VER\n"
        "  COMPARE REFERENCE CURRENT FOLDER  compare table structures with a reference dump\n"
        "  SISTEM FOLDER                  write the system check report\n"
        "  GRANT OWNER GRANTEE            grant the owner's tables and code to the grantee\n"
        "  IZVEDISQL FILE                 run the file's statements and write their results\n"
        "  CHECK_TABLES OWNER FILTER [CASCADE]  validate the structure of the owner's tables\n"
        "  REFRESH FILE                   open the refresh window on a refresh file\n"
        "  SHOWLOG NAME                   show the application's activity log\n"
        "  OWNER, LANGUAGE, SAVELOGINDATA, USELOGINDATA, CLEARLOGINDATA, LARGERB,\n"
        "  RESTRICTEDLOGIN, IMPORT, LASTVERSIONCHECK\n"
        "\n"
        "Options:\n"
        "  OCIDLL=PATH   the Oracle client library to load (libclntsh.so)\n"
        "  --help, -h    print this text and end\n"
        "  --version     print the program's version and end\n"
        "\n"
        "Environment: KALVENDO_HOME (program folder with MONITOR.INI and TNSNAMES.INI),\n"
        "KALVENDO_DRIVES (where Windows drive letters map), QT_QPA_PLATFORM=offscreen (no display:\n"
        "every box is answered with its default and written to standard error).\n");
}

} // namespace

std::optional<QString> informationRequest(const QStringList& arguments) {
    // Arguments are scanned in order and the first information option wins. For example,
    // "--version --help" prints the version. The match is exact and case-sensitive, so "--HELP" or
    // "-H" asks for a run.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return helpText();
        if (argument == QLatin1String("--version"))
            return versionText();
    }
    // With no information option the caller goes on to a normal run.
    return std::nullopt;
}

QString noCommandWithoutDisplay() {
    // Ends with a newline because it is written to standard error as one whole line.
    return QStringLiteral("KALVENDO: there is no display, so the program needs a command or a command file "
                          "(kalvendo --help lists them).\n");
}

} // namespace shell
