// DML with a whole record: INSERT ... VALUES rec and UPDATE ... SET ROW = rec, where rec is a
// record variable or a collection's record element (FORALL ... VALUES v(i)). The SQL compiler
// gets the record's fields written out, in order.
#include "engine/plsql/Checker.h"

#include "engine/sql/Lexer.h"

namespace engine::plsql {

namespace {

bool isName(const sql::Token& t) { return t.is(sql::TokenKind::Identifier) || t.is(sql::TokenKind::QuotedIdentifier); }

// The end (token index) of `name[(args)]` starting at `i`, or 0 when it is not one.
std::size_t recordExpressionEnd(const std::vector<sql::Token>& tokens, std::size_t i) {
    if (i >= tokens.size() || !isName(tokens[i])) return 0;
    ++i;
    if (i < tokens.size() && tokens[i].isOperator("(")) {
        int depth = 0;
        for (; i < tokens.size() && !tokens[i].is(sql::TokenKind::End); ++i) {
            if (tokens[i].isOperator("(")) ++depth;
            if (tokens[i].isOperator(")") && --depth == 0) return i + 1;
        }
        return 0;
    }
    return i;
}

} // namespace

void Checker::expandRecordDml(SqlText& sql) {
    auto tokens = sql::Lexer::tokenize(sql.text);
    auto endsClause = [&](std::size_t i) {
        return i < tokens.size() && (tokens[i].is(sql::TokenKind::End) || tokens[i].isWord("RETURNING") ||
                                     tokens[i].isWord("RETURN") || tokens[i].isWord("WHERE") || tokens[i].isWord("LOG"));
    };
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        const bool values = tokens[i].isWord("VALUES");
        const bool setRow = tokens[i].isWord("SET") && tokens[i + 1].isWord("ROW") && tokens[i + 2].isOperator("=");
        if (!values && !setRow) continue;
        const std::size_t start = values ? i + 1 : i + 3;
        const std::size_t end = recordExpressionEnd(tokens, start);
        if (end == 0 || !endsClause(end)) continue;
        const Symbol* s = lookup(tokens[start].text);
        if (!s || s->kind != Symbol::Kind::Variable) return;
        const bool element = end > start + 1;
        std::shared_ptr<const RecordType> record = s->type.record;
        if (element) record = s->type.collection ? s->type.collection->element.record : nullptr;
        if (!record) return;
        const std::string expression = sql.text.substr(tokens[start].offset, tokens[end].offset - tokens[start].offset);
        std::string written;
        for (std::size_t f = 0; f < record->fields.size(); ++f) {
            const std::string field = expression + ".\"" + record->fields[f].name + "\"";
            written += (f ? ", " : "") + (setRow ? "\"" + record->fields[f].name + "\" = " + field : field);
        }
        if (values) written = "(" + written + ")";
        const int from = values ? tokens[start].offset : tokens[i + 1].offset;
        sql.text = sql.text.substr(0, from) + written + " " + sql.text.substr(tokens[end].offset);
        return;
    }
}

} // namespace engine::plsql
