// INSERT ALL and INSERT FIRST, read as one INSERT ... SELECT per INTO clause, run as one statement:
// each reads the subquery's rows that its WHEN condition (and, for FIRST, no earlier one) takes.
// The subquery is read again for each INTO, so it should not read the tables the statement fills.
#include "engine/sql/Parser.h"

#include "engine/OraError.h"

namespace engine::sql {

using namespace ast;

namespace {

struct IntoClause {
    std::shared_ptr<InsertStatement> insert;   // its table, columns and VALUES
    ExprPtr when;                              // the condition that takes a row; null: every row
};

ExprPtr numberLiteral(const char* text, int offset) {
    auto e = Parser::makeExpr(ExprKind::NumberLiteral, offset);
    e->text = text;
    return e;
}

// The condition did not hold (was false or unknown): CASE WHEN c THEN 1 ELSE 0 END = 0.
ExprPtr notTaken(const ExprPtr& condition) {
    auto c = Parser::makeExpr(ExprKind::Case, condition->offset);
    c->args = {condition, numberLiteral("1", condition->offset), numberLiteral("0", condition->offset)};
    c->hasElse = true;
    auto e = Parser::makeExpr(ExprKind::Compare, condition->offset);
    e->text = "=";
    e->args = {c, numberLiteral("0", condition->offset)};
    return e;
}

} // namespace

std::vector<Statement> Parser::parseMultitableInsert() {
    const int offset = advance().offset;   // INSERT
    const bool first = current().isWord("FIRST");
    advance();                              // ALL or FIRST
    std::vector<IntoClause> clauses;
    std::vector<ExprPtr> conditions;        // every WHEN, in order
    auto intoList = [&](ExprPtr when, bool isElse) {
        if (!current().isWord("INTO")) fail(925, current());
        while (acceptWord("INTO")) {
            IntoClause clause;
            clause.insert = std::make_shared<InsertStatement>();
            clause.insert->table = parseTarget(false);
            if (!current().isWord("WHEN") && !current().isWord("ELSE") && !current().isWord("INTO") &&
                !current().isWord("VALUES"))
                clause.insert->table.alias = parseAlias();
            if (current().isOperator("(")) {
                advance();
                do {
                    int at = current().offset;
                    clause.insert->columns.emplace_back(takeName(904), at);
                } while (acceptOperator(","));
                expectOperator(")", 907);
            }
            if (current().isWord("VALUES")) {
                clause.insert->valuesOffset = advance().offset;
                expectOperator("(", 906);
                do {
                    if (current().isWord("DEFAULT")) fail(3001, current(), "DEFAULT in INSERT ALL");
                    clause.insert->values.push_back(parseArithmetic());
                } while (acceptOperator(","));
                expectOperator(")", 907);
            }
            // each INTO clause logs its own failed rows, into its own table, under its own limit
            clause.insert->errorLogging = parseErrorLogging();
            // FIRST: no earlier WHEN held; ELSE: none held at all
            ExprPtr condition = when;
            if (first || isElse)
                for (std::size_t i = 0; i < conditions.size() - (when ? 1 : 0); ++i)
                    condition = Parser::both(condition, notTaken(conditions[i]));
            clause.when = condition;
            clauses.push_back(std::move(clause));
        }
    };
    if (current().isWord("WHEN")) {
        while (acceptWord("WHEN")) {
            ExprPtr when = parseCondition();
            expectWord("THEN", 905);
            conditions.push_back(when);
            intoList(when, false);
        }
        if (acceptWord("ELSE")) intoList(nullptr, true);
    } else {
        if (first) fail(905, current());   // FIRST needs its WHEN clauses
        intoList(nullptr, false);
    }
    if (!atQueryStart()) fail(928, current());
    QueryPtr source = parseQuery();

    std::vector<Statement> parts;
    for (auto& clause : clauses) {
        auto from = std::make_shared<FromItem>();
        from->kind = FromItem::Kind::Subquery;
        from->offset = offset;
        from->query = source;
        auto block = std::make_shared<QueryBlock>();
        block->offset = offset;
        if (clause.insert->values.empty()) {
            SelectItem all;
            all.offset = offset;
            all.star = true;
            block->items.push_back(std::move(all));
        }
        for (auto& value : clause.insert->values) {
            SelectItem item;
            item.offset = value->offset;
            item.expr = value;
            item.exprText = value->toString();
            block->items.push_back(std::move(item));
        }
        block->from = {from};
        block->where = clause.when;
        auto query = std::make_shared<Query>();
        query->offset = offset;
        query->block = block;
        clause.insert->values.clear();
        clause.insert->query = query;
        Statement part;
        part.type = StatementType::Insert;
        part.insert = clause.insert;
        parts.push_back(std::move(part));
    }
    return parts;
}

} // namespace engine::sql
