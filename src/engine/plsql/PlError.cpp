// The exceptions STANDARD declares, by name.
#include "engine/plsql/PlError.h"

#include <map>

namespace engine::plsql {

int predefinedExceptionCode(const std::string& name) {
    static const std::map<std::string, int> codes = {
        {"NO_DATA_FOUND", 1403},      {"TOO_MANY_ROWS", 1422},       {"VALUE_ERROR", 6502},
        {"ZERO_DIVIDE", 1476},        {"DUP_VAL_ON_INDEX", 1},       {"INVALID_CURSOR", 1001},
        {"CURSOR_ALREADY_OPEN", 6511}, {"INVALID_NUMBER", 1722},     {"PROGRAM_ERROR", 6501},
        {"STORAGE_ERROR", 6500},      {"TIMEOUT_ON_RESOURCE", 51},   {"LOGIN_DENIED", 1017},
        {"NOT_LOGGED_ON", 1012},      {"ROWTYPE_MISMATCH", 6504},    {"CASE_NOT_FOUND", 6592},
        {"SYS_INVALID_ROWID", 1410},  {"COLLECTION_IS_NULL", 6531},
    };
    auto it = codes.find(name);
    return it == codes.end() ? 0 : it->second;
}

} // namespace engine::plsql
