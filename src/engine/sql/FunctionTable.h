// The Oracle built-in functions the compiler knows: their SQLite names, argument counts and result types.
#pragma once

#include "engine/Value.h"

#include <string>

namespace engine::sql {

enum class ResultRule {
    Number,
    Date,
    Text,          // a character value as long as the first argument
    FirstArgument, // the type of the first argument (GREATEST, LEAST, MIN, MAX)
    Raw,           // a RAW value (HEXTORAW)
    PieceOfLob,    // RAW from a BLOB or RAW, else VARCHAR2 (DBMS_LOB.SUBSTR)
};

enum class ArgumentRule {
    AsIs,
    DatesFirst,    // the first argument (or all for MONTHS_BETWEEN) is a DATE: text converts
    AllDates,
};

struct FunctionSpec {
    const char* oracleName;
    const char* sqliteName;
    int minArgs;
    int maxArgs;          // -1: any number
    ResultRule result;
    ArgumentRule arguments = ArgumentRule::AsIs;
    bool aggregate = false;
};

// Nullptr when the name is no plain built-in (TO_CHAR, TRUNC, NVL ... are bound by hand). The
// functions of DBMS_LOB are named with their package ("DBMS_LOB.GETLENGTH").
const FunctionSpec* findBuiltinFunction(const std::string& upperName);

} // namespace engine::sql
