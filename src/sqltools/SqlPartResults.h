// The texts a script worksheet shows and writes for each statement: its header, its output and the error layout.
#pragma once

#include <QString>
#include <QStringList>

namespace sqltools {

class SqlPartResults {
public:
    // 80 "#", the statement's lines, 80 "_": what heads each statement in the results file.
    static QStringList statementHeader(const QString& statement);
    // "ERROR:", 53 "-", the message, an empty line, "STATEMENT:", 53 "-", the statement's lines.
    static QStringList errorLayout(const QString& message, const QString& statement);
    // The server output lines, or "Done" when there were none.
    static QStringList outputOrDone(const QStringList& output);
    // The error a results file shows when its statement file cannot be read.
    static QString cannotReadFile(const QString& path);

    // A text's lines, whatever its line ends; a final line end opens no further line.
    static QStringList linesOf(const QString& text);
};

} // namespace sqltools
