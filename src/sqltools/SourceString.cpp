// A string literal as program source writes it (quoted pieces joined by line-break escapes) turned back into the lines of a statement.
#include "sqltools/SourceString.h"

namespace sqltools {

namespace {

const QString kCrLf = QStringLiteral("#$D#$A");
const QString kLf = QStringLiteral("#$A");

// What joins one piece to the next in source: blanks, line breaks and "+".
QString nextPiece(const QString& text) {
    qsizetype at = 0;
    while (at < text.size() && (text[at].isSpace() || text[at] == u'+'))
        ++at;
    return text.mid(at);
}

} // namespace

std::optional<QStringList> SourceString::toStatement(const QString& text) {
    if (!text.contains(kCrLf))
        return std::nullopt;
    QStringList lines;
    QString rest = text;
    for (;;) {
        const qsizetype a = rest.indexOf(kCrLf);
        const qsizetype b = rest.indexOf(kLf);
        if (a < 0 && b < 0)
            break;
        const bool crLf = a >= 0 && (b < 0 || a <= b);
        const qsizetype escape = crLf ? a : b;
        lines << rest.mid(1, std::max<qsizetype>(escape - 2, 0));
        rest = nextPiece(rest.mid(escape + (crLf ? kCrLf.size() : kLf.size())));
    }
    while (!rest.isEmpty() && rest.back().isSpace())
        rest.chop(1);
    if (rest.startsWith(u'\''))
        rest = rest.mid(1, rest.size() - 2);
    lines << rest;
    return lines;
}

} // namespace sqltools
