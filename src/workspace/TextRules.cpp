// Text rules the shared services offer every window: path split, schema-name substitution, trailing semicolon, live query, field separator.
#include "workspace/TextRules.h"

namespace workspace {

namespace {

bool isBlankLike(QChar c) {
    return c == u' ' || c == u'\r' || c == u'\n';
}

// Ends a select-list item or a table name. A lone LF counts as a line end too: texts typed on
// this system do not carry the CR of Windows line ends.
bool isSeparator(QChar c) {
    return c == u' ' || c == u',' || c == u'\r' || c == u'\n';
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// The keyword FROM, not the letters inside a name such as VALID_FROM or FROMDATE: columns named
// so are common, and taking them for the keyword wrecks the rewritten query.
bool startsWithFrom(const QString& text, qsizetype pos) {
    return text.mid(pos, 4).compare(QStringLiteral("FROM"), Qt::CaseInsensitive) == 0
        && (pos == 0 || !isNameChar(text[pos - 1])) && (pos + 4 >= text.size() || !isNameChar(text[pos + 4]));
}

qsizetype firstFrom(const QString& text) {
    for (qsizetype pos = text.indexOf(QStringLiteral("FROM"), 0, Qt::CaseInsensitive); pos >= 0;
         pos = text.indexOf(QStringLiteral("FROM"), pos + 1, Qt::CaseInsensitive)) {
        if (startsWithFrom(text, pos))
            return pos;
    }
    return -1;
}

// Qualifies the select list with "xxx." item by item; true when at least one item was qualified.
bool qualifySelectList(QString& text) {
    qsizetype pos = 6;
    bool qualified = false;
    for (;;) {
        while (pos < text.size() && isBlankLike(text[pos]))
            ++pos;
        const qsizetype itemStart = pos;
        while (pos < text.size() && !startsWithFrom(text, pos) && !isSeparator(text[pos]))
            ++pos;
        if (pos >= text.size())
            return qualified;
        text.insert(itemStart, QStringLiteral("xxx."));
        qualified = true;
        pos += 5;   // past the inserted text and the separator
        while (pos < text.size() && isSeparator(text[pos]))
            ++pos;
        if (pos >= text.size() || startsWithFrom(text, pos))
            return qualified;
    }
}

// Every occurrence of the name `find` as a whole name: a short table name such as T must not
// change the T inside other words ("fromdate", "status"). Inserted text is never searched again.
QString replaceName(const QString& text, const QString& find, const QString& replacement) {
    QString result;
    qsizetype done = 0;
    for (qsizetype pos = text.indexOf(find); pos >= 0; pos = text.indexOf(find, pos + 1)) {
        if (pos < done)
            continue;
        const qsizetype end = pos + find.size();
        if ((pos > 0 && isNameChar(text[pos - 1])) || (end < text.size() && isNameChar(text[end])))
            continue;
        result += QStringView(text).mid(done, pos - done);
        result += replacement;
        done = end;
    }
    result += QStringView(text).mid(done);
    return result;
}

LiveQuery withAlias(const QString& tekst, const QString& alias) {
    if (tekst.contains(QStringLiteral("ROWID"), Qt::CaseInsensitive))
        return {tekst};
    qsizetype pos = 6;
    while (pos < tekst.size() && isBlankLike(tekst[pos]))
        ++pos;
    QString text = tekst;
    // A bare "*" beside another column is not valid SQL; it becomes the alias's own star.
    const bool bareStar = pos < text.size() && text[pos] == u'*';
    text.insert(pos, alias + QStringLiteral(".rowid,") + (bareStar ? alias + QStringLiteral(".") : QString()));
    return {text};
}

LiveQuery withoutAlias(const QString& tekst) {
    if (tekst.contains(QStringLiteral("ROWID"), Qt::CaseInsensitive) || tekst.contains(QStringLiteral("xxx.")))
        return {tekst};
    QString text = tekst;
    if (qualifySelectList(text)) {
        qsizetype p = firstFrom(text) - 1;
        while (p > 0 && isSeparator(text[p]))
            --p;
        text.insert(p + 1, QStringLiteral(",rowid"));
    }
    // Line ends count as blanks here too, or a FROM at the end of its line would lose its table.
    qsizetype p = firstFrom(text) + 4;
    while (p < text.size() && isBlankLike(text[p]))
        ++p;
    const qsizetype nameStart = p;
    // A comma ends the name too: "emp,dept" names the table emp.
    while (p < text.size() && text[p] != u'\r' && text[p] != u'\n' && text[p] != u' ' && text[p] != u',')
        ++p;
    const QString table = text.mid(nameStart, p - nameStart);
    if (table.isEmpty())
        return {text};
    return {text.left(p) + QStringLiteral(" xxx") + replaceName(text.mid(p), table, QStringLiteral("xxx"))};
}

} // namespace

void FileDirName(const QString& niz, QString& fileName, QString& FileDir) {
    const qsizetype slash = std::max(niz.lastIndexOf(u'\\'), niz.lastIndexOf(u'/'));
    if (slash < 0) {
        fileName = niz;
        FileDir.clear();
        return;
    }
    fileName = niz.mid(slash + 1);
    FileDir = niz.left(slash + 1);
}

QString zamenjaj(const QString& nizUkaz, const QString& nizOld, const QString& nizNew) {
    static const QString separators = QStringLiteral("\n\r\t+*. (=,<>/'");
    if (nizOld.isEmpty())
        return nizUkaz;
    QString out;
    QStringView rest(nizUkaz);
    for (;;) {
        const qsizetype pos = rest.indexOf(nizOld, 0, Qt::CaseInsensitive);
        if (pos < 0) {
            out += rest;
            return out;
        }
        if (pos > 0 && separators.contains(rest[pos - 1])) {
            out += rest.left(pos);
            out += nizNew;
        } else {
            out += rest.left(pos + nizOld.size());
        }
        rest = rest.mid(pos + nizOld.size());
    }
}

QString zamenjave(const QString& niz, const QString& tip, const QString& plomOwner, const QString& fakturOwner) {
    QString result = niz;
    if (tip == QStringLiteral("SKRIPTA")) {
        result = zamenjaj(result, QStringLiteral("PLOM."), plomOwner + u'.');
        result = zamenjaj(result, QStringLiteral("'PLOM'"), u'\'' + plomOwner + u'\'');
        result = zamenjaj(result, QStringLiteral("DIRERU."), fakturOwner + u'.');
        result = zamenjaj(result, QStringLiteral("'DIRERU'"), u'\'' + fakturOwner + u'\'');
        // An installation's group role is "G" plus its owner without the first letter.
        result = zamenjaj(result, QStringLiteral("TO ZDR"), QStringLiteral("TO G") + plomOwner.mid(1));
    } else {
        result = zamenjaj(result, QStringLiteral("PLOM "), plomOwner + u' ');
        result = zamenjaj(result, QStringLiteral("DIRERU "), fakturOwner + u' ');
    }
    return result;
}

QString f_venPodpicje(const QString& niz) {
    qsizetype i = niz.size() - 1;
    while (i >= 0 && isBlankLike(niz[i]))
        --i;
    if (i < 0 || niz[i] != u';' || niz.size() - i - 1 < 20)
        return niz;
    const qsizetype start = std::max<qsizetype>(0, i - 11);
    if (niz.mid(start, i - start).toUpper().contains(QStringLiteral("END")))
        return niz;
    return niz.left(i) + niz.mid(i + 1);
}

QString replaceAll(const QString& text, const QString& find, const QString& replacement) {
    if (find.isEmpty())
        return text;
    QString result = text;
    return result.replace(find, replacement, Qt::CaseSensitive);
}

QString liveQueryGroupByMessage() {
    return QStringLiteral("SQL stavek z GROUP BY ukazom ne morem pretvoriti v LIVE");
}

LiveQuery postaviLiveQuery(const QString& tekst) {
    if (tekst.left(6).toUpper() != QStringLiteral("SELECT"))
        return {tekst};
    if (tekst.contains(QStringLiteral("GROUP BY"), Qt::CaseInsensitive))
        return {tekst, true};
    const qsizetype from = firstFrom(tekst);
    if (from < 0)
        return {tekst};
    // The word after the table name, if any, is its alias; an alias may end the text.
    qsizetype p = from + 5;
    while (p < tekst.size() && isBlankLike(tekst[p]))
        ++p;
    while (p < tekst.size() && !isSeparator(tekst[p]))
        ++p;
    while (p < tekst.size() && isBlankLike(tekst[p]))
        ++p;
    if (p < tekst.size() && tekst[p] != u',') {
        qsizetype end = p;
        while (end < tekst.size() && !isSeparator(tekst[end]))
            ++end;
        const QString word = tekst.mid(p, end - p);
        if (!QStringLiteral(",WHERE,ORDER,").contains(u',' + word.toUpper() + u','))
            return withAlias(tekst, word);
    }
    return withoutAlias(tekst);
}

QString pretvoriDescriptor(const QString& currDescriptor) {
    if (!currDescriptor.startsWith(u'#'))
        return currDescriptor;
    bool ok = false;
    const int code = currDescriptor.mid(1, 10).trimmed().toInt(&ok);
    if (!ok || code < 0 || code > 0xFFFF)
        return currDescriptor;
    return QString(QChar(code));
}

} // namespace workspace
