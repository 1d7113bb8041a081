// Binding of INSERT, UPDATE and DELETE against their target table.
#include "engine/sql/Resolver.h"

#include "engine/sql/Lexer.h"
#include "engine/sql/Parser.h"
#include "engine/sql/TypeRules.h"
#include "engine/sqlite/SqliteQuote.h"

#include <algorithm>

namespace engine::sql {

using bound::ExprPtr;

namespace {

const ColumnInfo* findTargetColumn(const bound::Source& target, const std::string& name) {
    for (const auto& c : target.columns)
        if (c.name == name) return &c;
    return nullptr;
}

} // namespace

// A default SQLite keeps in the table itself: a number, a text, SYSDATE or USER.
bool Resolver::isPlainDefault(const std::string& text) {
    auto tokens = Lexer::tokenize(text);
    std::size_t i = 0;
    if (tokens[i].isOperator("-") || tokens[i].isOperator("+")) ++i;
    if (i + 2 != tokens.size()) return false;
    const Token& t = tokens[i];
    return t.is(TokenKind::Number) || (i == 0 && (t.is(TokenKind::String) || t.isWord("SYSDATE") || t.isWord("USER")));
}

bound::Dml Resolver::resolveDml(const ast::Statement& statement) {
    bound::Dml dml;
    dml.type = statement.type;
    const ast::TableTarget* table = nullptr;
    const char* privilege = "INSERT";
    if (statement.insert) table = &statement.insert->table;
    if (statement.update) { table = &statement.update->table; privilege = "UPDATE"; }
    if (statement.del) { table = &statement.del->table; privilege = "DELETE"; }
    ObjectInfo object = findTable(table->owner, table->name, table->link, privilege, table->offset);
    // A loopback link writes this database's own table inside the session's transaction; the
    // undo and row locks of another file's rows are not kept here.
    if (object.otherFile) context_.fail(3001, table->offset, "DML over a database link to another database");
    dml.target = tableSource(object, table->alias);
    dml.targetIsView = object.type == catalog::ObjectType::View;
    dml.rowByRow = !object.otherFile && context_.schema.hasTriggers(object.objectId);
    const ast::ErrorLogging* logging = statement.insert   ? statement.insert->errorLogging.get()
                                       : statement.update ? statement.update->errorLogging.get()
                                       : statement.del    ? statement.del->errorLogging.get()
                                                          : nullptr;
    if (logging) {
        // each row is changed on its own (with its row triggers, if any) so that a failing one
        // can be logged and passed over
        if (dml.targetIsView) context_.fail(3001, logging->offset, "DML error logging on a view");
        dml.rowByRow = true;
    }
    // a view takes DML only through its INSTEAD OF triggers
    if (dml.targetIsView && !dml.rowByRow) context_.fail(1732, table->offset, "data manipulation operation not legal on this view");

    std::vector<bound::Source> sources{dml.target};
    Scope scope;
    scope.sources = &sources;
    Scope returningScope = scope;
    returningScope.unqualifiedColumns = true;

    auto resolveWhere = [&](const ast::Expr* where) {
        if (!where) return;
        std::vector<const ast::Expr*> conjuncts;
        splitWhere(where, conjuncts);
        std::vector<ExprPtr> kept;
        for (const ast::Expr* c : conjuncts) {
            if (auto limit = rownumLimit(*c, scope)) {
                dml.limit = limit;
                continue;
            }
            kept.push_back(resolveExpr(*c, scope, Clause::Where));
        }
        dml.where = types::andAll(std::move(kept));
    };
    auto resolveReturning = [&](const std::optional<ast::Returning>& returning) {
        if (!returning) return;
        for (const auto& e : returning->exprs) dml.returning.push_back(resolveExpr(*e, returningScope, Clause::Returning));
    };

    if (statement.insert) {
        const auto& insert = *statement.insert;
        std::vector<const ColumnInfo*> targets;
        if (insert.columns.empty()) {
            for (const auto& c : dml.target.columns)
                if (!c.isVirtual) targets.push_back(&c);
        } else {
            for (const auto& [name, offset] : insert.columns) {
                const ColumnInfo* c = findTargetColumn(dml.target, name);
                if (!c) context_.fail(904, offset, sqlite::quoteIdentifier(name));
                if (std::find(targets.begin(), targets.end(), c) != targets.end()) context_.fail(957, offset);
                if (c->isVirtual) context_.fail(54013, offset);
                targets.push_back(c);
            }
        }
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (targets[i]->identity != "ALWAYS") continue;
            int offset = i < insert.columns.size() ? insert.columns[i].second : insert.table.offset;
            context_.fail(32795, offset);
        }
        for (const auto* c : targets) dml.insertColumns.push_back(c->name);
        if (dml.rowByRow) resolveDefaults(dml);
        // Defaults SQLite cannot hold itself (a sequence's NEXTVAL, an expression) are given by
        // the statement for the columns it leaves out.
        std::vector<std::pair<const ColumnInfo*, ExprPtr>> computed;
        for (const auto& c : dml.target.columns) {
            if (c.isVirtual) continue;
            // A CHAR column's default is padded as any value it stores, which SQLite's own cannot do.
            if (std::find(dml.insertColumns.begin(), dml.insertColumns.end(), c.name) != dml.insertColumns.end())
                continue;
            // A rowid key left out would be numbered by SQLite: the statement gives it, NULL
            // included, and the emitted guard refuses the NULL as Oracle does.
            const bool rowidKey = c.name == dml.target.rowidKey;
            if (rowidKey && c.defaultText.empty()) {
                computed.emplace_back(&c, types::makeLiteral("NULL", c.type, insert.table.offset));
                continue;
            }
            if (c.defaultText.empty() || (isPlainDefault(c.defaultText) && c.type != OraType::Char && !rowidKey))
                continue;
            Parser parser(Lexer::tokenize(c.defaultText));
            Scope none;
            computed.emplace_back(&c, types::convertToColumn(resolveExpr(*parser.parseExpression(), none, Clause::Values), c));
        }
        if (insert.query) {
            dml.query = resolveQuery(*insert.query, nullptr);
            if (dml.query->columns.size() < targets.size()) context_.fail(947, insert.query->offset);
            if (dml.query->columns.size() > targets.size()) context_.fail(913, insert.query->offset);
            for (std::size_t i = 0; i < targets.size(); ++i) padForColumn(*dml.query, i, *targets[i]);
        } else {
            // an object table takes a whole object of its type as its row
            std::vector<ExprPtr> given;
            if (insert.columns.empty() && insert.values.size() == 1 && targets.size() > 1)
                given = objectRowValues(dml.target, *insert.values[0]);
            if (given.empty()) {
                if (insert.values.size() < targets.size()) context_.fail(947, insert.valuesOffset);
                if (insert.values.size() > targets.size()) context_.fail(913, insert.values[targets.size()]->offset);
                Scope none;
                for (std::size_t i = 0; i < insert.values.size(); ++i)
                    given.push_back(insert.values[i]->isDefault ? columnDefault(*targets[i], insert.values[i]->offset)
                                                                : resolveExpr(*insert.values[i], none, Clause::Values));
            }
            for (std::size_t i = 0; i < given.size() && i < targets.size(); ++i)
                dml.values.push_back(identityOnNull(types::convertToColumn(given[i], *targets[i]), *targets[i]));
        }
        for (auto& [column, value] : computed) {
            dml.insertColumns.push_back(column->name);
            if (insert.query) dml.queryDefaults.push_back(value);
            else dml.values.push_back(value);
        }
        resolveReturning(insert.returning);
    } else if (statement.update) {
        const auto& update = *statement.update;
        for (const auto& set : update.sets) {
            bound::Assignment assignment;
            std::vector<const ColumnInfo*> targets;
            for (const auto& [name, offset] : set.columns) {
                const ColumnInfo* c = findTargetColumn(dml.target, name);
                if (!c) context_.fail(904, offset, sqlite::quoteIdentifier(name));
                if (c->identity == "ALWAYS") context_.fail(32796, offset);
                if (c->isVirtual) context_.fail(54017, offset);
                targets.push_back(c);
                assignment.columns.push_back(c->name);
            }
            ExprPtr value;
            if (!set.attributes.empty()) {
                value = attributeAssignment(*targets[0], set.attributes, resolveExpr(*set.value, scope, Clause::Set),
                                            set.columns[0].second);
            } else if (targets.size() == 1 && set.value->isDefault) {
                value = columnDefault(*targets[0], set.value->offset);
            } else if (targets.size() == 1) {
                value = types::convertToColumn(resolveExpr(*set.value, scope, Clause::Set), *targets[0]);
            } else {
                if (set.value->kind != ast::ExprKind::Subquery) context_.fail(936, set.value->offset);
                if (dml.rowByRow) context_.fail(3001, set.value->offset, "multi-column SET on a table with triggers");
                value = std::make_shared<bound::Expr>();
                value->kind = bound::Kind::Subquery;
                value->offset = set.value->offset;
                value->query = resolveSubquery(*set.value->query, scope);
                if (value->query->columns.size() < targets.size()) context_.fail(947, set.value->offset);
                if (value->query->columns.size() > targets.size()) context_.fail(913, set.value->offset);
            }
            assignment.value = value;
            dml.sets.push_back(std::move(assignment));
        }
        resolveWhere(update.where.get());
        resolveReturning(update.returning);
    } else {
        resolveWhere(statement.del->where.get());
        resolveReturning(statement.del->returning);
    }
    guardDamagedTarget(dml);
    if (logging) dml.errorLog = resolveErrorLogging(*logging, dml);
    return dml;
}

