// Parsing of queries: set operations, select blocks, FROM items, ORDER BY and FOR UPDATE.
#include "engine/sql/Parser.h"

#include "engine/OraError.h"

#include <algorithm>
#include <cctype>

namespace engine::sql {

using namespace ast;

// WITH name [(columns)] AS (query), ...: each name stands for its query in the FROM clauses
// of what follows (inline, as a view would).
void Parser::parseWithClause() {
    advance();   // WITH
    if (current().isWord("FUNCTION") || current().isWord("PROCEDURE")) fail(3001, current(), "PL/SQL in the WITH clause");
    withScopes_.emplace_back();
    do {
        const Token& nameToken = current();
        std::string name = takeName(903);
        std::vector<std::string> columns;
        if (acceptOperator("(")) {
            do columns.push_back(takeName(904));
            while (acceptOperator(","));
            expectOperator(")", 907);
        }
        expectWord("AS", 905);
        expectOperator("(", 906);
        definingWith_.push_back(name);
        QueryPtr query = parseQuery();
        definingWith_.pop_back();
        expectOperator(")", 907);
        if (current().isWord("SEARCH") || current().isWord("CYCLE")) fail(3001, current(), "recursive WITH clause");
        if (!columns.empty()) {
            Query* first = query.get();
            while (!first->block) first = first->left.get();
            if (first->block->items.size() != columns.size()) fail(32038, nameToken, "number of WITH clause column names does not match number of elements in select list");
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (first->block->items[i].star) fail(3001, nameToken, "WITH column names over *");
                first->block->items[i].alias = columns[i];
            }
        }
        withScopes_.back()[name] = query;
    } while (acceptOperator(","));
}

QueryPtr Parser::parseQuery() {
    Deeper deeper(*this, 0, true);
    int offset = current().offset;
    if (current().isWord("WITH")) {
        parseWithClause();
        QueryPtr query;
        try {
            query = parseQuery();
        } catch (...) {
            withScopes_.pop_back();
            throw;
        }
        withScopes_.pop_back();
        return query;
    }
    QueryPtr query = parseSetTerm();
    for (;;) {
        SetOp op;
        if (current().isWord("UNION")) {
            advance();
            op = acceptWord("ALL") ? SetOp::UnionAll : SetOp::Union;
        } else if (acceptWord("MINUS")) {
            op = SetOp::Minus;
        } else if (acceptWord("INTERSECT")) {
            op = SetOp::Intersect;
        } else {
            break;
        }
        auto combined = std::make_shared<Query>();
        combined->offset = offset;
        combined->op = op;
        combined->left = query;
        deeper.another();
        combined->right = parseSetTerm();
        query = combined;
    }
    if (current().isWord("ORDER")) {
        if (!query->orderBy.empty()) fail(907, current());
        query->orderBy = parseOrderBy();
    }
    if (startsRowLimit()) {
        if (query->offsetRows || query->fetchRows) fail(907, current());
        parseRowLimit(*query);
    }
    if (current().isWord("FOR")) query->forUpdate = parseForUpdate();
    if (query->block && !query->block->rollup.empty()) query = expandGroupingSets(query);
    return query;
}

QueryPtr Parser::parseSetTerm() {
    if (current().isOperator("(")) {
        advance();
        QueryPtr inner = parseQuery();
        expectOperator(")", 907);
        return inner;
    }
    if (!current().isWord("SELECT")) fail(928, current());
    auto query = std::make_shared<Query>();
    query->offset = current().offset;
    query->block = parseBlock();
    return query;
}

