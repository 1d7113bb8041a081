// The access layer's own small SQL tokenizer.
#include "access/SqlTokenizer.h"

namespace dbaccess {

namespace {

bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_';
}

bool isWordPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// The closing character of a q'x...x' literal's opening delimiter.
QChar closingOf(QChar open) {
    switch (open.unicode()) {
    case u'[': return u']';
    case u'(': return u')';
    case u'{': return u'}';
    case u'<': return u'>';
    default: return open;
    }
}

} // namespace

std::vector<SqlToken> SqlTokenizer::tokenize(const QString& text) {
    std::vector<SqlToken> tokens;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < n ? text.at(k) : QChar(); };
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && at(i + 1) == u'-') {
            while (i < n && text.at(i) != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && at(i + 1) == u'*') {
            const qsizetype close = text.indexOf(QStringLiteral("*/"), i + 2);
            i = close < 0 ? n : close + 2;
            continue;
        }
        SqlToken token;
        token.begin = i;
        const bool national = (c == u'n' || c == u'N');
        const qsizetype quoteAt = national ? i + 1 : i;
        const bool qQuote = (at(quoteAt) == u'q' || at(quoteAt) == u'Q') && at(quoteAt + 1) == u'\'';
        if (qQuote && quoteAt + 2 < n) {
            const QChar close = closingOf(text.at(quoteAt + 2));
            qsizetype k = quoteAt + 3;
            while (k < n && !(text.at(k) == close && at(k + 1) == u'\''))
                ++k;
            token.kind = SqlToken::Kind::Literal;
            i = k < n ? k + 2 : n;
        } else if (c == u'\'' || (national && at(i + 1) == u'\'')) {
            qsizetype k = (c == u'\'' ? i : i + 1) + 1;
            while (k < n) {
                if (text.at(k) == u'\'') {
                    if (at(k + 1) == u'\'') {
                        k += 2;
                        continue;
                    }
                    break;
                }
                ++k;
            }
            token.kind = SqlToken::Kind::Literal;
            i = k < n ? k + 1 : n;
        } else if (c == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            token.kind = SqlToken::Kind::QuotedName;
            i = close < 0 ? n : close + 1;
        } else if (isWordStart(c)) {
            while (i < n && isWordPart(text.at(i)))
                ++i;
            token.kind = SqlToken::Kind::Word;
        } else if (c.isDigit() || (c == u'.' && at(i + 1).isDigit())) {
            while (i < n && (text.at(i).isDigit() || text.at(i) == u'.'))
                ++i;
            token.kind = SqlToken::Kind::Number;
        } else {
            token.kind = SqlToken::Kind::Symbol;
            ++i;
        }
        token.end = i;
        tokens.push_back(token);
    }
    return tokens;
}

} // namespace dbaccess
