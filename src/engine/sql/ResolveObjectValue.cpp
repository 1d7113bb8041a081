// Values of the object and collection types of the schema in SQL: a column of such a type, its
// attributes read through the table's alias (p.addr.city), an object type's constructor, and the
// text a client is shown for such a value.
#include "engine/sql/Resolver.h"

#include "engine/sql/TypeRules.h"
#include "engine/sqlite/SqliteQuote.h"

namespace engine::sql {

namespace {

constexpr int kMaxTypeDepth = 16;

} // namespace

std::optional<ObjectInfo> Resolver::schemaTypeNamed(SchemaLookup& schema, const std::string& qualified) {
    auto dot = qualified.find('.');
    if (dot == std::string::npos) return std::nullopt;
    auto object = schema.findObject(qualified.substr(0, dot), qualified.substr(dot + 1));
    if (!object || object->type != catalog::ObjectType::Type) return std::nullopt;
    return object;
}

bound::ExprPtr Resolver::attributePath(const std::vector<std::string>& parts, const Scope& scope, int offset) {
    if (parts.size() < 3) return nullptr;
    // only a FROM item's alias leads into an object column, as in Oracle
    bool aliasSeen = false;
    for (const Scope* s = &scope; s && !aliasSeen; s = s->parent)
        if (s->sources)
            for (const auto& source : *s->sources)
                if (source.oracleAlias == parts[0]) aliasSeen = true;
    if (!aliasSeen) return nullptr;
    bound::ExprPtr value = findColumn({parts[0], parts[1]}, scope, offset);
    if (!value || value->schemaType.empty()) return nullptr;
    for (std::size_t i = 2; i < parts.size(); ++i) {
        auto type = schemaTypeNamed(context_.schema, value->schemaType);
        if (!type || type->typeCode != "OBJECT") context_.fail(904, offset, types::quoteParts(parts));
        context_.reference(type->objectId);
        const ColumnInfo* attribute = nullptr;
        int index = 0;
        for (const auto& c : type->columns) {
            if (c.name == parts[i]) {
                attribute = &c;
                break;
            }
            ++index;
        }
        if (!attribute) context_.fail(904, offset, types::quoteParts(parts));
        auto position = types::makeLiteral(std::to_string(index), OraType::Number, offset);
        auto read = types::makeCall("ORA_OBJECT_ATTR", {value, position}, attribute->type, offset);
        read->size = attribute->length;
        read->precision = attribute->precision;
        read->scale = attribute->scale;
        if (attribute->typeName.find('.') != std::string::npos) read->schemaType = attribute->typeName;
        value = read;
    }
    return value;
}

bound::ExprPtr Resolver::objectConstructor(const ObjectInfo& type, std::vector<bound::ExprPtr>& args, int offset) {
    if (args.size() != type.columns.size())
        context_.fail(2315, offset, "incorrect number of arguments for default constructor");
    for (std::size_t i = 0; i < args.size(); ++i) {
        const ColumnInfo& attribute = type.columns[i];
        if (types::isText(attribute.type) && args[i]->type == OraType::Number) args[i] = types::toText(args[i]);
        else if (attribute.type == OraType::Number && types::isText(args[i]->type)) args[i] = types::toNumber(args[i]);
    }
    auto e = types::makeCall("ORA_OBJECT", std::move(args), OraType::Blob, offset);
    e->schemaType = type.owner + "." + type.name;
    return e;
}

bool Resolver::readsLeftColumn(const ast::FromItem& item, const std::vector<bound::Source>& left) {
    if (!item.collection || item.collection->kind != ast::ExprKind::Name || item.collection->parts.size() < 2) return false;
    for (const auto& source : left)
        if (source.oracleAlias == item.collection->parts[0]) return true;
    return false;
}

std::optional<ObjectInfo> Resolver::typeOfValue(const bound::Expr& value) {
    if (value.schemaType.empty()) return std::nullopt;
    return schemaTypeNamed(context_.schema, value.schemaType);
}

std::string Resolver::typeShape(const std::string& schemaType, int depth) {
    auto type = depth < kMaxTypeDepth ? schemaTypeNamed(context_.schema, schemaType) : std::nullopt;
    if (!type) return "T";
    auto scalar = [&](const ColumnInfo& c) -> std::string {
        if (c.typeName.find('.') != std::string::npos) return typeShape(c.typeName, depth + 1);
        switch (c.type) {
        case OraType::Number: return "N";
        case OraType::Date: return "D";
        case OraType::Blob:
        case OraType::Raw:
        case OraType::LongRaw: return "B";
        default: return "T";
        }
    };
    std::string shape;
    if (type->typeCode == "COLLECTION") {
        shape = "C" + type->name + "(";
        if (!type->elementType.empty()) shape += typeShape(type->elementType, depth + 1);
        else if (!type->columns.empty()) shape += scalar(type->columns[0]);
        return shape + ")";
    }
    shape = "O" + type->name + "(";
    for (std::size_t i = 0; i < type->columns.size(); ++i) shape += (i ? "," : "") + scalar(type->columns[i]);
    return shape + ")";
}

void Resolver::presentObjects(bound::Query& query) {
    if (query.left) presentObjects(*query.left);
    if (query.right) presentObjects(*query.right);
    const auto* from = query.block ? &query.block->columns : nullptr;
    const auto* side = query.left ? &query.left->columns : nullptr;
    for (std::size_t i = 0; i < query.columns.size(); ++i) {
        if (from) {
            auto& column = (*query.block).columns[i];
            if (column.expr->schemaType.empty()) continue;
            auto shape = types::makeLiteral(sqlite::quoteLiteral(typeShape(column.expr->schemaType)), OraType::Varchar2, column.expr->offset);
            auto mask = types::makeLiteral(sqlite::quoteLiteral(context_.options.nlsDateFormat), OraType::Varchar2, column.expr->offset);
            column.expr = types::makeCall("ORA_OBJECT_TEXT", {column.expr, shape, mask}, OraType::Varchar2, column.expr->offset);
            column.expr->size = 4000;
            column.description.type = OraType::Varchar2;
            column.description.size = 4000;
            query.columns[i] = column.description;
        } else if (side && i < side->size()) {
            query.columns[i].type = (*side)[i].type;
            query.columns[i].size = (*side)[i].size;
        }
    }
}


bound::ExprPtr Resolver::attributeAssignment(const ColumnInfo& column,
                                             const std::vector<std::string>& attributes, bound::ExprPtr value, int offset) {
    // the objects on the way down, outermost first, each with the place of the next in it
    std::vector<std::pair<bound::ExprPtr, int>> path;
    bound::ExprPtr current = types::makeColumn(std::string(), column, offset);
    const ColumnInfo* last = nullptr;
    for (const auto& name : attributes) {
        auto type = current->schemaType.empty() ? std::nullopt : schemaTypeNamed(context_.schema, current->schemaType);
        if (!type || type->typeCode != "OBJECT") context_.fail(904, offset, sqlite::quoteIdentifier(name));
        context_.reference(type->objectId);
        int index = 0;
        last = nullptr;
        for (const auto& c : type->columns) {
            if (c.name == name) {
                last = &c;
                break;
            }
            ++index;
        }
        if (!last) context_.fail(904, offset, sqlite::quoteIdentifier(name));
        path.emplace_back(current, index);
        auto position = types::makeLiteral(std::to_string(index), OraType::Number, offset);
        auto read = types::makeCall("ORA_OBJECT_ATTR", {current, position}, last->type, offset);
        if (last->typeName.find('.') != std::string::npos) read->schemaType = last->typeName;
        current = read;
    }
    ColumnInfo attribute = *last;
    bound::ExprPtr changed = types::convertToColumn(value, attribute);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        auto position = types::makeLiteral(std::to_string(it->second), OraType::Number, offset);
        changed = types::makeCall("ORA_OBJECT_SET", {it->first, position, changed}, OraType::Blob, offset);
        changed->schemaType = it->first->schemaType;
    }
    return changed;
}


