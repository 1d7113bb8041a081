// TABLE(collection) in FROM: a PL/SQL collection variable, a function returning a collection
// or a collection type's constructor. Its columns are those the type gives as a table: one
// COLUMN_VALUE, or the attributes of an object element.
#include "engine/sql/Resolver.h"

#include "engine/builtins/CollectionValue.h"
#include "engine/sql/CompileContext.h"
#include "engine/sql/TypeRules.h"

namespace engine::sql {

namespace {

// The type of the schema `qualified` (OWNER.NAME) names, or nothing.
std::optional<ObjectInfo> typeNamed(SchemaLookup& schema, const std::string& qualified) {
    auto dot = qualified.find('.');
    if (dot == std::string::npos) return std::nullopt;
    auto object = schema.findObject(qualified.substr(0, dot), qualified.substr(dot + 1));
    if (!object || object->type != catalog::ObjectType::Type) return std::nullopt;
    return object;
}

} // namespace

bound::Source Resolver::collectionSource(const ast::FromItem& item, const Scope* outer) {
    const ast::Expr& x = *item.collection;
    Scope none;
    const Scope& scope = outer ? *outer : none;
    std::optional<ObjectInfo> type;
    bound::ExprPtr value;
    auto& schema = context_.schema;
    if (x.kind == ast::ExprKind::Name && context_.names) {
        if (auto scoped = context_.names->resolve(x.parts)) {
            value = types::makeNode(bound::Kind::Param, x.offset, scoped->type);
            value->paramIndex = context_.addParameter(scoped->bindName, scoped->type);
            type = typeNamed(schema, scoped->schemaType);
        }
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
            if (unit) type = typeNamed(schema, schema.returnTypeOf(unit->objectId, member));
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

} // namespace engine::sql
