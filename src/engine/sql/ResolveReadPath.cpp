// How a statement reads its tables: an INDEX hint that lets a table be read from one of its
// indexes alone, and the guard that makes reading a damaged row fail as reading a corrupt block
// does (or pass over the row once the block is marked and skipping is on).
#include "engine/sql/Resolver.h"

#include "engine/sql/BoundWalk.h"
#include "engine/sql/Lexer.h"
#include "engine/sql/TypeRules.h"

#include <algorithm>
#include <set>

namespace engine::sql {

using bound::ExprPtr;
using bound::Kind;
using bound::SourceJoin;

namespace {

struct IndexHint {
    std::string table;                  // a name or an alias of the FROM clause
    std::vector<std::string> indexes;
};

// The INDEX(table index ...) entries of a hint; commas may separate the names. Oracle takes no
// owner before the table there (nor a query block), so such an entry counts for nothing, and a
// hint it cannot read is no hint at all.
std::vector<IndexHint> indexHints(const std::string& text) {
    std::vector<IndexHint> hints;
    std::vector<Token> tokens;
    try {
        tokens = Lexer::tokenize(text);
    } catch (const OraError&) {
        return hints;
    }
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (!tokens[i].isWord("INDEX") || !tokens[i + 1].isOperator("(")) continue;
        IndexHint hint;
        bool usable = true;
        std::size_t j = i + 2;
        for (; !tokens[j].is(TokenKind::End) && !tokens[j].isOperator(")"); ++j) {
            const Token& t = tokens[j];
            if (t.isOperator(",")) continue;
            if (!t.is(TokenKind::Identifier) && !t.is(TokenKind::QuotedIdentifier)) {
                usable = false;
                continue;
            }
            if (hint.table.empty()) hint.table = t.text;
            else hint.indexes.push_back(t.text);
        }
        if (usable && !hint.table.empty()) hints.push_back(std::move(hint));
        i = j;
    }
    return hints;
}

// One block's rows cannot be read: outside it the test is a comparison, inside it the server
// fails the read or tells the scan to pass over the row.
ExprPtr blockGuard(const bound::Source& source, const catalog::DamagedBlock& block) {
    auto row = types::makeNode(Kind::RowNumber, 0, OraType::Number);
    row->text = source.alias;
    auto outside = types::makeNode(Kind::Between, 0, OraType::Boolean);
    outside->negated = true;
    outside->args = {row, types::makeLiteral(std::to_string(block.firstRowid), OraType::Number, 0),
                     types::makeLiteral(std::to_string(block.lastRowid), OraType::Number, 0)};
    auto read = types::makeCall("ORA_DAMAGED_ROW",
                                {types::makeLiteral(std::to_string(source.objectId), OraType::Number, 0),
                                 types::makeLiteral(std::to_string(block.block), OraType::Number, 0)},
                                OraType::Boolean, 0);
    auto guard = types::makeNode(Kind::Or, 0, OraType::Boolean);
    guard->args = {outside, read};
    return guard;
}

ExprPtr sourceGuard(const bound::Source& source) {
    std::vector<ExprPtr> guards;
    for (const auto& block : source.damaged) guards.push_back(blockGuard(source, block));
    return types::andAll(std::move(guards));
}

// SQLite tests the terms of a WHERE in their order: the guards come first, so that every row the
// scan reaches is guarded, not only those the other terms let through.
ExprPtr guardFirst(std::vector<ExprPtr> guards, ExprPtr where) {
    if (where) guards.push_back(std::move(where));
    return types::andAll(std::move(guards));
}

} // namespace

void Resolver::applyIndexHints(const std::string& hint, bound::Block& block) {
    if (hint.empty()) return;
    for (const IndexHint& entry : indexHints(hint)) {
        for (auto& source : block.sources) {
            if (!source.hasRowid || source.oracleAlias != entry.table || !source.indexedBy.empty()) continue;
            std::set<std::string> needed;
            bound::forEachExpr(block, [&](const bound::Expr& e) {
                if (e.kind == Kind::Column && e.text == source.alias) needed.insert(e.column);
            });
            for (const auto& name : entry.indexes) {
                auto index = context_.schema.findIndex(source.objectId, name);
                if (!index) continue;
                // An index holds every row only when one of its columns never is NULL.
                bool everyRow = false;
                for (const auto& column : source.columns)
                    if (!column.nullable &&
                        std::find(index->columns.begin(), index->columns.end(), column.name) != index->columns.end())
                        everyRow = true;
                bool covers = std::all_of(needed.begin(), needed.end(), [&](const std::string& column) {
                    return std::find(index->columns.begin(), index->columns.end(), column) != index->columns.end();
                });
                if (everyRow && covers) {
                    source.indexedBy = index->sqliteName;
                    break;
                }
            }
        }
    }
}

void Resolver::guardDamagedBlocks(bound::Block& block) {
    std::vector<ExprPtr> guards;
    for (auto& source : block.sources) {
        if (source.damaged.empty() || !source.indexedBy.empty()) continue;
        ExprPtr guard = sourceGuard(source);
        // The rows an outer join adds for a missing match read nothing.
        if (source.join == SourceJoin::Left || source.join == SourceJoin::Right || source.join == SourceJoin::Full)
            source.on.insert(source.on.begin(), guard);
        else
            guards.push_back(guard);
    }
    if (!guards.empty()) block.where = guardFirst(std::move(guards), block.where);
}

void Resolver::guardDamagedTarget(bound::Dml& dml) {
    // An INSERT reads nothing of its target.
    if (dml.target.damaged.empty() || dml.type == ast::StatementType::Insert) return;
    dml.where = guardFirst({sourceGuard(dml.target)}, dml.where);
}

} // namespace engine::sql