bound::ExprPtr Resolver::rowObject(const ast::Expr& expr, const Scope& scope) {
    const int offset = expr.offset;
    std::string alias;
    if (expr.kind == ast::ExprKind::Call && expr.parts.size() == 1) {
        const std::string& name = expr.parts[0];
        if (name == "REF" || name == "DEREF" || name == "MAKE_REF" || name == "REFTOHEX")
            context_.fail(3001, offset, name + " (object references)");
        if (name != "VALUE" || expr.args.size() != 1 || expr.args[0]->kind != ast::ExprKind::Name ||
            expr.args[0]->parts.size() != 1)
            return nullptr;
        alias = expr.args[0]->parts[0];
    } else if (!(expr.kind == ast::ExprKind::Name && expr.parts.size() == 1 && expr.parts[0] == "OBJECT_VALUE")) {
        return nullptr;
    }
    for (const Scope* s = &scope; s; s = s->parent) {
        if (!s->sources) continue;
        for (const auto& source : *s->sources) {
            if (!alias.empty() && source.oracleAlias != alias) continue;
            if (alias.empty() && s->sources->size() != 1) context_.fail(918, offset);
            auto table = source.objectId && !source.owner.empty() ? context_.schema.findObject(source.owner, source.name)
                                                                    : std::nullopt;
            if (!table || table->rowType.empty()) {
                if (alias.empty()) return nullptr;
                context_.fail(904, offset, sqlite::quoteIdentifier(alias));
            }
            std::vector<bound::ExprPtr> attributes;
            const std::string qualifier = s->unqualifiedColumns ? std::string() : source.alias;
            for (const auto& c : source.columns)
                if (!c.isVirtual) attributes.push_back(sourceColumn(qualifier, source, c, offset));
            auto e = types::makeCall("ORA_OBJECT", std::move(attributes), OraType::Blob, offset);
            e->schemaType = table->rowType;
            return e;
        }
    }
    if (alias.empty()) return nullptr;
    context_.fail(904, offset, sqlite::quoteIdentifier(alias));
}

