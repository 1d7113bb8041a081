// Splits SQL text into words, quoted names, literals and symbols, skipping blanks and comments.
#pragma once

#include <QString>

#include <vector>

namespace dbaccess {

struct SqlToken {
    enum class Kind { Word, QuotedName, Literal, Number, Symbol };
    Kind kind = Kind::Symbol;
    qsizetype begin = 0;   // offsets into the text; `end` is one past the last character
    qsizetype end = 0;

    QStringView in(const QString& text) const { return QStringView(text).mid(begin, end - begin); }
    // A word compared without regard to case ("where" is WHERE).
    bool isWord(const QString& text, QLatin1StringView word) const {
        return kind == Kind::Word && in(text).compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const QString& text, QChar symbol) const {
        return kind == Kind::Symbol && end - begin == 1 && text.at(begin) == symbol;
    }
};

// Enough of the Oracle lexical rules for the access layer to find the clauses of a query it
// extends (an added WHERE condition, the table a ROWID belongs to): text literals with doubled
// quotes, N'' and q'[...]' literals, "quoted names", -- and /* */ comments. An unterminated literal
// or comment runs to the end of the text, as the server would then refuse the statement anyway.
class SqlTokenizer {
public:
    static std::vector<SqlToken> tokenize(const QString& text);
};

} // namespace dbaccess