std::shared_ptr<QueryBlock> Parser::parseBlock() {
    auto block = std::make_shared<QueryBlock>();
    block->offset = advance().offset;   // SELECT
    block->hint = current().hint;
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE")) block->distinct = true;
    else acceptWord("ALL");
    do {
        block->items.push_back(parseSelectItem());
    } while (acceptOperator(","));
    if (!acceptWord("FROM")) fail(923, current());
    do {
        block->from.push_back(parseFromItem());
    } while (acceptOperator(","));
    if (acceptWord("WHERE")) block->where = parseCondition();
    for (int i = 0; i < 2; ++i) {
        if (current().isWord("START") && !block->startWith) {
            advance();
            expectWord("WITH", 905);
            block->startWith = parseCondition();
        } else if (current().isWord("CONNECT") && !block->connectBy) {
            advance();
            expectWord("BY", 924);
            acceptWord("NOCYCLE");
            block->connectBy = parseCondition();
        }
    }
    if (block->startWith && !block->connectBy) fail(905, current());
    if (acceptWord("GROUP")) {
        expectWord("BY", 924);
        if (current().isWord("GROUPING") && peek(1).isWord("SETS")) fail(3001, current(), "GROUPING SETS");
        do {
            if ((current().isWord("ROLLUP") || current().isWord("CUBE")) && peek(1).isOperator("(")) {
                if (!block->rollup.empty()) fail(3001, current(), "several ROLLUP and CUBE lists");
                block->cube = advance().text == "CUBE";
                advance();
                do block->rollup.push_back(parseArithmetic());
                while (acceptOperator(","));
                expectOperator(")", 907);
                continue;
            }
            block->groupBy.push_back(parseArithmetic());
        } while (acceptOperator(","));
    }
    if (acceptWord("HAVING")) block->having = parseCondition();
    if (current().isWord("MODEL")) fail(3001, current(), "MODEL clause");
    return block;
}

SelectItem Parser::parseSelectItem() {
    SelectItem item;
    item.offset = current().offset;
    if (acceptOperator("*")) {
        item.star = true;
        return item;
    }
    // t.* and owner.t.*
    for (std::size_t parts = 1; parts <= 2; ++parts) {
        bool matches = true;
        for (std::size_t i = 0; i < parts && matches; ++i) {
            const Token& name = peek(2 * i);
            matches = (name.is(TokenKind::Identifier) || name.is(TokenKind::QuotedIdentifier)) &&
                      peek(2 * i + 1).isOperator(".");
        }
        if (matches && peek(2 * parts).isOperator("*")) {
            item.star = true;
            for (std::size_t i = 0; i < parts; ++i) {
                item.starQualifier.push_back(advance().text);
                advance();
            }
            advance();
            return item;
        }
    }
    std::size_t first = pos_;
    item.expr = parseArithmetic();
    item.exprText = spanText(first, pos_);
    if (acceptWord("AS")) {
        item.aliasQuoted = current().is(TokenKind::QuotedIdentifier);
        item.alias = takeName(923);
    } else if (current().is(TokenKind::QuotedIdentifier) ||
               (atName() && !isClauseWord(current().text))) {
        item.aliasQuoted = current().is(TokenKind::QuotedIdentifier);
        item.alias = advance().text;
    }
    return item;
}

FromItemPtr Parser::parseFromItem() {
    FromItemPtr left = parseTableReference();
    for (;;) {
        JoinType type;
        int offset = current().offset;
        bool natural = acceptWord("NATURAL");
        if (current().isWord("JOIN") || (current().isWord("INNER") && peek(1).isWord("JOIN"))) {
            acceptWord("INNER");
            type = JoinType::Inner;
        } else if (current().isWord("LEFT") || current().isWord("RIGHT")) {
            type = current().isWord("LEFT") ? JoinType::Left : JoinType::Right;
            advance();
            acceptWord("OUTER");
            if (!current().isWord("JOIN")) fail(905, current());
        } else if (current().isWord("FULL")) {
            advance();
            acceptWord("OUTER");
            type = JoinType::Full;
        } else if (current().isWord("CROSS") && peek(1).isWord("JOIN") && !natural) {
            advance();
            type = JoinType::Cross;
        } else if ((current().isWord("CROSS") || current().isWord("OUTER")) && peek(1).isWord("APPLY") && !natural) {
            left = parseApply(left);
            continue;
        } else if (current().isWord("PARTITION") && peek(1).isWord("BY") && !natural) {
            fail(3001, current(), "partitioned outer join");
        } else {
            if (natural) fail(905, current());
            return left;
        }
        expectWord("JOIN", 905);
        auto join = std::make_shared<FromItem>();
        join->kind = FromItem::Kind::Join;
        join->offset = offset;
        join->join = type;
        join->left = left;
        join->right = parseTableReference();
        join->natural = natural;
        if (current().isWord("PARTITION")) fail(3001, current(), "partitioned outer join");
        if (type != JoinType::Cross && !natural) {
            if (acceptWord("USING")) {
                expectOperator("(", 906);
                do join->usingColumns.push_back(takeName(904));
                while (acceptOperator(","));
                expectOperator(")", 907);
            } else {
                expectWord("ON", 905);
                join->on = parseCondition();
            }
        }
        left = join;
    }
}

