#include "engine/plsql/builtins/WebToolkit.h"

#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"

namespace engine::plsql {

namespace {

// What the toolkit raises when no request has set up its environment.
[[noreturn]] void outsideRequest() { throw oraError(6502); }

} // namespace

Owa::Owa() {
    // CGI_VAR_NAME(i) and CGI_VAR_VAL(i) are tables of the request's variables: empty here.
    members_.push_back({"CGI_VAR_NAME", {inParam("I", OraType::Number)}, OraType::Varchar2});
    members_.push_back({"CGI_VAR_VAL", {inParam("I", OraType::Number)}, OraType::Varchar2});
}

std::optional<Value> Owa::constant(const std::string& name) const {
    if (name == "NUM_CGI_VARS") return Value::null();
    return std::nullopt;
}

Value Owa::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    (void)member, (void)args, (void)context;
    throw oraError(1403);
}

OwaUtil::OwaUtil() {
    members_.push_back({"GET_CGI_ENV", {inParam("PARAM_NAME", OraType::Varchar2)}, OraType::Varchar2});
    members_.push_back({"GET_OWA_SERVICE_PATH", {}, OraType::Varchar2});
    members_.push_back({"GET_PROCEDURE", {}, OraType::Varchar2});
}

Value OwaUtil::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    (void)member, (void)args, (void)context;
    outsideRequest();
}

Htp::Htp() {
    for (const char* procedure : {"P", "PRINT", "PRN", "PS", "PRINTS"})
        members_.push_back({procedure, {inParam("CBUF", OraType::Varchar2, Value::null())}, std::nullopt});
}

Value Htp::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    (void)member, (void)args, (void)context;
    outsideRequest();
}

} // namespace engine::plsql
