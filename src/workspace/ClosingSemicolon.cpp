// The closing ";" of an SQL statement, taken off before the statement is sent.
#include "workspace/ClosingSemicolon.h"

#include "access/SqlTokenizer.h"

#include <QLatin1StringView>

namespace workspace {

namespace {

using dbaccess::SqlToken;

// Whether the tokens begin a PL/SQL block or the CREATE of a unit whose text is PL/SQL.
bool isPlSql(const QString& text, const std::vector<SqlToken>& tokens) {
    if (tokens.empty())
        return false;
    if (tokens[0].isWord(text, QLatin1StringView("BEGIN")) || tokens[0].isWord(text, QLatin1StringView("DECLARE")))
        return true;
    // A labelled block: <<name>> BEGIN ...
    if (tokens[0].isSymbol(text, u'<'))
        return true;
    if (!tokens[0].isWord(text, QLatin1StringView("CREATE")))
        return false;
    std::size_t at = 1;
    if (at + 1 < tokens.size() && tokens[at].isWord(text, QLatin1StringView("OR"))
        && tokens[at + 1].isWord(text, QLatin1StringView("REPLACE")))
        at += 2;
    if (at < tokens.size()
        && (tokens[at].isWord(text, QLatin1StringView("EDITIONABLE"))
            || tokens[at].isWord(text, QLatin1StringView("NONEDITIONABLE"))))
        ++at;
    if (at >= tokens.size())
        return false;
    for (const char* unit : {"PROCEDURE", "FUNCTION", "PACKAGE", "TRIGGER", "TYPE", "LIBRARY", "JAVA"}) {
        if (tokens[at].isWord(text, QLatin1StringView(unit)))
            return true;
    }
    return false;
}

} // namespace

QString withoutClosingSemicolon(const QString& statement) {
    const std::vector<SqlToken> tokens = dbaccess::SqlTokenizer::tokenize(statement);
    if (tokens.size() < 2 || !tokens.back().isSymbol(statement, u';') || isPlSql(statement, tokens))
        return statement;
    return statement.left(tokens[tokens.size() - 2].end);
}

} // namespace workspace