std::vector<bound::ExprPtr> Resolver::objectRowValues(const bound::Source& target, const ast::Expr& value) {
    auto table = target.owner.empty() ? std::nullopt : context_.schema.findObject(target.owner, target.name);
    if (!table || table->rowType.empty()) return {};
    Scope none;
    auto object = resolveExpr(value, none, Clause::Values);
    if (object->schemaType != table->rowType) return {};
    if (object->kind == bound::Kind::Call && object->text == "ORA_OBJECT") return object->args;
    std::vector<bound::ExprPtr> attributes;
    for (std::size_t i = 0; i < table->columns.size(); ++i) {
        auto position = types::makeLiteral(std::to_string(i), OraType::Number, value.offset);
        attributes.push_back(types::makeCall("ORA_OBJECT_ATTR", {object, position}, table->columns[i].type, value.offset));
    }
    return attributes;
}


bound::ExprPtr Resolver::methodTarget(const std::vector<std::string>& parts, const Scope& scope, int offset) {
    if (parts.size() < 2) return nullptr;
    bool objectColumn = false;
    for (const Scope* s = &scope; s && !objectColumn; s = s->parent)
        if (s->sources)
            for (const auto& source : *s->sources)
                if (source.oracleAlias == parts[0])
                    for (const auto& c : source.columns)
                        if (c.name == parts[1] && c.typeName.find('.') != std::string::npos) objectColumn = true;
    if (!objectColumn) return nullptr;
    auto self = parts.size() == 2 ? findColumn(parts, scope, offset) : attributePath(parts, scope, offset);
    if (!self || self->schemaType.empty()) return nullptr;
    auto type = typeOfValue(*self);
    if (!type || type->typeCode != "OBJECT") return nullptr;
    context_.reference(type->objectId);
    return self;
}

} // namespace engine::sql
