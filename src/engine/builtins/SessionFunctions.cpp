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

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// SYS_CONTEXT(namespace, attribute): USERENV's parameters, or what DBMS_SESSION.SET_CONTEXT
// put in an application context; both names are read in any case.
Value sysContext(SqlFunctionCall& call) {
    if (call.isNull(0) || call.isNull(1)) return Value::null();
    const std::string space = upper(call.text(0)), attribute = upper(call.text(1));
    const std::string answer = space == "USERENV" ? call.host().userenv(attribute)
                                                  : call.host().applicationContext(space, attribute);
    return answer.empty() ? Value::null() : Value::text(answer);
}

const SqlFunctionSpec kSpecs[] = {
    {"ORA_SYSDATE", 0, 0, false, sysdate},
    {"ORA_USER", 0, 0, false, user},
    {"ORA_UID", 0, 0, false, uid},
    {"ORA_USERENV", 1, 1, false, userenv},
    {"ORA_SYS_CONTEXT", 2, 2, false, sysContext},
};

} // namespace

std::span<const SqlFunctionSpec> sessionFunctionSpecs() {
    return kSpecs;
}

} // namespace engine::builtins
