// Turns the stored source of an object into a text that the PL/SQL editor compiles in the object's own schema.
#include "sqltools/CompilableSource.h"

#include <QRegularExpression>

namespace sqltools {

namespace {

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

qsizetype skipBlanks(const QString& text, qsizetype at) {
    while (at < text.size() && text.at(at) == u' ')
        ++at;
    return at;
}

// A dotted name ("X.N" or "X"."N") already names its owner.
bool hasOwner(const QString& name) {
    return name.contains(u'.');
}

} // namespace

QStringList firstLineRule(const QStringList& lines, const QString& owner) {
    if (lines.isEmpty())
        return {};
    QStringList result = lines;
    const QString first = lines.first().toUpper();
    result[0] = first;
    if (first.startsWith(QStringLiteral("CREATE")))
        return result;
    const qsizetype blank = first.indexOf(u' ');
    qsizetype at = blank < 0 ? first.size() : skipBlanks(first, blank + 1);
    if (first.mid(at, 4) == QStringLiteral("BODY") && (at + 4 >= first.size() || !isWordCharacter(first.at(at + 4))))
        at = skipBlanks(first, at + 4);
    result[0] = QStringLiteral("CREATE OR REPLACE  ") + first.left(at);
    if (at < first.size()) {
        result[0] += owner + u'.' + first.mid(at);
        return result;
    }
    for (qsizetype line = 1; line < result.size(); ++line) {
        const qsizetype start = skipBlanks(result[line], 0);
        if (start < result[line].size()) {
            result[line].insert(start, owner + u'.');
            break;
        }
    }
    return result;
}

QString triggerText(const QString& owner, const QString& tableOwner, const QString& description,
                    const QString& whenClause, const QString& body, bool disabled) {
    QString text = description;
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    // A description that says ENABLE or DISABLE itself gives way to the trigger's state now.
    static const QRegularExpression stateWord(QStringLiteral("\\s+(ENABLE|DISABLE)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    text.remove(stateWord);
    // The table after ON first: inserting the trigger's owner moves what follows.
    static const QRegularExpression onTable(QStringLiteral("\\bON\\s+(\\S+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch on = onTable.match(text);
    if (on.hasMatch() && !hasOwner(on.captured(1)))
        text.insert(on.capturedStart(1), tableOwner + u'.');
    static const QRegularExpression firstWord(QStringLiteral("^\\s*(\\S+)"));
    const QRegularExpressionMatch name = firstWord.match(text);
    if (name.hasMatch() && !hasOwner(name.captured(1)))
        text.insert(name.capturedStart(1), owner + u'.');
    if (disabled)
        text += QStringLiteral("\r\nDISABLE");
    if (!whenClause.trimmed().isEmpty())
        text += QStringLiteral("\r\nWHEN (") + whenClause.trimmed() + u')';
    return QStringLiteral("CREATE OR REPLACE TRIGGER ") + text + QStringLiteral("\r\n") + body;
}

} // namespace sqltools
