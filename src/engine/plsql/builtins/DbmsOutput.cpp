// DBMS_OUTPUT over the session's OutputBuffer, with Oracle's ORU-10027/10028 limits.
#include "engine/plsql/builtins/DbmsOutput.h"

#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"
#include "engine/plsql/builtins/OutputBuffer.h"

namespace engine::plsql {

namespace {

// The cap on a single line. It covers the text a PUT left pending plus the new text, and it is
// checked before the buffer's own total limit.
constexpr std::size_t maxLineLength = 32767;

// Oracle reports its utility errors (ORU-) through RAISE_APPLICATION_ERROR's number.
OraError bufferOverflow(std::size_t limit) {
    return oraError(20000, "ORU-10027: buffer overflow, limit of " + std::to_string(limit) + " bytes");
}

OraError lineOverflow() {
    return oraError(20000, "ORU-10028: line length overflow, limit of " + std::to_string(maxLineLength) +
                               " bytes per line");
}

// Does nothing while the buffer is disabled, so PUT and PUT_LINE text is dropped rather than kept.
// The line check comes first: with 32760 bytes pending from PUT, a 10-byte PUT_LINE gives 32770 >
// 32767 and raises ORU-10028. Only text that passes is offered to the buffer, whose false return
// means its total limit was hit.
void put(OutputBuffer& buffer, const std::string& text, bool endLine) {
    if (!buffer.enabled()) return;
    if (buffer.pendingLength() + text.size() > maxLineLength) throw lineOverflow();
    bool fits = endLine ? buffer.putLine(text) : buffer.put(text);
    if (!fits) throw bufferOverflow(buffer.limit());
}

} // namespace

DbmsOutput::DbmsOutput() {
    members_ = {
        {"ENABLE", {inParam("BUFFER_SIZE", OraType::Number, Value::integer(20000))}, std::nullopt},
        {"DISABLE", {}, std::nullopt},
        {"PUT", {inParam("A", OraType::Varchar2)}, std::nullopt},
        {"PUT_LINE", {inParam("A", OraType::Varchar2)}, std::nullopt},
        {"NEW_LINE", {}, std::nullopt},
        {"GET_LINE", {outParam("LINE", OraType::Varchar2), outParam("STATUS", OraType::Number)}, std::nullopt},
    };
}

Value DbmsOutput::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    auto& buffer = context.output();
    const std::string& m = member.name;
    if (m == "ENABLE") {
        auto size = integerArgument(args.at(0));
        // Sizes above 1000000 are clamped, so 2000000 becomes 1000000; a NULL size passes 0 to the
        // buffer.
        buffer.enable(size ? static_cast<int>(std::min<std::int64_t>(*size, 1000000)) : 0);
    } else if (m == "DISABLE") {
        buffer.disable();
    } else if (m == "PUT") {
        put(buffer, textArgument(args.at(0)), false);
    } else if (m == "PUT_LINE") {
        put(buffer, textArgument(args.at(0)), true);
    } else if (m == "NEW_LINE") {
        // An empty text with end of line closes whatever a PUT left pending.
        if (buffer.enabled()) put(buffer, {}, true);
    } else if (m == "GET_LINE") {
        std::string line;
        // GET_LINE fills both OUT arguments. It gives the line with status 0, or a NULL line with
        // status 1 once the buffer has no line to give.
        if (buffer.getLine(line)) {
            args.at(0) = Value::text(line);
            args.at(1) = Value::integer(0);
        } else {
            args.at(0) = Value::null();
            args.at(1) = Value::integer(1);
        }
    } else {
        throw unimplemented("DBMS_OUTPUT." + m);
    }
    return Value::null();
}

} // namespace engine::plsql
