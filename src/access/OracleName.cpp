// Names in statement texts: dictionary names quoted as identifiers, typed names checked by one rule.
#include "access/OracleName.h"

namespace dbaccess {

namespace {

constexpr qsizetype kLongestName = 128;

bool quotedForm(const QString& typed) {
    return typed.size() >= 2 && typed.front() == u'"' && typed.back() == u'"';
}

bool unquotedNamePart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

} // namespace

QString quotedName(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString quotedName(const QString& owner, const QString& name) {
    return quotedName(owner) + u'.' + quotedName(name);
}

QString readableName(const QString& name) {
    return !quotedForm(name) && isOracleName(name) && name == name.toUpper() ? name : quotedName(name);
}

bool isOracleName(const QString& typed) {
    if (quotedForm(typed)) {
        const QStringView inside = QStringView(typed).sliced(1, typed.size() - 2);
        return !inside.isEmpty() && inside.size() <= kLongestName && !inside.contains(u'"') && !inside.contains(QChar(0));
    }
    if (typed.isEmpty() || typed.size() > kLongestName || !typed.front().isLetter())
        return false;
    for (QChar c : typed)
        if (!unquotedNamePart(c))
            return false;
    return true;
}

bool isOracleNamePath(const QString& typed) {
    qsizetype start = 0;
    while (true) {
        qsizetype end = start;
        if (end < typed.size() && typed.at(end) == u'"') {
            end = typed.indexOf(u'"', end + 1);
            if (end < 0)
                return false;
            ++end;
        } else {
            while (end < typed.size() && typed.at(end) != u'.')
                ++end;
        }
        if (!isOracleName(typed.sliced(start, end - start)))
            return false;
        if (end == typed.size())
            return true;
        if (typed.at(end) != u'.')
            return false;
        start = end + 1;
    }
}

QString dictionaryName(const QString& typed) {
    if (quotedForm(typed))
        return typed.sliced(1, typed.size() - 2);
    return typed.toUpper();
}

QString typedNameInStatement(const QString& typed) {
    return isOracleName(typed) ? quotedName(dictionaryName(typed)) : QString();
}

} // namespace dbaccess
