// Embedded SQL: compiled by the SQL front end at check time, with the PL/SQL names it uses
// turned into binds through the compiler's name hook.
#include "engine/plsql/Checker.h"

#include "engine/OraError.h"
#include "engine/plsql/SourcePosition.h"
#include "engine/sql/Lexer.h"

#include <charconv>

namespace engine::plsql {

// Compiles embedded SQL through the SQL front end, with this checker as its name hook. While
// currentSql_ points at sql, resolve and resolveElement turn PL/SQL names into binds stored in
// sql.binds. The compiler sees the block's own binds, one returning bind per INTO target of DML,
// and PLCUR$ for WHERE CURRENT OF. An SQL error is rethrown as a compile error placed in the
// block's source: an error at offset 7 in SQL starting at offset 100 is reported at offset 107.
void Checker::checkSql(SqlText& sql) {
    expandRecordDml(sql);
    BindSet binds;
    if (const BindSet* block = env_.blockBinds()) binds = *block;
    if (!sql.isQuery)
        for (std::size_t i = 0; i < sql.into.size(); ++i) binds.declare(returningBind(i), bindType(*sql.into[i]));
    if (!sql.currentOf.empty()) {
        Expr cursor;
        cursor.kind = ExprKind::Name;
        cursor.parts = {sql.currentOf};
        cursor.pos = sql.pos;
        cursorSymbol(cursor, false);
        sql.currentOfRef = cursor.ref;
        binds.declare("PLCUR$", OraType::Rowid);
    }
    sql.binds.clear();
    SqlText* saved = currentSql_;
    currentSql_ = &sql;
    try {
        sql.compiled = env_.compileSql(sql.text, binds, this);
        sql.generation = generation_;
    } catch (const OraError& e) {
        // currentSql_ is restored on both paths so that a later check does not add its binds to
        // this statement.
        currentSql_ = saved;
        int line = sql.pos.line, column = sql.pos.column, offset = sql.pos.offset;
        if (e.offset() >= 0) {
            offset = sql.pos.offset + e.offset();
            lineColumnOf(result_->source, offset, line, column);
        }
        throw PlCompileError("PL/SQL: " + e.message(), offset, line, column, e.code());
    }
    currentSql_ = saved;
    for (std::int64_t id : sql.compiled->referencedObjects) result_->dependencies.insert(id);
    // Parameters the checker did not create (those without the PL$, PLCUR$ or PLRET$ names) are
    // the block's own binds and are listed for this statement.
    for (const auto& p : sql.compiled->parameters)
        if (p.bindName.rfind("PL$", 0) != 0 && p.bindName != "PLCUR$" && p.bindName.rfind("PLRET$", 0) != 0)
            sql.blockBinds.push_back(p.bindName);
}

// v(i) or v(i).field in embedded SQL (FORALL's DML above all): the element travels as a bind,
// its index a PL/SQL name or a number.
std::optional<sql::ScopedName> Checker::resolveElement(const sql::ast::Expr& call) {
    if (!currentSql_ || call.parts.size() != 1 || call.args.size() != 1) return std::nullopt;
    const Symbol* s = lookup(call.parts[0]);
    if (!s || s->kind != Symbol::Kind::Variable || s->type.base != BaseType::Collection) return std::nullopt;
    const sql::ast::Expr& index = *call.args[0];
    auto indexExpr = std::make_shared<Expr>();
    indexExpr->pos = currentSql_->pos;
    if (index.kind == sql::ast::ExprKind::Name) {
        indexExpr->kind = ExprKind::Name;
        indexExpr->parts = index.parts;
    } else if (index.kind == sql::ast::ExprKind::NumberLiteral) {
        indexExpr->kind = ExprKind::Literal;
        std::int64_t number = 0;
        const char* end = index.text.data() + index.text.size();
        if (auto [at, error] = std::from_chars(index.text.data(), end, number); error != std::errc() || at != end)
            throw unimplemented("a collection index that is no whole number in SQL", index.offset);
        indexExpr->value = Value::integer(number);
        indexExpr->literalType = PlType::of(BaseType::Integer);
    } else {
        throw unimplemented("a computed collection index in SQL", index.offset);
    }
    auto e = std::make_shared<Expr>();
    e->kind = ExprKind::Call;
    e->parts = call.parts;
    e->args = {indexExpr};
    e->argNames = {""};
    e->text = call.text;
    e->pos = currentSql_->pos;
    checkCall(*e, false);
    // A whole collection or object element is left for SQL to resolve on its own terms.
    if (e->ref.type.isWhole()) return std::nullopt;
    // The bind's name comes from its index in sql.binds, which keeps each name paired with the
    // expression stored at that index.
    std::string name = valueBind(currentSql_->binds.size());
    currentSql_->binds.push_back(e);
    return sql::ScopedName{name, bindType(*e)};
}

// Turns a name that SQL cannot resolve into a bind when it denotes a PL/SQL variable, package
// variable or builtin constant. Any failure gives nullopt instead of an error, so the name stays
// SQL's to resolve or report.
std::optional<sql::ScopedName> Checker::resolve(const std::vector<std::string>& parts) {
    if (!currentSql_ || parts.empty()) return std::nullopt;
    auto e = std::make_shared<Expr>();
    e->kind = ExprKind::Name;
    e->parts = parts;
    e->pos = currentSql_->pos;
    try {
        if (!resolveName(*e)) return std::nullopt;
    } catch (const PlCompileError&) {
        return std::nullopt;
    }
    if (e->ref.kind != RefKind::Variable && e->ref.kind != RefKind::PackageVariable &&
        e->ref.kind != RefKind::BuiltinConstant)
        return std::nullopt;
    // A collection or object goes whole when SQL can know its type (TABLE(), a type's constructor).
    if (e->ref.type.isWhole() && !(e->ref.type.collection && !e->ref.type.collection->schemaType.empty()) &&
        !(e->ref.type.record && !e->ref.type.record->objectType.empty()))
        return std::nullopt;
    std::string name = valueBind(currentSql_->binds.size());
    currentSql_->binds.push_back(e);
    return scopedBind(name, *e);
}

} // namespace engine::plsql
