// A cursor FOR loop whose whole body inserts the loop record's fields is the same work as one
// INSERT ... SELECT over the cursor's query: the checker writes that statement beside the loop,
// and the interpreter decides when it runs (BulkDml.cpp).
#include "engine/plsql/Checker.h"

#include "engine/OraError.h"
#include "engine/plsql/PlCompileError.h"
#include "engine/sql/Lexer.h"

namespace engine::plsql {

namespace {

bool isName(const sql::Token& t) { return t.is(sql::TokenKind::Identifier) || t.is(sql::TokenKind::QuotedIdentifier); }

// The alias the cursor's query takes inside the INSERT ... SELECT; no PL/SQL name can be spelled so.
constexpr const char* kRowsAlias = "\"PL$ROWS\"";

// "INSERT ... VALUES (r.a, r.b ...)" with every value a field of the record `loopVar`, nothing
// after the list: the text before VALUES and the SELECT list reading those fields from the
// query's rows; empty when the statement is of another shape.
std::string selectListFor(const std::string& text, const std::string& loopVar, std::string& head) {
    auto tokens = sql::Lexer::tokenize(text);
    if (tokens.empty() || !tokens[0].isWord("INSERT")) return {};
    std::size_t i = 1;
    while (i < tokens.size() && !tokens[i].isWord("VALUES")) {
        if (tokens[i].is(sql::TokenKind::End) || tokens[i].isWord("SELECT") || tokens[i].isWord("WITH")) return {};
        ++i;
    }
    if (i + 1 >= tokens.size() || !tokens[i + 1].isOperator("(")) return {};
    head = text.substr(0, static_cast<std::size_t>(tokens[i].offset));
    std::string list;
    for (i += 2;; i += 4) {
        // r . field , | r . field )
        if (i + 3 >= tokens.size()) return {};
        const sql::Token& record = tokens[i];
        if (!record.is(sql::TokenKind::Identifier) || record.text != loopVar || !tokens[i + 1].isOperator(".") ||
            !isName(tokens[i + 2]))
            return {};
        const sql::Token& field = tokens[i + 2];
        list += (list.empty() ? "" : ", ") + std::string(kRowsAlias) + "." + text.substr(field.offset, field.length);
        if (tokens[i + 3].isOperator(")")) {
            if (i + 4 >= tokens.size() || !tokens[i + 4].is(sql::TokenKind::End)) return {};
            return list;
        }
        if (!tokens[i + 3].isOperator(",")) return {};
    }
}

} // namespace

void Checker::planInsertSelect(Stmt& loop) {
    if (loop.body.size() != 1 || loop.body[0]->kind != StmtKind::Sql || !loop.body[0]->sql) return;
    const SqlText& insert = *loop.body[0]->sql;
    if (insert.isQuery || insert.isLock || !insert.into.empty() || !insert.currentOf.empty() || !insert.blockBinds.empty() ||
        !insert.compiled || insert.compiled->verb != sql::Verb::Insert || insert.compiled->rowPlan || insert.binds.empty())
        return;
    for (const auto& b : insert.binds)
        if (b->ref.kind != RefKind::Variable || b->ref.depth != 0 || b->ref.slot != loop.loopSlot || b->ref.field < 0) return;
    // The rows: the loop's own query, or a named cursor's without parameters or PL/SQL names (its
    // names were found where it is declared, which the loop may not see alike).
    const SqlText* query = loop.sql.get();
    if (!query) {
        const CursorDecl* cursor = loop.cursor ? loop.cursor->ref.cursorDecl : nullptr;
        if (!cursor || !cursor->query || !cursor->params.empty() || cursor->forUpdate || !cursor->query->binds.empty() ||
            !cursor->query->blockBinds.empty())
            return;
        query = cursor->query.get();
    }
    if (!query->compiled || query->hiddenRowid || query->bulk || !query->into.empty()) return;
    std::string head;
    const std::string list = selectListFor(insert.text, loop.loopVar, head);
    if (list.empty()) return;
    auto combined = std::make_shared<SqlText>();
    combined->pos = loop.pos;
    combined->text = head + "SELECT " + list + " FROM (" + query->text + ") " + kRowsAlias;
    try {
        checkSql(*combined);
    } catch (const PlCompileError&) {
        return;   // the loop stays as it is written
    } catch (const OraError&) {
        return;
    }
    loop.insertSelect = std::move(combined);
}

} // namespace engine::plsql