FromItemPtr Parser::parseTableReference() {
    auto item = std::make_shared<FromItem>();
    item->offset = current().offset;
    if (current().isWord("TABLE") && peek(1).isOperator("(")) {
        advance();
        advance();
        item->kind = FromItem::Kind::Collection;
        item->collection = parseExpression();
        expectOperator(")", 907);
        if (current().isOperator("(") && peek(1).isOperator("+")) fail(3001, current(), "outer joins to TABLE()");
        item->alias = parseAlias();
        return item;
    }
    if (current().isWord("LATERAL") && peek(1).isOperator("(")) {
        advance();
        if (!atQueryStart()) fail(928, peek(1));
        FromItemPtr view = parseTableReference();
        view->lateral = true;
        return view;
    }
    if (peek(1).isOperator("(")) {
        static const char* const tableFunctions[][2] = {
            {"JSON_TABLE", "JSON_TABLE"}, {"XMLTABLE", "XML functions"}, {"CONTAINERS", "CONTAINERS()"},
            {"SHARDS", "SHARDS()"}, {"THE", "TABLE() collection expressions"}};
        for (const auto& f : tableFunctions)
            if (current().isWord(f[0])) fail(3001, current(), f[1]);
    }
    if (current().isWord("ONLY") && peek(1).isOperator("(")) fail(3001, current(), "ONLY (view) of object views");
    if (current().isOperator("(")) {
        if (atQueryStart()) {
            advance();
            item->kind = FromItem::Kind::Subquery;
            item->query = parseQuery();
            expectOperator(")", 907);
            refuseRowPatternsAndPivots();
            item->alias = parseAlias();
            refuseRowPatternsAndPivots();
            return item;
        }
        advance();
        FromItemPtr inner = parseFromItem();
        expectOperator(")", 907);
        return inner;
    }
    item->name = takeName(903);
    if (current().isOperator(".")) {
        advance();
        item->owner = item->name;
        item->offset = current().offset;
        if (!current().is(TokenKind::Identifier) && !current().is(TokenKind::QuotedIdentifier)) fail(903, current());
        item->name = advance().text;
    }
    if (acceptOperator("@")) item->link = parseLinkName();
    if ((current().isWord("PARTITION") || current().isWord("SUBPARTITION")) &&
        (peek(1).isOperator("(") || peek(1).isWord("FOR")))
        fail(3001, current(), "partition-extended table names");
    if (current().isWord("AS") && peek(1).isWord("OF")) fail(3001, current(), "flashback queries (AS OF)");
    if (current().isWord("VERSIONS") && (peek(1).isWord("BETWEEN") || peek(1).isWord("PERIOD")))
        fail(3001, current(), "flashback queries (VERSIONS BETWEEN)");
    if (current().isWord("SAMPLE")) fail(3001, current(), "SAMPLE");
    refuseRowPatternsAndPivots();
    item->alias = parseAlias();
    refuseRowPatternsAndPivots();
    if (item->owner.empty() && item->link.empty()) {
        if (std::find(definingWith_.begin(), definingWith_.end(), item->name) != definingWith_.end())
            fail(3001, (*tokens_)[pos_ - 1], "recursive WITH clause");
        for (auto scope = withScopes_.rbegin(); scope != withScopes_.rend(); ++scope) {
            auto found = scope->find(item->name);
            if (found == scope->end()) continue;
            item->kind = FromItem::Kind::Subquery;
            item->query = found->second;
            if (item->alias.empty()) item->alias = item->name;
            break;
        }
    }
    return item;
}

// What may follow a table or an inline view before and after its alias and is not run here.
void Parser::refuseRowPatternsAndPivots() {
    const Token& t = current();
    if ((t.isWord("PIVOT") || t.isWord("UNPIVOT")) &&
        (peek(1).isOperator("(") || peek(1).isWord("INCLUDE") || peek(1).isWord("EXCLUDE") || peek(1).isWord("XML")))
        fail(3001, t, t.text);
    if (t.isWord("MATCH_RECOGNIZE") && peek(1).isOperator("(")) fail(3001, t, "MATCH_RECOGNIZE");
}

std::string Parser::parseAlias() {
    if (current().is(TokenKind::QuotedIdentifier)) return advance().text;
    if (startsRowLimit()) return {};
    if (current().isWord("MODEL")) {
        static const char* const modelWords[] = {"DIMENSION", "PARTITION", "RETURN", "MAIN", "UNIQUE",
                                                 "IGNORE", "KEEP", "REFERENCE"};
        for (const char* w : modelWords)
            if (peek(1).isWord(w)) return {};
    }
    if (atName() && !isClauseWord(current().text)) return advance().text;
    return {};
}

