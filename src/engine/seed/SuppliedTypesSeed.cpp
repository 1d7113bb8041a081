// The collection types Oracle supplies in SYS for every user (SYS.ODCIVARCHAR2LIST ...), with
// their public synonyms and the grant that lets any code use them.
#include "engine/seed/SeedScripts.h"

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

} // namespace

std::vector<std::string> suppliedTypeStatements() {
    std::vector<std::string> statements;
    for (const auto& type : kTypes) {
        const std::string name = type.name;
        statements.push_back("CREATE TYPE SYS." + name + " AS " + type.definition);
        statements.push_back("CREATE PUBLIC SYNONYM " + name + " FOR SYS." + name);
        statements.push_back("GRANT EXECUTE ON SYS." + name + " TO PUBLIC");
    }
    return statements;
}

} // namespace engine::seed