void Resolver::padForColumn(bound::Query& query, std::size_t index, const ColumnInfo& column) {
    if (column.type != OraType::Char && column.identity != catalog::kIdentityOnNull) return;
    if (query.block) {
        auto& output = query.block->columns[index].expr;
        if (column.type == OraType::Char) output = types::convertToColumn(output, column);
        output = identityOnNull(output, column);
        return;
    }
    if (query.left) padForColumn(*query.left, index, column);
    if (query.right) padForColumn(*query.right, index, column);
}

// An identity column GENERATED BY DEFAULT ON NULL takes its sequence's next value for a NULL
// the statement gives it, as for a value left out.
ExprPtr Resolver::identityOnNull(ExprPtr value, const ColumnInfo& column) {
    if (column.identity != catalog::kIdentityOnNull) return value;
    Parser parser(Lexer::tokenize(column.defaultText));
    Scope none;
    auto next = types::convertToColumn(resolveExpr(*parser.parseExpression(), none, Clause::Values), column);
    const int offset = value->offset;
    return types::makeCall("coalesce", {std::move(value), std::move(next)}, column.type, offset);
}

// DEFAULT as a value: the column's default, or NULL where it has none.
ExprPtr Resolver::columnDefault(const ColumnInfo& column, int offset) {
    if (column.defaultText.empty()) return types::convertToColumn(types::nullLiteral(offset), column);
    Parser parser(Lexer::tokenize(column.defaultText));
    Scope none;
    return types::convertToColumn(resolveExpr(*parser.parseExpression(), none, Clause::Values), column);
}

void Resolver::resolveDefaults(bound::Dml& dml) {
    Scope none;
    for (const auto& column : dml.target.columns) {
        ExprPtr value;
        bool listed = std::find(dml.insertColumns.begin(), dml.insertColumns.end(), column.name) != dml.insertColumns.end();
        if (!listed && !column.defaultText.empty() && !column.isVirtual) {
            Parser parser(Lexer::tokenize(column.defaultText));
            value = types::convertToColumn(resolveExpr(*parser.parseExpression(), none, Clause::Values), column);
        }
        dml.defaults.push_back(value);
    }
}

} // namespace engine::sql
