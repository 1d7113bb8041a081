// Finding the FROM table and the WHERE clause of a query with the access layer's tokenizer.
#include "access/SelectText.h"

namespace dbaccess {

namespace {

// Words that end the FROM or WHERE clause of a query's outermost level.
bool endsClause(const QString& text, const SqlToken& token) {
    static const QLatin1StringView words[] = {
        QLatin1StringView("GROUP"),  QLatin1StringView("ORDER"),     QLatin1StringView("CONNECT"),
        QLatin1StringView("START"),  QLatin1StringView("HAVING"),    QLatin1StringView("UNION"),
        QLatin1StringView("INTERSECT"), QLatin1StringView("MINUS"),  QLatin1StringView("FOR"),
        QLatin1StringView("MODEL"),  QLatin1StringView("WINDOW"),    QLatin1StringView("FETCH"),
        QLatin1StringView("OFFSET"),
    };
    if (token.isSymbol(text, u';'))
        return true;
    for (QLatin1StringView word : words)
        if (token.isWord(text, word))
            return true;
    return false;
}

// Words that may follow a table in FROM but are no alias.
bool isClauseWord(const QString& text, const SqlToken& token) {
    static const QLatin1StringView words[] = {
        QLatin1StringView("WHERE"), QLatin1StringView("JOIN"),    QLatin1StringView("INNER"),
        QLatin1StringView("LEFT"),  QLatin1StringView("RIGHT"),   QLatin1StringView("FULL"),
        QLatin1StringView("CROSS"), QLatin1StringView("NATURAL"), QLatin1StringView("ON"),
        QLatin1StringView("USING"), QLatin1StringView("PARTITION"), QLatin1StringView("SAMPLE"),
        QLatin1StringView("AS"),
    };
    if (endsClause(text, token))
        return true;
    for (QLatin1StringView word : words)
        if (token.isWord(text, word))
            return true;
    return false;
}

bool isName(const SqlToken& token) {
    return token.kind == SqlToken::Kind::Word || token.kind == SqlToken::Kind::QuotedName;
}

} // namespace

SelectText::SelectText(QString text) : text_(std::move(text)) {
    const std::vector<SqlToken> tokens = SqlTokenizer::tokenize(text_);
    query_ = !tokens.empty()
        && (tokens.front().isWord(text_, QLatin1StringView("SELECT")) || tokens.front().isWord(text_, QLatin1StringView("WITH")));
    if (query_)
        findFromClause(tokens);
}

void SelectText::findFromClause(const std::vector<SqlToken>& tokens) {
    int depth = 0;
    std::size_t i = 0;
    // A WITH clause's queries are in parentheses, so the first FROM at depth 0 is the main one.
    for (; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (t.isSymbol(text_, u'('))
            ++depth;
        else if (t.isSymbol(text_, u')'))
            --depth;
        else if (depth == 0 && t.isWord(text_, QLatin1StringView("FROM")))
            break;
    }
    if (i == tokens.size())
        return;
    std::size_t k = i + 1;
    // The table: name [. name] [@ name [. name]...], unless a subquery comes first.
    if (k < tokens.size() && isName(tokens[k])) {
        const qsizetype begin = tokens[k].begin;
        qsizetype end = tokens[k].end;
        ++k;
        while (k + 1 < tokens.size() && (tokens[k].isSymbol(text_, u'.') || tokens[k].isSymbol(text_, u'@'))
               && isName(tokens[k + 1])) {
            end = tokens[k + 1].end;
            k += 2;
        }
        table_ = text_.mid(begin, end - begin);
        if (k < tokens.size() && isName(tokens[k]) && !isClauseWord(text_, tokens[k])) {
            alias_ = tokens[k].in(text_).toString();
            ++k;
        }
    }
    clauseEnd_ = text_.size();
    for (depth = 0; k < tokens.size(); ++k) {
        const SqlToken& t = tokens[k];
        if (t.isSymbol(text_, u'('))
            ++depth;
        else if (t.isSymbol(text_, u')'))
            --depth;
        else if (depth == 0 && whereEnd_ < 0 && t.isWord(text_, QLatin1StringView("WHERE")))
            whereEnd_ = t.end;
        else if (depth == 0 && endsClause(text_, t)) {
            clauseEnd_ = t.begin;
            break;
        }
    }
}

QString SelectText::rowidReference() const {
    if (!alias_.isEmpty())
        return alias_ + QStringLiteral(".rowid");
    // A table named with its owner or a link is named by its own name alone in a condition.
    QString name = table_.section(u'@', 0, 0);
    name = name.mid(name.lastIndexOf(u'.') + 1);
    return name.isEmpty() ? QStringLiteral("rowid") : name + QStringLiteral(".rowid");
}

QString SelectText::withCondition(const QString& condition) const {
    if (clauseEnd_ < 0)
        return text_;
    // Line breaks keep a trailing -- comment of the original text from swallowing what follows.
    if (whereEnd_ >= 0)
        return text_.left(whereEnd_) + QStringLiteral(" (") + text_.mid(whereEnd_, clauseEnd_ - whereEnd_)
            + QStringLiteral("\n) and ") + condition + u'\n' + text_.mid(clauseEnd_);
    return text_.left(clauseEnd_) + QStringLiteral("\nwhere ") + condition + u'\n' + text_.mid(clauseEnd_);
}

} // namespace dbaccess
