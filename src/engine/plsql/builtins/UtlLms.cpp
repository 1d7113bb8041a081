/*
 * Fills a FORMAT_MESSAGE text from left to right: each %s or %d takes the next argument, %% gives
 * one percent sign, and any other percent sign is copied as written. The member is declared with
 * twenty optional arguments after the format, so a call may pass any number of them up to that
 * count.
 */
#include "engine/plsql/builtins/UtlLms.h"

#include "engine/plsql/builtins/BuiltinArguments.h"

#include <cmath>

namespace engine::plsql {

namespace {

// FORMAT_MESSAGE takes any number of arguments; this many cover what a message holds.
constexpr int kMessageArguments = 20;

} // namespace

UtlLms::UtlLms() {
    BuiltinMember format{"FORMAT_MESSAGE", {inParam("FORMAT", OraType::Varchar2)}, OraType::Varchar2};
    for (int i = 1; i <= kMessageArguments; ++i)
        format.params.push_back(inParam("ARGS" + std::to_string(i), OraType::Varchar2, Value::null()));
    members_.push_back(std::move(format));
}

Value UtlLms::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    (void)member, (void)context;
    const std::string format = textArgument(args.at(0));
    std::string message;
    std::size_t next = 1;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // At the end of the text kind is NUL, so a trailing % is copied as it is.
        const char kind = i + 1 < format.size() ? format[i + 1] : '\0';
        if (c != '%' || (kind != 's' && kind != 'd' && kind != '%')) {
            message += c;
            continue;
        }
        ++i;
        if (kind == '%') {
            message += '%';
            continue;
        }
        // An argument runs out as an empty one; %d writes a number's whole part.
        const Value argument = next < args.size() ? args[next++] : Value::null();
        if (kind == 's') {
            message += textArgument(argument);
        } else if (auto number = numberArgument(argument)) {
            message += std::to_string(static_cast<long long>(std::trunc(*number)));
        }
    }
    // An empty result, such as from an empty format, is returned as NULL.
    return message.empty() ? Value::null() : Value::text(message);
}

} // namespace engine::plsql
