// DBMS_LOB: the reading functions GETLENGTH, SUBSTR and INSTR on BLOB and CLOB values, and the
// changing subprograms of LobWriting.h and the conversions of LobConversion.h.
#include "engine/plsql/builtins/DbmsLob.h"

#include "engine/OraError.h"
#include "engine/builtins/LobFunctions.h"
#include "engine/plsql/builtins/BuiltinArguments.h"
#include "engine/plsql/builtins/LobConversion.h"
#include "engine/plsql/builtins/LobFiles.h"
#include "engine/plsql/builtins/LobWriting.h"

namespace engine::plsql {

DbmsLob::DbmsLob() {
    // The locator is passed as the caller holds it: a BLOB's bytes, a CLOB's text; the
    // functions tell the two apart by the value.
    members_ = {
        {"GETLENGTH", {inParam("LOB_LOC", OraType::Blob)}, OraType::Number},
        {"SUBSTR",
         {inParam("LOB_LOC", OraType::Blob), inParam("AMOUNT", OraType::Number, Value::integer(32767)),
          inParam("OFFSET", OraType::Number, Value::integer(1))},
         OraType::Varchar2},
        {"INSTR",
         {inParam("LOB_LOC", OraType::Blob), inParam("PATTERN", OraType::Blob),
          inParam("OFFSET", OraType::Number, Value::integer(1)), inParam("NTH", OraType::Number, Value::integer(1))},
         OraType::Number},
    };
    for (auto& m : lobWritingMembers()) members_.push_back(std::move(m));
    for (auto& m : lobConversionMembers()) members_.push_back(std::move(m));
    for (auto& m : lobFileMembers()) members_.push_back(std::move(m));
}

std::optional<Value> DbmsLob::constant(const std::string& name) const { return lobConstant(name); }

Value DbmsLob::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    if (auto result = callLobFile(member, args, context)) return *result;
    if (member.name == "GETLENGTH") return builtins::lobLength(args.at(0));
    if (member.name == "SUBSTR") return builtins::lobSubstr(args.at(0), integerArgument(args.at(1)), integerArgument(args.at(2)));
    if (member.name == "INSTR")
        return builtins::lobInstr(args.at(0), args.at(1), integerArgument(args.at(2)), integerArgument(args.at(3)));
    if (auto result = callLobWriting(member, args)) return *result;
    if (auto result = callLobConversion(member, args)) return *result;
    throw unimplemented("DBMS_LOB." + member.name);
}

} // namespace engine::plsql
