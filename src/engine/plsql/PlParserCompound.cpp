// The body of a compound trigger: declarations whose state lasts one triggering statement, then
// its timing-point sections, each ended by its own name (END BEFORE EACH ROW;).
#include "engine/plsql/PlParser.h"

#include "engine/OraError.h"

namespace engine::plsql {

namespace {

const char* const timingPoints[] = {"BEFORE STATEMENT", "BEFORE EACH ROW", "AFTER EACH ROW", "AFTER STATEMENT",
                                    "INSTEAD OF EACH ROW"};

} // namespace

void PlParser::parseCompoundBody(Unit& unit) {
    expectWord("COMPOUND");
    expectWord("TRIGGER");
    auto outer = std::make_shared<Block>();
    outer->pos = here();
    // Reads a timing point's name (BEFORE STATEMENT, AFTER EACH ROW, ...), or gives "" without moving.
    auto timingPoint = [&]() -> std::string {
        if (isWord("INSTEAD") && isWord("OF", 1)) {
            advance();
            advance();
            expectWord("EACH");
            expectWord("ROW");
            return "INSTEAD OF EACH ROW";
        }
        if (!isWord("BEFORE") && !isWord("AFTER")) return {};
        if (!isWord("STATEMENT", 1) && !isWord("EACH", 1)) return {};
        std::string name = advance().isWord("BEFORE") ? "BEFORE" : "AFTER";
        if (acceptWord("STATEMENT")) return name + " STATEMENT";
        expectWord("EACH");
        expectWord("ROW");
        return name + " EACH ROW";
    };
    while (!isWord("END") && !peek().is(sql::TokenKind::End)) {
        if ((isWord("BEFORE") || isWord("AFTER")) && (isWord("STATEMENT", 1) || isWord("EACH", 1))) break;
        if (isWord("INSTEAD") && isWord("OF", 1)) break;
        outer->decls.push_back(parseDeclaration(false));
    }
    for (;;) {
        SourcePos pos = here();
        std::string point = timingPoint();
        if (point.empty()) break;
        // Each timing point has one section at most.
        for (const auto& s : outer->body)
            if (s->block->label == point) unexpected("END");
        expectWord("IS");
        auto section = std::make_shared<Block>();
        section->pos = here();
        section->label = point;
        expectWord("BEGIN");
        section->body = parseStatements({"EXCEPTION", "END"});
        if (section->body.empty()) unexpected("a statement");
        if (acceptWord("EXCEPTION")) section->handlers = parseHandlers();
        expectWord("END");
        if (timingPoint() != point) unexpected(point);
        expectOp(";");
        auto stmt = std::make_shared<Stmt>();
        stmt->kind = StmtKind::Block;
        stmt->pos = pos;
        stmt->block = std::move(section);
        outer->body.push_back(std::move(stmt));
    }
    if (outer->body.empty()) unexpected("BEFORE AFTER");
    expectWord("END");
    if (peek().is(sql::TokenKind::Identifier)) advance();
    expectOp(";");
    unit.block = std::move(outer);
}

const Block* compoundSection(const Unit& unit, int point) {
    if (!unit.compound || !unit.block) return nullptr;
    for (const auto& s : unit.block->body)
        if (s->block && s->block->label == timingPoints[point]) return s->block.get();
    return nullptr;
}

} // namespace engine::plsql
