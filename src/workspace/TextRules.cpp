// Text rules the shared services offer every window: path split, schema-name substitution, trailing semicolon, live query, field separator.
#include "workspace/TextRules.h"

#include "access/SqlTokenizer.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace workspace {

namespace {

using dbaccess::SqlToken;

bool isBlankLike(QChar c) {
    return c == u' ' || c == u'\r' || c == u'\n';
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

bool isName(const SqlToken& token) {
    return token.kind == SqlToken::Kind::Word || token.kind == SqlToken::Kind::QuotedName;
}

bool isOneOf(const QString& text, const SqlToken& token, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (token.isWord(text, QLatin1StringView(word)))
            return true;
    return false;
}

// Words that end the FROM list of a single-table query: what follows is no alias.
bool endsFromList(const QString& text, const SqlToken& token) {
    return token.isSymbol(text, u';')
        || isOneOf(text, token, {"WHERE", "ORDER", "GROUP", "HAVING", "CONNECT", "START", "FOR", "UNION", "INTERSECT",
                                 "MINUS", "MODEL", "FETCH", "OFFSET", "WINDOW"});
}

// What makes a query's rows no longer rows of one table: a join, a set operation.
bool joinsOrCombines(const QString& text, const SqlToken& token) {
    return isOneOf(text, token, {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "NATURAL", "UNION", "INTERSECT",
                                 "MINUS", "PARTITION", "SAMPLE"});
}

// The words of a select list that are no column of the table and so take no qualifier.
bool isPseudoColumn(const QString& text, const SqlToken& token) {
    return token.kind == SqlToken::Kind::Word
        && isOneOf(text, token, {"SYSDATE", "SYSTIMESTAMP", "USER", "UID", "ROWNUM", "LEVEL", "NULL", "CURRENT_DATE",
                                 "CURRENT_TIMESTAMP", "LOCALTIMESTAMP"});
}

// The outermost level of a query that one table feeds: the parts the rewrite needs.
struct SingleTableQuery {
    std::vector<SqlToken> tokens;
    std::size_t from = 0;        // index of FROM
    std::size_t tableBegin = 0;  // the table's tokens: [tableBegin, tableEnd)
    std::size_t tableEnd = 0;
    std::size_t alias = 0;       // index of the alias; 0 when there is none
    std::vector<int> depth;      // the parenthesis depth of each token
};

// Reads the query's outermost level; false when it is not a query of one table (a join, a list of
// tables, a subquery in FROM, a set operation, DISTINCT), which the rewrite leaves alone.
bool readSingleTableQuery(const QString& text, SingleTableQuery& q) {
    q.tokens = dbaccess::SqlTokenizer::tokenize(text);
    const std::vector<SqlToken>& t = q.tokens;
    if (t.empty() || !t.front().isWord(text, QLatin1StringView("SELECT")))
        return false;
    q.depth.resize(t.size());
    int depth = 0;
    bool fromFound = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].isSymbol(text, u')'))
            --depth;
        q.depth[i] = depth;
        if (t[i].isSymbol(text, u'('))
            ++depth;
        if (depth != 0 || q.depth[i] != 0)
            continue;
        if (!fromFound && t[i].isWord(text, QLatin1StringView("FROM"))) {
            q.from = i;
            fromFound = true;
        } else if (joinsOrCombines(text, t[i])) {
            return false;
        }
    }
    if (!fromFound || t.size() < 2 || isOneOf(text, t[1], {"DISTINCT", "UNIQUE"}))
        return false;
    std::size_t k = q.from + 1;
    if (k >= t.size() || !isName(t[k]))
        return false;
    q.tableBegin = k++;
    while (k + 1 < t.size() && (t[k].isSymbol(text, u'.') || t[k].isSymbol(text, u'@')) && isName(t[k + 1]))
        k += 2;
    q.tableEnd = k;
    if (k < t.size() && isName(t[k]) && !endsFromList(text, t[k]) && !t[k].isWord(text, QLatin1StringView("AS")))
        q.alias = k++;
    return k >= t.size() || endsFromList(text, t[k]);
}

// The table's own name, the one a column is qualified by: the last name before any "@".
const SqlToken& tableNameToken(const QString& text, const SingleTableQuery& q) {
    std::size_t name = q.tableBegin;
    for (std::size_t k = q.tableBegin; k < q.tableEnd; ++k) {
        if (q.tokens[k].isSymbol(text, u'@'))
            break;
        if (isName(q.tokens[k]))
            name = k;
    }
    return q.tokens[name];
}

