// The texts a script worksheet shows and writes for each statement: its header, its output and the error layout.
#include "sqltools/SqlPartResults.h"

#include "platform/TextFile.h"

namespace sqltools {

QStringList SqlPartResults::statementHeader(const QString& statement) {
    return QStringList{QString(80, u'#')} + linesOf(statement) + QStringList{QString(80, u'_')};
}

QStringList SqlPartResults::errorLayout(const QString& message, const QString& statement) {
    QStringList lines{QStringLiteral("ERROR:"), QString(53, u'-')};
    lines += linesOf(message);
    lines << QString() << QStringLiteral("STATEMENT:") << QString(53, u'-');
    return lines + linesOf(statement);
}

QStringList SqlPartResults::outputOrDone(const QStringList& output) {
    return output.isEmpty() ? QStringList{QStringLiteral("Done")} : output;
}

QString SqlPartResults::cannotReadFile(const QString& path) {
    return QStringLiteral("CANNOT READ FILE ") + path;
}

QStringList SqlPartResults::linesOf(const QString& text) {
    return platform::TextFile::splitLines(text);
}

} // namespace sqltools
