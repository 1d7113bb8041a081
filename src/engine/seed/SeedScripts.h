// The Oracle statements that build the seeded schemas, one list per schema. Each entry is one
// statement without a trailing semicolon, run through the engine like a client's statement.
#pragma once

#include <string>
#include <vector>

namespace engine::seed {

std::vector<std::string> suppliedTypeStatements();         // SYS's types for every user, run by SYS
std::vector<std::string> toolSchemaStatements();          // ORVI_UTIL, run by SYS
std::vector<std::string> applicationSchemaStatements();   // PLOM and DIRERU, run by SYS
std::vector<std::string> auditSchemaStatements();         // ORVI_AUDIT and PLOM's audit tables, run by SYS
std::vector<std::string> kockaSchemaStatements();          // KOCKA, the cube's history behind the link TARVEL, run by SYS
std::vector<std::string> installationSchemaStatements();  // the second hosted installation, run by SYS

} // namespace engine::seed
