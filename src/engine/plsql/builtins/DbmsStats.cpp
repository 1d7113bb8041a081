// DBMS_STATS.GATHER_TABLE_STATS and GATHER_SCHEMA_STATS run ANALYZE ... COMPUTE STATISTICS
// on the tables; the options of sampling, degree and histograms change nothing here.
#include "engine/plsql/builtins/DbmsStats.h"

#include "engine/Binds.h"
#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"

#include <algorithm>
#include <cctype>

namespace engine::plsql {

namespace {

// Casts to unsigned char before toupper, so bytes above 127 stay valid arguments.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// These parameters are accepted so calls with them bind, but call never reads them. BLOCK_SAMPLE
// and FORCE default to 0 (false). A fresh vector is built for each list.
std::vector<BuiltinParam> options() {
    return {inParam("ESTIMATE_PERCENT", OraType::Number, Value()), inParam("BLOCK_SAMPLE", OraType::Boolean, Value::integer(0)),
            inParam("METHOD_OPT", OraType::Varchar2, Value()), inParam("DEGREE", OraType::Number, Value()),
            inParam("GRANULARITY", OraType::Varchar2, Value()), inParam("CASCADE", OraType::Boolean, Value()),
            inParam("STATTAB", OraType::Varchar2, Value()), inParam("STATID", OraType::Varchar2, Value()),
            inParam("STATOWN", OraType::Varchar2, Value()), inParam("NO_INVALIDATE", OraType::Boolean, Value()),
            inParam("FORCE", OraType::Boolean, Value::integer(0))};
}

// Quotes owner and table, so the already upper-cased names are used exactly. No binds are passed.
void analyze(const std::string& owner, const std::string& table, BuiltinContext& context) {
    BindSet none;
    context.executeText("ANALYZE TABLE \"" + owner + "\".\"" + table + "\" COMPUTE STATISTICS", none);
}

} // namespace

// Parameter order is positional: call reads OWNNAME at index 0 and TABNAME at index 1.
DbmsStats::DbmsStats() {
    std::vector<BuiltinParam> table = {inParam("OWNNAME", OraType::Varchar2), inParam("TABNAME", OraType::Varchar2),
                                       inParam("PARTNAME", OraType::Varchar2, Value())};
    for (auto& p : options()) table.push_back(p);
    std::vector<BuiltinParam> schema = {inParam("OWNNAME", OraType::Varchar2)};
    for (auto& p : options()) schema.push_back(p);
    schema.push_back(inParam("OPTIONS", OraType::Varchar2, Value()));
    members_ = {
        {"GATHER_TABLE_STATS", table, std::nullopt},
        {"GATHER_SCHEMA_STATS", schema, std::nullopt},
        {"GATHER_INDEX_STATS", {inParam("OWNNAME", OraType::Varchar2), inParam("INDNAME", OraType::Varchar2),
                                inParam("PARTNAME", OraType::Varchar2, Value()), inParam("ESTIMATE_PERCENT", OraType::Number, Value())},
         std::nullopt},
        {"DELETE_TABLE_STATS", {inParam("OWNNAME", OraType::Varchar2), inParam("TABNAME", OraType::Varchar2)}, std::nullopt},
    };
}

Value DbmsStats::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    // The owner is upper-cased before quoting, so 'scott' reaches ANALYZE as "SCOTT".
    const std::string owner = upper(textArgument(args.at(0)));
    if (member.name == "GATHER_TABLE_STATS") {
        analyze(owner, upper(textArgument(args.at(1))), context);
    } else if (member.name == "GATHER_SCHEMA_STATS") {
        BindSet binds;
        binds.declare("OWNER", OraType::Varchar2).value = Value::text(owner);
        // Tables come in name order from ALL_TABLES for that owner.
        ExecResult tables = context.executeText("SELECT table_name FROM all_tables WHERE owner = :owner ORDER BY table_name", binds);
        std::vector<std::string> names;
        std::vector<Value> row;
        while (tables.cursor->fetch(row)) names.push_back(row[0].asText());
        for (const auto& name : names) analyze(owner, name, context);
    } else if (member.name == "GATHER_INDEX_STATS" || member.name == "DELETE_TABLE_STATS") {
        // index statistics and their removal have nothing to record here
    } else {
        // Reached only for a member name that call does not handle.
        throw unimplemented("DBMS_STATS." + member.name);
    }
    // Every member is a procedure, so NULL is returned.
    return Value::null();
}

} // namespace engine::plsql
