// ALL_ARGUMENTS rows of a compiled unit, with Oracle's conventions: a function's result is
// position 0 without a name, a procedure without parameters has one row without a name,
// members of a package (and an object type's methods) carry the member name and an overload
// number only when overloaded.
#include "engine/server/UnitArguments.h"

#include "engine/plsql/CompiledUnit.h"

namespace engine::plsql {

namespace {

// INTEGER is a NUMBER to the dictionary; only PLS_INTEGER and BINARY_INTEGER show as such.
std::string dataType(const PlType& type, const TypeRef& written) {
    if (type.base == BaseType::Integer && written.name.size() == 1 && written.name[0] != "PLS_INTEGER" &&
        written.name[0] != "BINARY_INTEGER")
        return "NUMBER";
    // A type of the schema goes by its name, which SQL's TABLE() looks up.
    if (type.collection && !type.collection->schemaType.empty()) return type.collection->schemaType;
    if (type.record && !type.record->objectType.empty()) return type.record->objectType;
    return type.name();
}

void addArguments(std::vector<catalog::ArgumentRow>& rows, const Subprogram& sub, const std::string& member) {
    auto row = [&](std::int64_t position, std::int64_t sequence, const std::string& name, const std::string& type,
                   int mode, const std::string& defaultText) {
        rows.push_back({member, sub.overload, position, sequence, name, type, mode, defaultText});
    };
    std::int64_t sequence = 0;
    if (sub.isFunction) row(0, ++sequence, "", dataType(sub.returnType, sub.returnRef), 1, "");
    if (sub.params.empty() && !sub.isFunction) row(1, 0, "", "", 0, "");
    std::int64_t position = 0;
    for (const auto& p : sub.params) {
        int mode = p.mode == ParamMode::Out ? 1 : p.mode == ParamMode::InOut ? 2 : 0;
        row(++position, ++sequence, p.name, dataType(p.type, p.typeRef), mode, p.defaultText);
    }
}

} // namespace

std::vector<catalog::ArgumentRow> argumentRows(const CompiledUnit& unit) {
    std::vector<catalog::ArgumentRow> rows;
    const Unit& u = unit.unit;
    if ((u.kind == UnitKind::Procedure || u.kind == UnitKind::Function) && u.sub) {
        addArguments(rows, *u.sub, "");
        return rows;
    }
    // an object type's methods are listed as a package's members are, SELF among their parameters
    if (u.kind != UnitKind::Package && u.kind != UnitKind::Type) return rows;
    for (const auto& d : u.packageDecls)
        if (d.kind == Decl::Kind::Subprogram && d.sub) addArguments(rows, *d.sub, d.sub->name);
    return rows;
}

} // namespace engine::plsql
