// Types of the schema (CREATE TYPE) as PL/SQL uses them: as the type of a declaration, and
// their constructors, TYPE(elements...) for a collection and TYPE(attributes...) for an object.
#include "engine/plsql/Checker.h"

#include "engine/OraError.h"

namespace engine::plsql {

std::optional<Symbol> Checker::schemaType(const std::vector<std::string>& name, SourcePos pos) {
    if (name.empty() || name.size() > 2) return std::nullopt;
    auto object = env_.findObject(name.size() == 2 ? name[0] : std::string(), name.back());
    if (!object || object->type != catalog::ObjectType::Type) return std::nullopt;
    auto unit = storedUnitAt(*object, pos);
    if (!unit) return std::nullopt;
    auto it = unit->publicNames.find(object->name);
    if (it == unit->publicNames.end() || it->second.kind != Symbol::Kind::Type) return std::nullopt;
    result_->dependencies.insert(object->objectId);
    return it->second;
}

// Returns nullopt when the single-part name is not one of the collection operators, so other call
// checking can take over. Otherwise it binds the call as a standard member with the collection
// type attached. For example, "x MEMBER OF c" takes the collection from argument 1 with arity 2,
// and CARDINALITY(c) takes it from argument 0 with arity 1.
std::optional<PlType> Checker::checkCollectionOperator(Expr& e) {
    if (e.parts.size() != 1) return std::nullopt;
    const std::string& name = e.parts[0];
    // A prefix test: rfind from position 0 matches every name that starts with "MULTISET ", e.g.
    // "MULTISET UNION".
    const bool multiset = name.rfind("MULTISET ", 0) == 0;
    std::size_t collectionArg = name == "MEMBER OF" ? 1 : 0;
    std::size_t arity = name == "MEMBER OF" || name == "SUBMULTISET" || multiset ? 2 : 1;
    if (!multiset && name != "MEMBER OF" && name != "SUBMULTISET" && name != "IS A SET" && name != "IS EMPTY" &&
        name != "CARDINALITY" && name != "SET")
        return std::nullopt;
    // error always throws, so the argument indexing below only runs when the count equals the
    // arity.
    if (e.args.size() != arity) error(306, "wrong number or types of arguments in call to '" + name + "'", e.pos);
    const PlType& c = e.args[collectionArg]->ref.type;
    // (CARDINALITY and SET of something else than a collection stay what they were)
    if (c.base != BaseType::Collection || c.collection->associative) {
        if (name == "CARDINALITY" || name == "SET") return std::nullopt;
        error(306, "wrong number or types of arguments in call to '" + name + "'", e.pos);
    }
    if ((name == "SUBMULTISET" || multiset) && e.args[1]->ref.type.collection != c.collection &&
        e.args[1]->ref.type.base != BaseType::Collection)
        error(306, "wrong number or types of arguments in call to '" + name + "'", e.pos);
    e.ref.kind = RefKind::Standard;
    e.ref.member = name;
    e.boundArgs = e.args;
    e.ref.collection = c.collection;
    // MULTISET operators and SET yield the collection's own type, CARDINALITY yields a NUMBER, and
    // MEMBER OF, SUBMULTISET, IS A SET and IS EMPTY yield a BOOLEAN.
    e.ref.type = multiset || name == "SET" ? c : name == "CARDINALITY" ? PlType::of(BaseType::Number) : PlType::of(BaseType::Boolean);
    return e.ref.type;
}

void Checker::checkPipeRow(Stmt& stmt) {
    const Subprogram* sub = subprograms_.empty() ? nullptr : subprograms_.back();
    // error throws, so sub is non-null and pipelined past this point.
    if (!sub || !sub->pipelined) error(629, "PIPE statement cannot be used in non-pipelined functions", stmt.pos);
    checkExpr(*stmt.value);
    const PlType& returned = sub->returnType;
    // An associative array (INDEX BY) is rejected like a non-collection; only a nested table or
    // varray return type passes.
    if (returned.base != BaseType::Collection || returned.collection->associative)
        error(630, "pipelined functions must have a supported collection return type", stmt.pos);
    const PlType& element = returned.collection->element;
    // Only a record element demands a record expression; a scalar element takes any expression
    // type here.
    if (element.record && stmt.value->ref.type.base != BaseType::Record)
        error(382, "expression is of wrong type", stmt.value->pos);
    stmt.loopType = element;   // what each row is converted to
}

} // namespace engine::plsql
