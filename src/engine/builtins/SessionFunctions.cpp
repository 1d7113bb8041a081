// SYSDATE, USER, UID and USERENV: answers the host gives for the session running the statement.
#include "engine/builtins/NumberText.h"
#include "engine/builtins/SqlFunctionFamilies.h"

#include <algorithm>
#include <cctype>

namespace engine::builtins {

namespace {

Value sysdate(SqlFunctionCall& call) {
    return Value::date(call.host().now());
}

Value user(SqlFunctionCall& call) {
    return Value::text(call.host().user());
}

Value uid(SqlFunctionCall& call) {
    return Value::integer(call.host().uid());
}

// The parameters whose values Oracle returns as NUMBER rather than VARCHAR2.
bool isNumericParameter(const std::string& parameter) {
    return parameter == "SESSIONID" || parameter == "ENTRYID" || parameter == "INSTANCE" ||
           parameter == "SCHEMAID" || parameter == "UID";
}

Value userenv(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    std::string parameter = call.text(0);
    std::transform(parameter.begin(), parameter.end(), parameter.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    const std::string answer = call.host().userenv(parameter);
    if (isNumericParameter(parameter))
        if (auto number = textToNumber(answer)) return *number;
    return Value::text(answer);
}

const SqlFunctionSpec kSpecs[] = {
    {"ORA_SYSDATE", 0, 0, false, sysdate},
    {"ORA_USER", 0, 0, false, user},
    {"ORA_UID", 0, 0, false, uid},
    {"ORA_USERENV", 1, 1, false, userenv},
};

} // namespace

std::span<const SqlFunctionSpec> sessionFunctionSpecs() {
    return kSpecs;
}

} // namespace engine::builtins
