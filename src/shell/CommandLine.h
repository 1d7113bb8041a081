// The program's arguments as command lines, and one command line split into its word and values.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace shell {

// Upper case as the program has always made it: only the letters "a" to "z" change, so that
// "č" in a password or a folder stays as typed.
QString upperAscii(const QString& text);

// A command line: the command word and at most three values, each upper-cased, each possibly empty.
struct ParsedCommand {
    QString word;
    QString value1;
    QString value2;
    QString value3;
};

// Splits one command line. Words and values are separated by blanks only; a value in double
// quotes keeps its inner blanks; whatever follows the third value is ignored.
ParsedCommand parseCommand(const QString& line);

// Takes the next value from the front of `rest` into `value` and leaves the text after it in
// `rest`; true when text remains. A value whose delimiter is missing (a quote never closed) is
// empty and leaves `rest` to be read again.
bool vzemiEnParameter(QString& rest, QString& value);

// The first four arguments, as the operating system split them.
struct ProgramArguments {
    QString runParamType;
    QString runParamValue1;
    QString runParamValue2;
    QString runParamValue3;
    bool declRunParam = false;   // at least one argument was given

    static ProgramArguments from(const QStringList& arguments);

    // "@FileName": the commands are the lines of a file.
    bool namesCommandFile() const;
    // The first argument after its "@", whole and in the case given: Linux paths are often
    // longer than the 50 characters a Windows command line was cut to.
    QString commandFileName() const;
    // "@MU_..." in any case: the commands are repeated for every installation.
    bool asksMultiInstallation() const;
};

// The command lines of the arguments: the lines of the command file, or the one command of the
// arguments (a logon request when the second argument is a connect code). Empty when a named
// command file does not exist. The file name is a Windows path, relative to the current folder.
std::optional<QStringList> commandLines(const ProgramArguments& arguments);

// Whether `word` (upper case) is a command of the command language, window commands included.
bool isCommandWord(const QString& word);

// A command line as a report may show it: the password of a CONNECT line is masked.
QString reportedLine(const QString& line);

// Why the command file the arguments name cannot drive a run (it is missing, unreadable, empty,
// or none of its lines holds a command word), or empty when it can.
QString commandFileProblem(const ProgramArguments& arguments);

// The arguments as one command line: the first four joined by blanks.
QString argumentLine(const ProgramArguments& arguments);

// The local path of the command file the arguments name.
QString commandFilePath(const ProgramArguments& arguments);

// Removes every "OCIDLL=path" argument (it chooses the Oracle client library and is never a
// command) and returns the path of the last one, or an empty text.
QString takeClientLibraryArgument(QStringList& arguments);

} // namespace shell
