// MERGE, read as the statements it stands for: an UPDATE of the matched rows, an INSERT of the
// source rows that match none, and a DELETE of the updated rows its DELETE WHERE names, run as
// one statement. (A row the INSERT adds that the DELETE WHERE would name goes too, which Oracle
// would keep.)
#include "engine/sql/Parser.h"

#include "engine/OraError.h"

namespace engine::sql {

using namespace ast;

namespace {

// SELECT <items> FROM <from> WHERE <where>
QueryPtr select(std::vector<ExprPtr> items, FromItemPtr from, ExprPtr where, int offset) {
    auto block = std::make_shared<QueryBlock>();
    block->offset = offset;
    for (auto& item : items) {
        SelectItem s;
        s.offset = offset;
        s.expr = item;
        s.exprText = item->toString();
        block->items.push_back(std::move(s));
    }
    block->from = {std::move(from)};
    block->where = std::move(where);
    auto q = std::make_shared<Query>();
    q->offset = offset;
    q->block = block;
    return q;
}

ExprPtr exists(QueryPtr q, bool negated, int offset) {
    auto e = Parser::makeExpr(ExprKind::Exists, offset);
    e->query = std::move(q);
    if (!negated) return e;
    auto n = Parser::makeExpr(ExprKind::Not, offset);
    n->args = {e};
    return n;
}

ExprPtr one(int offset) {
    auto e = Parser::makeExpr(ExprKind::NumberLiteral, offset);
    e->text = "1";
    return e;
}

} // namespace

std::vector<Statement> Parser::parseMerge() {
    int offset = advance().offset;   // MERGE
    expectWord("INTO", 925);
    TableTarget target = parseTarget(true);
    expectWord("USING", 905);
    FromItemPtr source = parseTableReference();
    expectWord("ON", 905);
    expectOperator("(", 906);
    ExprPtr on = parseCondition();
    expectOperator(")", 907);

    // the target again, as a FROM item of the subqueries
    auto targetItem = std::make_shared<FromItem>();
    targetItem->offset = target.offset;
    targetItem->owner = target.owner;
    targetItem->name = target.name;
    targetItem->link = target.link;
    targetItem->alias = target.alias;

    std::shared_ptr<UpdateStatement> update;
    ExprPtr updateWhere, deleteWhere;
    std::shared_ptr<InsertStatement> insert;
    ExprPtr insertWhere;
    while (acceptWord("WHEN")) {
        bool matched = !acceptWord("NOT");
        expectWord("MATCHED", 905);
        expectWord("THEN", 905);
        if (matched) {
            if (update) fail(905, current());
            if (!acceptWord("UPDATE")) {
                if (current().isWord("DELETE")) fail(3001, current(), "MERGE ... WHEN MATCHED THEN DELETE");
                fail(905, current());
            }
            if (!acceptWord("SET")) fail(971, current(), "missing SET keyword");
            update = std::make_shared<UpdateStatement>();
            update->table = target;
            do {
                Assignment assignment;
                int at = current().offset;
                std::string name = takeName(904);
                if (acceptOperator(".")) {
                    at = current().offset;
                    name = takeName(904);
                }
                assignment.columns.emplace_back(name, at);
                expectOperator("=", 927);
                ExprPtr value = parseArithmetic();
                // the new value comes from the matching source row; DEFAULT is the column's own
                auto sub = Parser::makeExpr(ExprKind::Subquery, value->offset);
                sub->query = select({value}, source, on, value->offset);
                assignment.value = value->isDefault ? value : sub;
                update->sets.push_back(std::move(assignment));
            } while (acceptOperator(","));
            if (acceptWord("WHERE")) updateWhere = parseCondition();
            if (acceptWord("DELETE")) {
                expectWord("WHERE", 905);
                deleteWhere = parseCondition();
            }
        } else {
            if (insert) fail(905, current());
            expectWord("INSERT", 905);
            insert = std::make_shared<InsertStatement>();
            insert->table = target;
            insert->table.alias.clear();
            if (acceptOperator("(")) {
                do {
                    int at = current().offset;
                    std::string name = takeName(904);
                    if (acceptOperator(".")) {
                        at = current().offset;
                        name = takeName(904);
                    }
                    insert->columns.emplace_back(name, at);
                } while (acceptOperator(","));
                expectOperator(")", 907);
            }
            insert->valuesOffset = current().offset;
            expectWord("VALUES", 926);
            expectOperator("(", 906);
            std::vector<ExprPtr> values;
            do {
                values.push_back(parseArithmetic());
                if (values.back()->isDefault) fail(3001, current(), "DEFAULT as a value of MERGE ... INSERT");
            } while (acceptOperator(","));
            expectOperator(")", 907);
            if (acceptWord("WHERE")) insertWhere = parseCondition();
            auto unmatched = exists(select({one(offset)}, targetItem, on, offset), true, offset);
            insert->query = select(std::move(values), source, Parser::both(unmatched, insertWhere), insert->valuesOffset);
        }
    }
    if (!update && !insert) fail(905, current());
    // LOG ERRORS holds for the UPDATE and the INSERT the MERGE stands for, each counting its own
    // rejected rows
    if (auto logging = parseErrorLogging()) {
        if (update) update->errorLogging = logging;
        if (insert) insert->errorLogging = logging;
    }

    std::vector<Statement> parts;
    auto matchedRows = [&](ExprPtr extra) {
        return exists(select({one(offset)}, source, Parser::both(on, extra), offset), false, offset);
    };
    // The UPDATE runs first and the INSERT next, so that a row deleted by DELETE WHERE is not
    // inserted again; the DELETE then judges the rows by their new values.
    if (update) {
        update->where = matchedRows(updateWhere);
        Statement s;
        s.type = StatementType::Update;
        s.update = update;
        parts.push_back(s);
    }
    if (insert) {
        Statement s;
        s.type = StatementType::Insert;
        s.insert = insert;
        parts.push_back(s);
    }
    if (update && deleteWhere) {
        auto del = std::make_shared<DeleteStatement>();
        del->table = target;
        del->where = matchedRows(Parser::both(updateWhere, deleteWhere));
        Statement d;
        d.type = StatementType::Delete;
        d.del = del;
        parts.push_back(d);
    }
    return parts;
}

} // namespace engine::sql
