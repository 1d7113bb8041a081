// The compiler's entry points: tokens, parse tree, bound tree, SQLite text.
#include "engine/sql/Compiler.h"

#include "engine/sql/CompileContext.h"
#include "engine/sql/Lexer.h"
#include "engine/sql/Parser.h"
#include "engine/sql/Resolver.h"
#include "engine/sql/ShortStatement.h"
#include "engine/sql/SqliteEmitter.h"

#include <algorithm>

namespace engine::sql {

// The schema is held by reference and must outlive the compiler; the options are moved in and
// kept.
Compiler::Compiler(SchemaLookup& schema, CompileOptions options) : schema_(schema), options_(std::move(options)) {}

CompiledStatement Compiler::compile(std::string_view text, const BindSet& binds) {
    Parser parser(Lexer::tokenize(text));
    // With a name scope set, the parser also accepts PL/SQL names, which the resolver can then
    // offer to the scope.
    if (nameScope_) parser.allowPlSqlNames();
    ast::Statement statement = parser.parseStatement();
    if (statement.type != ast::StatementType::Merge) return compileStatement(statement, binds);

    // For MERGE, each part is compiled on its own with the same binds. The wrapper keeps empty
    // SQLite text and parameters, takes its target from the first part that has one, and collects
    // referenced objects without duplicates in first-seen order.
    CompiledStatement merge;
    merge.verb = Verb::Merge;
    merge.kind = StatementKind::Dml;
    for (const auto& part : statement.mergeParts) {
        auto compiled = std::make_shared<CompiledStatement>(compileStatement(part, binds));
        if (!merge.targetObject) merge.targetObject = compiled->targetObject;
        for (auto id : compiled->referencedObjects)
            if (std::find(merge.referencedObjects.begin(), merge.referencedObjects.end(), id) == merge.referencedObjects.end())
                merge.referencedObjects.push_back(id);
        merge.parts.push_back(std::move(compiled));
    }
    return merge;
}

CompiledStatement Compiler::compileStatement(const ast::Statement& statement, const BindSet& binds) {
    // A fresh context per statement means each MERGE part numbers its parameters from ?1 and
    // collects its own objects, links and aliases.
    CompileContext context(schema_, options_, binds, nameScope_);
    Resolver resolver(context);
    SqliteEmitter emitter;
    CompiledStatement compiled;
    if (statement.type == ast::StatementType::Select) {
        bound::QueryPtr query = resolver.resolveQuery(*statement.query, nullptr, true);
        // presentObjects is called only when no PL/SQL name scope is set.
        if (!nameScope_) resolver.presentObjects(*query);
        compiled.verb = Verb::Select;
        compiled.kind = StatementKind::Query;
        compiled.sqliteSql = emitter.query(*query);
        compiled.columns = query->columns;
        compiled.forUpdate = resolver.locks().forUpdate;
        compiled.nowait = resolver.locks().nowait;
        compiled.lockRowidColumns = resolver.locks().rowidColumns;
    } else {
        bound::Dml dml = resolver.resolveDml(statement);
        compiled.verb = statement.type == ast::StatementType::Insert   ? Verb::Insert
                        : statement.type == ast::StatementType::Update ? Verb::Update
                                                                       : Verb::Delete;
        compiled.kind = StatementKind::Dml;
        // rulesOf looks up a table's rules by object id for the one-row and short-statement checks
        // below.
        const auto rulesOf = [this](std::int64_t id) { return schema_.tableRules(id); };
        // This flag is set only when the DML reads from a query; the emitter then takes a single
        // new rowid instead of numbering rows with row_number().
        dml.queryReadsOneRow = dml.query && readsOneKeyedRow(dml.query, rulesOf);
        compiled.sqliteSql = emitter.dml(dml);
        compiled.targetObject = dml.target.objectId;
        compiled.rowidKeyConstraint = dml.target.rowidKeyConstraint;
        TableRules rules = schema_.tableRules(dml.target.objectId);
        compiled.shortStatement = isShortStatement(dml, rules, rulesOf);
        compiled.needsSavepoint = !compiled.shortStatement;
        // With cascading keys present, an INSERT or UPDATE still counts as touching only its
        // target; a DELETE does not. Triggers rule out either case.
        compiled.onlyTarget = !rules.hasTriggers && (compiled.verb != Verb::Delete || !rules.cascades);
        if (dml.rowByRow)
            compiled.rowPlan = std::make_shared<RowPlan>(emitter.rowPlan(dml, context.parameters.size()));
        if (dml.errorLog) compiled.errorLog = std::make_shared<ErrorLog>(emitter.errorLog(*dml.errorLog));
        // Any verb that is neither INSERT nor UPDATE reads its RETURNING from the DELETE part.
        const std::optional<ast::Returning>* returning =
            statement.insert ? &statement.insert->returning
            : statement.update ? &statement.update->returning : &statement.del->returning;
        if (*returning) compiled.returningInto = (*returning)->intoBinds;
    }
    compiled.parameters = std::move(context.parameters);
    compiled.referencedObjects = std::move(context.referencedObjects);
    compiled.links = std::move(context.links);
    return compiled;
}

std::string Compiler::compileCondition(std::string_view condition, const ObjectInfo& table, const std::string& rowAlias) {
    // Anything left after the condition is an error: a ";" gives ORA-00911, and any other token
    // gives ORA-00933, at that token's offset.
    Parser parser(Lexer::tokenize(condition));
    ast::ExprPtr expr = parser.parseCondition();
    if (!parser.peek().is(TokenKind::End)) {
        if (parser.peek().isOperator(";")) throw oraError(911, {}, parser.peek().offset);
        throw oraError(933, {}, parser.peek().offset);
    }
    BindSet noBinds;
    CompileContext context(schema_, options_, noBinds, nullptr);
    Resolver resolver(context);
    // The single source uses the table's name as its Oracle alias, so qualified references like
    // T.COL resolve, while the emitted SQL uses rowAlias.
    std::vector<bound::Source> sources(1);
    sources[0].alias = rowAlias;
    sources[0].oracleAlias = table.name;
    sources[0].owner = table.owner;
    sources[0].name = table.name;
    sources[0].columns = table.columns;
    sources[0].objectId = table.objectId;
    Scope scope;
    scope.sources = &sources;
    bound::ExprPtr bound = resolver.resolveExpr(*expr, scope, Clause::Check);
    // Binds become parameters only during resolution, so the ORA-01027 check must follow it.
    if (!context.parameters.empty()) throw oraError(1027, "bind variables not allowed for data definition operations", expr->offset);
    return SqliteEmitter().expression(*bound);
}

} // namespace engine::sql
