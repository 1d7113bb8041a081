// The collection types Oracle supplies in SYS for every user (SYS.ODCIVARCHAR2LIST ...), with
// their public synonyms and the grant that lets any code use them.
#include "engine/seed/Seed.h"
#include "engine/seed/SeedScripts.h"

#include "engine/Cursor.h"
#include "engine/OraError.h"
#include "engine/Session.h"

namespace engine::seed {

namespace {

struct SuppliedType {
    const char* name;
    const char* definition;
};

constexpr SuppliedType kTypes[] = {
    {"ODCIVARCHAR2LIST", "VARRAY(32767) OF VARCHAR2(4000)"},
    {"ODCINUMBERLIST", "VARRAY(32767) OF NUMBER"},
    {"ODCIDATELIST", "VARRAY(32767) OF DATE"},
    {"ODCIRAWLIST", "VARRAY(32767) OF RAW(2000)"},
};

std::vector<std::string> statementsOf(const SuppliedType& type) {
    const std::string name = type.name;
    return {"CREATE TYPE SYS." + name + " AS " + type.definition, "CREATE PUBLIC SYNONYM " + name + " FOR SYS." + name,
            "GRANT EXECUTE ON SYS." + name + " TO PUBLIC"};
}

bool sysHasType(Session& sys, const std::string& name) {
    BindSet binds;
    binds.declare("NAME", OraType::Varchar2).value = Value::text(name);
    auto result = sys.execute("SELECT COUNT(*) FROM DBA_TYPES WHERE OWNER = 'SYS' AND TYPE_NAME = :name", binds);
    std::vector<Value> row;
    return result.cursor && result.cursor->fetch(row) && row.at(0).asInteger() > 0;
}

} // namespace

std::vector<std::string> suppliedTypeStatements() {
    std::vector<std::string> statements;
    for (const auto& type : kTypes)
        for (auto& statement : statementsOf(type)) statements.push_back(std::move(statement));
    return statements;
}

void seedMissingSuppliedTypes(Session& sys) {
    bool added = false;
    for (const auto& type : kTypes) {
        if (sysHasType(sys, type.name)) continue;
        for (const auto& statement : statementsOf(type)) {
            BindSet binds;
            try {
                sys.execute(statement, binds);
            } catch (const OraError& e) {
                // A public synonym of that name that a user made before keeps pointing where it did.
                if (e.code() != 955) throw;
            }
        }
        added = true;
    }
    if (added) sys.commit();
}

} // namespace engine::seed