bool sameName(const QString& text, const SqlToken& a, const SqlToken& b) {
    if (a.kind != b.kind)
        return false;
    return a.in(text).compare(b.in(text), a.kind == SqlToken::Kind::Word ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

struct Edit {
    qsizetype begin;
    qsizetype end;
    QString text;
};

QString applyEdits(const QString& text, std::vector<Edit> edits) {
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
    QString result = text;
    for (const Edit& e : edits)
        result.replace(e.begin, e.end - e.begin, e.text);
    return result;
}

LiveQuery withAlias(const QString& tekst, const SingleTableQuery& q) {
    const QString alias = q.tokens[q.alias].in(tekst).toString();
    // Before the select list's first item, whatever blanks, tabs or comments come before it.
    const SqlToken& first = q.tokens[1];
    QString text = tekst;
    // A bare "*" beside another column is not valid SQL; it becomes the alias's own star.
    const bool bareStar = first.isSymbol(text, u'*');
    text.insert(first.begin, alias + QStringLiteral(".rowid,") + (bareStar ? alias + QStringLiteral(".") : QString()));
    return {text};
}

// The table gets the alias "xxx": each simple select-list item (a column, "*") is qualified by it,
// ROWID is added after the list, and every qualifier naming the table (emp.a, plom.emp.a) is
// turned into the alias, which Oracle then requires.
LiveQuery withoutAlias(const QString& tekst, const SingleTableQuery& q) {
    const std::vector<SqlToken>& t = q.tokens;
    const SqlToken& table = tableNameToken(tekst, q);
    const bool ownerGiven = q.tableEnd - q.tableBegin >= 3 && t[q.tableBegin + 1].isSymbol(tekst, u'.');
    std::vector<Edit> edits;

    // Qualifiers of the table anywhere outside the FROM list's table itself.
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (i >= q.tableBegin && i < q.tableEnd)
            continue;
        if (!sameName(tekst, t[i], table) || !t[i + 1].isSymbol(tekst, u'.'))
            continue;
        if (i > 0 && t[i - 1].isSymbol(tekst, u'.')) {
            // owner.table.column: the owner goes too when it is the table's owner.
            if (ownerGiven && i >= 2 && sameName(tekst, t[i - 2], t[q.tableBegin]))
                edits.push_back({t[i - 2].begin, t[i].end, QStringLiteral("xxx")});
            continue;
        }
        edits.push_back({t[i].begin, t[i].end, QStringLiteral("xxx")});
    }

    // The select list's simple items, split at its outermost commas.
    std::size_t itemStart = 1;
    for (std::size_t i = 1; i <= q.from; ++i) {
        if (i < q.from && !(q.depth[i] == 0 && t[i].isSymbol(tekst, u',')))
            continue;
        if (i - itemStart == 1) {
            const SqlToken& item = t[itemStart];
            const bool column = isName(item) && !isPseudoColumn(tekst, item);
            if (column || item.isSymbol(tekst, u'*'))
                edits.push_back({item.begin, item.begin, QStringLiteral("xxx.")});
        }
        itemStart = i + 1;
    }
    edits.push_back({t[q.from - 1].end, t[q.from - 1].end, QStringLiteral(",rowid")});
    edits.push_back({t[q.tableEnd - 1].end, t[q.tableEnd - 1].end, QStringLiteral(" xxx")});
    return {applyEdits(tekst, std::move(edits))};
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
        // A text to find that ends in a name ends a whole name: "TO ZDR" is not the start of "TO ZDRAVNIK".
        const qsizetype after = pos + nizOld.size();
        const bool partOfLongerName = isNameChar(nizOld.back()) && after < rest.size() && isNameChar(rest[after]);
        if (pos > 0 && separators.contains(rest[pos - 1]) && !partOfLongerName) {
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
        // A quoted owner names the same schema; missing it would change the first installation's
        // objects during another installation's run.
        result = zamenjaj(result, QStringLiteral("\"PLOM\"."), u'"' + plomOwner + QStringLiteral("\"."));
        result = zamenjaj(result, QStringLiteral("DIRERU."), fakturOwner + u'.');
        result = zamenjaj(result, QStringLiteral("\"DIRERU\"."), u'"' + fakturOwner + QStringLiteral("\"."));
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
    // A query that names ROWID already is live; one that is not a query of one table has no
    // ROWID to add.
    SingleTableQuery query;
    if (tekst.contains(QStringLiteral("ROWID"), Qt::CaseInsensitive) || !readSingleTableQuery(tekst, query))
        return {tekst};
    return query.alias != 0 ? withAlias(tekst, query) : withoutAlias(tekst, query);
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
