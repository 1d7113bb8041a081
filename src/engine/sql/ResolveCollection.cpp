// TABLE(collection) in FROM: a PL/SQL collection variable, a function returning a collection
// or a collection type's constructor. Its columns are those the type gives as a table: one
// COLUMN_VALUE, or the attributes of an object element.
#include "engine/sql/Resolver.h"

#include "engine/builtins/CollectionValue.h"
#include "engine/sql/CompileContext.h"
#include "engine/sql/TypeRules.h"

namespace engine::sql {

bound::Source Resolver::collectionSource(const ast::FromItem& item, const Scope* outer) {
    const ast::Expr& x = *item.collection;
    Scope none;
    const Scope& scope = outer ? *outer : none;
    std::optional<ObjectInfo> type;
    bound::ExprPtr value;
    auto& schema = context_.schema;
    // a collection column of a FROM item to the left (or an attribute of an object column)
    if (x.kind == ast::ExprKind::Name && x.parts.size() >= 2) {
        bound::ExprPtr column = findColumn(x.parts, scope, x.offset);
        if (!column) column = attributePath(x.parts, scope, x.offset);
        if (column && (type = typeOfValue(*column))) value = column;
    }
    if (!value && x.kind == ast::ExprKind::Name && context_.names) {
        if (auto scoped = context_.names->resolve(x.parts)) {
            value = types::makeNode(bound::Kind::Param, x.offset, scoped->type);
            value->paramIndex = context_.addParameter(scoped->bindName, scoped->type);
            type = schemaTypeNamed(schema, scoped->schemaType);
        }
    }
    // CAST(... AS type) names the type itself
    if (!value && x.kind == ast::ExprKind::Call && x.parts.size() == 1 && (x.parts[0] == "CAST MULTISET" || x.parts[0] == "CAST") &&
        x.args.size() == 2 && x.args[1]->kind == ast::ExprKind::StringLiteral) {
        const std::string& written = x.args[1]->text;
        auto dot = written.find('.');
        type = dot == std::string::npos ? schema.findObject("", written)
                                        : schema.findObject(written.substr(0, dot), written.substr(dot + 1));
        if (type && type->type != catalog::ObjectType::Type) type.reset();
        value = resolveExpr(x, scope, Clause::SelectList);
    }
    if (!value && (x.kind == ast::ExprKind::Call || x.kind == ast::ExprKind::Name) && !x.parts.empty() &&
        x.parts.size() <= 3) {
        const auto& p = x.parts;
        // a constructor: TYPE(e1, e2, ...)
        if (p.size() <= 2) {
            auto object = schema.findObject(p.size() == 2 ? p[0] : std::string(), p.back());
            if (object && object->type == catalog::ObjectType::Type) {
                std::vector<bound::ExprPtr> args;
                for (const auto& a : x.args) args.push_back(resolveExpr(*a, scope, Clause::SelectList));
                context_.reference(object->objectId);
                value = types::makeCall("ORA_COLLECTION", std::move(args), OraType::Blob, x.offset);
                type = object;
            }
        }
        // a function: its result's type, as the dictionary keeps it
        if (!value) {
            std::optional<ObjectInfo> unit;
            std::string member;
            if (p.size() == 1) {
                unit = schema.findObject("", p[0]);
            } else if (p.size() == 2) {
                unit = schema.findObject("", p[0]);
                if (unit && unit->type == catalog::ObjectType::Package) member = p[1];
                else unit = schema.findObject(p[0], p[1]);
            } else {
                unit = schema.findObject(p[0], p[1]);
                member = p[2];
            }
            value = resolveExpr(x, scope, Clause::SelectList);
            if (unit) type = schemaTypeNamed(schema, schema.returnTypeOf(unit->objectId, member));
        }
    }
    if (!type) context_.fail(22905, x.offset);
    if (type->columns.empty() || type->columns.size() > static_cast<std::size_t>(builtins::kCollectionColumns))
        context_.fail(22905, x.offset);
    context_.reference(type->objectId);
    bound::Source source;
    source.collection = value;
    source.columns = type->columns;
    source.oracleAlias = item.alias;
    source.aliased = !item.alias.empty();
    source.alias = context_.uniqueAlias(item.alias.empty() ? "table$" : item.alias);
    return source;
}

bound::ExprPtr Resolver::typeConstructor(const ast::Expr& expr, std::vector<bound::ExprPtr>& args) {
    if (expr.parts.empty() || expr.parts.size() > 2) return nullptr;
    auto object = context_.schema.findObject(expr.parts.size() == 2 ? expr.parts[0] : std::string(), expr.parts.back());
    if (!object || object->type != catalog::ObjectType::Type) return nullptr;
    context_.reference(object->objectId);
    if (object->typeCode != "COLLECTION") return objectConstructor(*object, args, expr.offset);
    auto e = types::makeCall("ORA_COLLECTION", std::move(args), OraType::Blob, expr.offset);
    e->schemaType = object->owner + "." + object->name;
    return e;
}

bound::ExprPtr Resolver::packedRows(bound::QueryPtr rows, int offset) {
    bound::Source from;
    from.query = rows;
    from.alias = context_.uniqueAlias("multiset$");
    from.join = bound::SourceJoin::First;
    std::vector<bound::ExprPtr> columns;
    for (const auto& c : rows->columns) {
        auto column = types::makeNode(bound::Kind::Column, offset, c.type);
        column->text = from.alias;
        column->column = c.name;
        columns.push_back(column);
        ColumnInfo info;
        info.name = c.name;
        info.type = c.type;
        from.columns.push_back(info);
    }
    auto collect = types::makeCall("ORA_COLLECT", std::move(columns), OraType::Blob, offset);
    collect->aggregate = collect->aggregateCall = true;
    auto block = std::make_shared<bound::Block>();
    block->sources.push_back(std::move(from));
    ColumnDescription description;
    description.name = "MULTISET";
    description.type = OraType::Blob;
    block->columns.push_back({collect, description});
    auto query = std::make_shared<bound::Query>();
    query->block = block;
    query->columns = {description};
    auto e = types::makeNode(bound::Kind::Subquery, offset, OraType::Blob);
    e->query = query;
    return e;
}

bound::ExprPtr Resolver::resolveCollectionFunction(const ast::Expr& expr, const Scope& scope, Clause clause) {
    if (expr.parts.size() != 1) return nullptr;
    const std::string& name = expr.parts[0];
    const int offset = expr.offset;
    auto schemaType = [&](const ast::Expr& written) -> std::optional<ObjectInfo> {
        if (written.kind != ast::ExprKind::StringLiteral) return std::nullopt;
        const std::string& text = written.text;
        auto dot = text.find('.');
        auto object = dot == std::string::npos ? context_.schema.findObject("", text)
                                               : context_.schema.findObject(text.substr(0, dot), text.substr(dot + 1));
        if (!object || object->type != catalog::ObjectType::Type) return std::nullopt;
        context_.reference(object->objectId);
        return object;
    };
    if (name == "CAST MULTISET") {
        auto type = schemaType(*expr.args[1]);
        if (!type) context_.fail(902, expr.args[1]->offset);
        auto e = packedRows(resolveSubquery(*expr.args[0]->query, scope), offset);
        e->schemaType = type->owner + "." + type->name;
        return e;
    }
    if (name == "COLLECT" && expr.args.size() == 1) {
        if (aggregatesForbidden(clause)) context_.fail(934, offset);
        auto e = types::makeCall("ORA_COLLECT", {resolveExpr(*expr.args[0], scope, clause)}, OraType::Blob, offset);
        e->aggregate = e->aggregateCall = true;
        return e;
    }
    if (name == "CAST" && expr.args.size() == 2)
        if (auto type = schemaType(*expr.args[1])) {
            auto value = resolveExpr(*expr.args[0], scope, clause);
            value->type = OraType::Blob;
            value->schemaType = type->owner + "." + type->name;
            return value;
        }
    if (name == "MEMBER OF" || name == "SUBMULTISET" || name == "IS A SET" || name == "IS EMPTY" ||
        name.rfind("MULTISET ", 0) == 0 || name == "IS OF" || name == "TREAT")
        context_.fail(3001, offset, name + " in SQL");
    if (name == "CARDINALITY" && expr.args.size() == 1)
        return types::makeCall("ORA_CARDINALITY", {resolveExpr(*expr.args[0], scope, clause)}, OraType::Number, offset);
    return nullptr;
}

} // namespace engine::sql
