// The SQL functions of each family, as tables the registration walks.
#pragma once

#include "engine/builtins/SqlFunctionCall.h"

#include <span>

namespace engine::builtins {

std::span<const SqlFunctionSpec> textFunctionSpecs();        // SUBSTR, INSTR, LPAD, ... and ||
std::span<const SqlFunctionSpec> numberFunctionSpecs();      // ROUND, TRUNC, MOD, exact division, ...
std::span<const SqlFunctionSpec> comparisonFunctionSpecs();  // GREATEST, LEAST
std::span<const SqlFunctionSpec> dateFunctionSpecs();        // TRUNC, ROUND, ADD_MONTHS, ... on dates
std::span<const SqlFunctionSpec> conversionFunctionSpecs();  // TO_CHAR, TO_DATE, TO_NUMBER
std::span<const SqlFunctionSpec> sessionFunctionSpecs();     // SYSDATE, USER, UID, USERENV
std::span<const SqlFunctionSpec> regexpFunctionSpecs();
std::span<const SqlFunctionSpec> jsonFunctionSpecs();        // JSON_OBJECT, NLSSORT
std::span<const SqlFunctionSpec> dumpFunctionSpecs();          // DUMP, VSIZE
std::span<const SqlFunctionSpec> intervalNumberFunctionSpecs(); // NUMTODSINTERVAL, NUMTOYMINTERVAL
std::span<const SqlFunctionSpec> lobFunctionSpecs();         // LENGTHB, HEXTORAW, RAWTOHEX, DBMS_LOB's functions      // REGEXP_LIKE, _SUBSTR, _INSTR, _REPLACE, _COUNT

} // namespace engine::builtins
