// The table of built-in functions that map one to one onto registered SQLite functions.
#include "engine/sql/FunctionTable.h"

#include <array>

namespace engine::sql {

namespace {

constexpr std::array kFunctions = {
    FunctionSpec{"SUBSTR", "ORA_SUBSTR", 2, 3, ResultRule::Text},
    FunctionSpec{"INSTR", "ORA_INSTR", 2, 4, ResultRule::Number},
    FunctionSpec{"LENGTH", "ORA_LENGTH", 1, 1, ResultRule::Number},
    FunctionSpec{"LENGTHB", "ORA_LENGTHB", 1, 1, ResultRule::Number},
    FunctionSpec{"HEXTORAW", "ORA_HEXTORAW", 1, 1, ResultRule::Raw},
    FunctionSpec{"RAWTOHEX", "ORA_RAWTOHEX", 1, 1, ResultRule::Text},
    FunctionSpec{"NLSSORT", "ORA_NLSSORT", 1, 2, ResultRule::Raw},
    FunctionSpec{"JSON_OBJECT", "ORA_JSON_OBJECT", 1, -1, ResultRule::Text},
    FunctionSpec{"DBMS_LOB.GETLENGTH", "ORA_LOB_GETLENGTH", 1, 1, ResultRule::Number},
    FunctionSpec{"NUMTODSINTERVAL", "ORA_NUMTODSINTERVAL", 2, 2, ResultRule::Number},
    FunctionSpec{"EMPTY_CLOB", "ORA_EMPTY_LOB", 0, 0, ResultRule::Text},
    FunctionSpec{"TO_TIMESTAMP_TZ", "ORA_TO_TIMESTAMP_TZ", 1, 3, ResultRule::Date},
    FunctionSpec{"EMPTY_BLOB", "ORA_EMPTY_LOB", 0, 0, ResultRule::Raw},
    FunctionSpec{"BFILENAME", "ORA_BFILENAME", 2, 2, ResultRule::Raw},
    FunctionSpec{"NUMTOYMINTERVAL", "ORA_NUMTOYMINTERVAL", 2, 2, ResultRule::Number},
    FunctionSpec{"TO_DSINTERVAL", "ORA_TO_DSINTERVAL", 1, 2, ResultRule::Number},
    FunctionSpec{"TO_YMINTERVAL", "ORA_TO_YMINTERVAL", 1, 1, ResultRule::Number},
    FunctionSpec{"DBMS_LOB.SUBSTR", "ORA_LOB_SUBSTR", 1, 3, ResultRule::PieceOfLob},
    FunctionSpec{"DBMS_LOB.INSTR", "ORA_LOB_INSTR", 2, 4, ResultRule::Number},
    FunctionSpec{"UPPER", "ORA_UPPER", 1, 1, ResultRule::Text},
    FunctionSpec{"LOWER", "ORA_LOWER", 1, 1, ResultRule::Text},
    FunctionSpec{"INITCAP", "ORA_INITCAP", 1, 1, ResultRule::Text},
    FunctionSpec{"LPAD", "ORA_LPAD", 2, 3, ResultRule::Text},
    FunctionSpec{"RPAD", "ORA_RPAD", 2, 3, ResultRule::Text},
    FunctionSpec{"LTRIM", "ORA_LTRIM", 1, 2, ResultRule::Text},
    FunctionSpec{"RTRIM", "ORA_RTRIM", 1, 2, ResultRule::Text},
    FunctionSpec{"TRIM", "ORA_TRIM", 1, 1, ResultRule::Text},
    FunctionSpec{"TRIM_FULL", "ORA_TRIM_FULL", 3, 3, ResultRule::Text},
    FunctionSpec{"REPLACE", "ORA_REPLACE", 2, 3, ResultRule::Text},
    FunctionSpec{"TRANSLATE", "ORA_TRANSLATE", 3, 3, ResultRule::Text},
    FunctionSpec{"CHR", "ORA_CHR", 1, 1, ResultRule::Text},
    FunctionSpec{"ASCII", "ORA_ASCII", 1, 1, ResultRule::Number},
    FunctionSpec{"MOD", "ORA_MOD", 2, 2, ResultRule::Number},
    FunctionSpec{"ABS", "ORA_ABS", 1, 1, ResultRule::Number},
    FunctionSpec{"SIGN", "ORA_SIGN", 1, 1, ResultRule::Number},
    FunctionSpec{"FLOOR", "ORA_FLOOR", 1, 1, ResultRule::Number},
    FunctionSpec{"CEIL", "ORA_CEIL", 1, 1, ResultRule::Number},
    FunctionSpec{"POWER", "ORA_POWER", 2, 2, ResultRule::Number},
    FunctionSpec{"SQRT", "ORA_SQRT", 1, 1, ResultRule::Number},
    FunctionSpec{"GREATEST", "ORA_GREATEST", 1, -1, ResultRule::FirstArgument},
    FunctionSpec{"LEAST", "ORA_LEAST", 1, -1, ResultRule::FirstArgument},
    FunctionSpec{"ADD_MONTHS", "ORA_ADD_MONTHS", 2, 2, ResultRule::Date, ArgumentRule::DatesFirst},
    FunctionSpec{"MONTHS_BETWEEN", "ORA_MONTHS_BETWEEN", 2, 2, ResultRule::Number, ArgumentRule::AllDates},
    FunctionSpec{"LAST_DAY", "ORA_LAST_DAY", 1, 1, ResultRule::Date, ArgumentRule::DatesFirst},
    FunctionSpec{"TO_DATE", "ORA_TO_DATE", 1, 3, ResultRule::Date},
    // A timestamp is kept as a DATE, to the second.
    FunctionSpec{"TO_TIMESTAMP", "ORA_TO_DATE", 1, 3, ResultRule::Date},
    FunctionSpec{"TO_NUMBER", "ORA_TO_NUMBER", 1, 3, ResultRule::Number},
    FunctionSpec{"USERENV", "ORA_USERENV", 1, 1, ResultRule::Text},
    FunctionSpec{"EXP", "ORA_EXP", 1, 1, ResultRule::Number},
    FunctionSpec{"LN", "ORA_LN", 1, 1, ResultRule::Number},
    FunctionSpec{"LOG", "ORA_LOG", 2, 2, ResultRule::Number},
    FunctionSpec{"BITAND", "ORA_BITAND", 2, 2, ResultRule::Number},
    FunctionSpec{"WIDTH_BUCKET", "ORA_WIDTH_BUCKET", 4, 4, ResultRule::Number},
    FunctionSpec{"BIN_TO_NUM", "ORA_BIN_TO_NUM", 1, -1, ResultRule::Number},
    FunctionSpec{"SOUNDEX", "ORA_SOUNDEX", 1, 1, ResultRule::Text},
    FunctionSpec{"NEXT_DAY", "ORA_NEXT_DAY", 2, 2, ResultRule::Date, ArgumentRule::DatesFirst},
    FunctionSpec{"REGEXP_SUBSTR", "ORA_REGEXP_SUBSTR", 2, 6, ResultRule::Text},
    FunctionSpec{"REGEXP_INSTR", "ORA_REGEXP_INSTR", 2, 7, ResultRule::Number},
    FunctionSpec{"REGEXP_REPLACE", "ORA_REGEXP_REPLACE", 2, 6, ResultRule::Text},
    FunctionSpec{"REGEXP_COUNT", "ORA_REGEXP_COUNT", 2, 4, ResultRule::Number},
    FunctionSpec{"STDDEV", "ORA_STDDEV", 1, 1, ResultRule::Number, ArgumentRule::AsIs, true},
    FunctionSpec{"VARIANCE", "ORA_VARIANCE", 1, 1, ResultRule::Number, ArgumentRule::AsIs, true},
    FunctionSpec{"COUNT", "count", 0, 1, ResultRule::Number, ArgumentRule::AsIs, true},
    FunctionSpec{"SUM", "sum", 1, 1, ResultRule::Number, ArgumentRule::AsIs, true},
    FunctionSpec{"AVG", "avg", 1, 1, ResultRule::Number, ArgumentRule::AsIs, true},
    FunctionSpec{"MIN", "min", 1, 1, ResultRule::FirstArgument, ArgumentRule::AsIs, true},
    FunctionSpec{"MAX", "max", 1, 1, ResultRule::FirstArgument, ArgumentRule::AsIs, true},
};

} // namespace

const FunctionSpec* findBuiltinFunction(const std::string& name) {
    for (const auto& f : kFunctions)
        if (name == f.oracleName) return &f;
    return nullptr;
}

} // namespace engine::sql
