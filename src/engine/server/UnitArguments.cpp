// ALL_ARGUMENTS rows of a compiled unit, with Oracle's conventions: a function's result is
// position 0 without a name, a procedure without parameters has one row without a name,
// members of a package carry the member name and an overload number only when overloaded.
#include "engine/server/UnitCatalog.h"

#include "engine/plsql/CompiledUnit.h"
#include "engine/sqlite/SqliteStatement.h"

namespace engine::plsql {

namespace {

// INTEGER is a NUMBER to the dictionary; only PLS_INTEGER and BINARY_INTEGER show as such.
std::string dataType(const PlType& type, const TypeRef& written) {
    if (type.base == BaseType::Integer && written.name.size() == 1 && written.name[0] != "PLS_INTEGER" &&
        written.name[0] != "BINARY_INTEGER")
        return "NUMBER";
    return type.name();
}

class ArgumentWriter {
public:
    ArgumentWriter(sqlite3* db, std::int64_t id)
        : insert_(db, "INSERT INTO \"SYS.ARGUMENT$\" (\"OBJ#\", \"PROCEDURE$\", \"OVERLOAD#\", \"POSITION#\", "
                      "\"SEQUENCE#\", \"ARGUMENT\", \"TYPE_NAME\", \"IN_OUT\", \"DEFAULT$\") "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
          id_(id) {}

    void write(const Subprogram& sub, const std::string& member) {
        std::int64_t sequence = 0;
        if (sub.isFunction) row(member, sub.overload, 0, ++sequence, "", dataType(sub.returnType, sub.returnRef), 1, "");
        if (sub.params.empty() && !sub.isFunction) row(member, sub.overload, 1, 0, "", "", 0, "");
        std::int64_t position = 0;
        for (const auto& p : sub.params) {
            int mode = p.mode == ParamMode::Out ? 1 : p.mode == ParamMode::InOut ? 2 : 0;
            row(member, sub.overload, ++position, ++sequence, p.name, dataType(p.type, p.typeRef), mode, p.defaultText);
        }
    }

private:
    void row(const std::string& member, int overload, std::int64_t position, std::int64_t sequence,
             const std::string& name, const std::string& type, int mode, const std::string& defaultText) {
        insert_.reset();
        insert_.bind(1, id_).bind(2, member).bind(3, static_cast<std::int64_t>(overload)).bind(4, position)
            .bind(5, sequence).bind(6, name).bind(7, type).bind(8, static_cast<std::int64_t>(mode))
            .bind(9, defaultText)
            .run();
    }

    sqlite::SqliteStatement insert_;
    std::int64_t id_;
};

} // namespace

void UnitCatalog::storeArguments(std::int64_t id, const CompiledUnit& unit) {
    ArgumentWriter writer(db_, id);
    const Unit& u = unit.unit;
    if ((u.kind == UnitKind::Procedure || u.kind == UnitKind::Function) && u.sub) {
        writer.write(*u.sub, "");
        return;
    }
    if (u.kind != UnitKind::Package) return;
    for (const auto& d : u.packageDecls)
        if (d.kind == Decl::Kind::Subprogram && d.sub) writer.write(*d.sub, d.sub->name);
}

} // namespace engine::plsql