std::string Parser::parseLinkName() {
    if (!current().is(TokenKind::Identifier) && !current().is(TokenKind::QuotedIdentifier)) fail(903, current());
    std::string link = advance().text;
    while (current().isOperator(".") && peek(1).is(TokenKind::Identifier)) {
        advance();
        link += "." + advance().text;
    }
    return link;
}

std::vector<OrderItem> Parser::parseOrderBy() {
    advance();  // ORDER
    if (current().isWord("SIBLINGS")) fail(3001, current(), "ORDER SIBLINGS BY");
    expectWord("BY", 924);
    std::vector<OrderItem> items;
    do {
        OrderItem item;
        item.expr = parseArithmetic();
        if (acceptWord("DESC")) item.descending = true;
        else acceptWord("ASC");
        if (acceptWord("NULLS")) {
            if (acceptWord("FIRST")) item.nulls = NullsOrder::First;
            else if (acceptWord("LAST")) item.nulls = NullsOrder::Last;
            else fail(905, current());
        }
        items.push_back(std::move(item));
    } while (acceptOperator(","));
    return items;
}

bool Parser::startsRowLimit() const {
    if (current().isWord("FETCH")) return peek(1).isWord("FIRST") || peek(1).isWord("NEXT");
    if (!current().isWord("OFFSET")) return false;
    const Token& next = peek(1);
    return next.is(TokenKind::Number) || next.is(TokenKind::Bind) || next.isOperator("(") || next.isOperator("-") ||
           (next.is(TokenKind::Identifier) && (peek(2).isWord("ROW") || peek(2).isWord("ROWS")));
}

// [OFFSET n {ROW|ROWS}] [FETCH {FIRST|NEXT} [m [PERCENT]] {ROW|ROWS} {ONLY|WITH TIES}]
void Parser::parseRowLimit(Query& query) {
    if (acceptWord("OFFSET")) {
        query.offsetRows = parseArithmetic();
        if (!acceptWord("ROWS")) expectWord("ROW", 905);
    }
    if (!acceptWord("FETCH")) return;
    if (!acceptWord("FIRST")) expectWord("NEXT", 905);
    if (!current().isWord("ROW") && !current().isWord("ROWS")) {
        query.fetchRows = parseArithmetic();
        query.fetchPercent = acceptWord("PERCENT");
    } else {
        query.fetchRows = makeExpr(ExprKind::NumberLiteral, current().offset);
        query.fetchRows->text = "1";
    }
    if (!acceptWord("ROWS")) expectWord("ROW", 905);
    if (current().isWord("WITH") && peek(1).isWord("TIES")) fail(3001, current(), "FETCH ... WITH TIES");
    expectWord("ONLY", 905);
}

ForUpdate Parser::parseForUpdate() {
    ForUpdate forUpdate;
    forUpdate.offset = advance().offset;  // FOR
    expectWord("UPDATE", 905);
    if (acceptWord("OF")) {
        do {
            forUpdate.columns.push_back(parseNameOrCall());
        } while (acceptOperator(","));
    }
    if (acceptWord("NOWAIT")) {
        forUpdate.nowait = true;
    } else if (current().isWord("WAIT")) {
        advance();
        if (current().is(TokenKind::Number)) advance();
    } else if (current().isWord("SKIP")) {
        fail(3001, current(), "SKIP LOCKED");
    }
    return forUpdate;
}

std::string Parser::spanText(std::size_t first, std::size_t last) const {
    std::string text;
    for (std::size_t i = first; i < last && i < tokens_->size(); ++i) {
        const Token& t = (*tokens_)[i];
        switch (t.kind) {
        case TokenKind::String: {
            std::string value;
            for (char c : t.text) {
                value += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                if (c == '\'') value += '\'';
            }
            text += "'" + value + "'";
            break;
        }
        case TokenKind::QuotedIdentifier: text += "\"" + t.text + "\""; break;
        case TokenKind::Bind: text += ":" + t.text; break;
        case TokenKind::Number: {
            std::string n = t.text;
            std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            text += n;
            break;
        }
        default: text += t.text; break;
        }
    }
    return text;
}

} // namespace engine::sql
