// REGEXP_LIKE, REGEXP_SUBSTR, REGEXP_INSTR, REGEXP_REPLACE and REGEXP_COUNT over std::regex:
// Oracle's POSIX patterns with its Perl classes (\d \w \s) read as ECMAScript patterns.
#include "engine/OraError.h"
#include "engine/builtins/SqlFunctionFamilies.h"

#include <regex>

namespace engine::builtins {

namespace {

// Match parameters: i ignores case, c respects it (the last one wins); n, m and x are taken
// as the default behaviour.
std::regex compiled(const std::string& pattern, const std::string& match) {
    auto flags = std::regex::ECMAScript;
    for (char c : match) {
        if (c == 'i') flags |= std::regex::icase;
        else if (c == 'c') flags &= ~std::regex::icase;
        else if (c != 'n' && c != 'm' && c != 'x') throw oraError(1760, "illegal argument for function");
    }
    try {
        return std::regex(pattern, flags);
    } catch (const std::regex_error&) {
        throw oraError(12733, "regular expression is too long or invalid");
    }
}

std::string argumentOr(SqlFunctionCall& call, int index, const std::string& fallback) {
    return call.has(index) && !call.isNull(index) ? call.text(index) : fallback;
}

std::int64_t positiveOr(SqlFunctionCall& call, int index, std::int64_t fallback, std::int64_t least = 1) {
    if (!call.has(index) || call.isNull(index)) return fallback;
    std::int64_t n = call.integer(index);
    if (n < least) throw oraError(1428, std::to_string(n));
    return n;
}

// The occurrence-th match at or after `position` (1-based), or none.
bool findMatch(const std::string& text, const std::regex& re, std::int64_t position, std::int64_t occurrence,
               std::smatch& found) {
    if (position > static_cast<std::int64_t>(text.size())) return false;
    auto begin = text.begin() + (position - 1);
    std::int64_t seen = 0;
    for (auto it = std::sregex_iterator(begin, text.end(), re); it != std::sregex_iterator(); ++it) {
        if (++seen == occurrence) {
            found = *it;
            return true;
        }
    }
    return false;
}

Value regexpLike(SqlFunctionCall& call) {
    if (call.isNull(0) || call.isNull(1)) return Value::null();
    std::string text = call.text(0);
    return Value::integer(std::regex_search(text, compiled(call.text(1), argumentOr(call, 2, ""))) ? 1 : 0);
}

Value regexpSubstr(SqlFunctionCall& call) {
    if (call.isNull(0) || call.isNull(1)) return Value::null();
    std::string text = call.text(0);
    auto re = compiled(call.text(1), argumentOr(call, 4, ""));
    std::smatch m;
    if (!findMatch(text, re, positiveOr(call, 2, 1), positiveOr(call, 3, 1), m)) return Value::null();
    std::int64_t group = positiveOr(call, 5, 0, 0);
    if (group >= static_cast<std::int64_t>(m.size())) return Value::null();
    return Value::text(m[group].str());
}

Value regexpInstr(SqlFunctionCall& call) {
    if (call.isNull(0) || call.isNull(1)) return Value::null();
    std::string text = call.text(0);
    auto re = compiled(call.text(1), argumentOr(call, 5, ""));
    std::int64_t position = positiveOr(call, 2, 1);
    std::smatch m;
    if (!findMatch(text, re, position, positiveOr(call, 3, 1), m)) return Value::integer(0);
    std::int64_t after = positiveOr(call, 4, 0, 0);
    std::int64_t group = positiveOr(call, 6, 0, 0);
    if (group >= static_cast<std::int64_t>(m.size())) return Value::integer(0);
    std::int64_t start = position - 1 + m.position(group);
    return Value::integer(after ? start + m.length(group) + 1 : start + 1);
}

Value regexpReplace(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    if (call.isNull(1)) return Value::text(call.text(0));
    std::string text = call.text(0);
    auto re = compiled(call.text(1), argumentOr(call, 5, ""));
    // Oracle writes back references as \1; ECMAScript as $1
    std::string replacement;
    for (const char c : argumentOr(call, 2, "")) {
        if (!replacement.empty() && replacement.back() == '\\' && c >= '0' && c <= '9') replacement.back() = '$';
        replacement += c;
    }
    std::int64_t position = positiveOr(call, 3, 1);
    std::int64_t occurrence = positiveOr(call, 4, 0, 0);
    if (position > static_cast<std::int64_t>(text.size())) return Value::text(text);
    std::string head = text.substr(0, position - 1), tail = text.substr(position - 1);
    if (occurrence == 0) return Value::text(head + std::regex_replace(tail, re, replacement));
    std::int64_t seen = 0;
    std::string out;
    auto last = tail.cbegin();
    for (auto it = std::sregex_iterator(tail.begin(), tail.end(), re); it != std::sregex_iterator(); ++it) {
        if (++seen != occurrence) continue;
        out.append(last, tail.cbegin() + it->position());
        out += it->format(replacement);
        last = tail.cbegin() + it->position() + it->length();
        break;
    }
    out.append(last, tail.cend());
    return Value::text(head + out);
}

Value regexpCount(SqlFunctionCall& call) {
    if (call.isNull(0) || call.isNull(1)) return Value::null();
    std::string text = call.text(0);
    auto re = compiled(call.text(1), argumentOr(call, 3, ""));
    std::int64_t position = positiveOr(call, 2, 1);
    if (position > static_cast<std::int64_t>(text.size())) return Value::integer(0);
    auto begin = text.begin() + (position - 1);
    return Value::integer(std::distance(std::sregex_iterator(begin, text.end(), re), std::sregex_iterator()));
}

const SqlFunctionSpec kSpecs[] = {
    {"ORA_REGEXP_LIKE", 2, 3, true, regexpLike},
    {"ORA_REGEXP_SUBSTR", 2, 6, true, regexpSubstr},
    {"ORA_REGEXP_INSTR", 2, 7, true, regexpInstr},
    {"ORA_REGEXP_REPLACE", 2, 6, true, regexpReplace},
    {"ORA_REGEXP_COUNT", 2, 4, true, regexpCount},
};

} // namespace

std::span<const SqlFunctionSpec> regexpFunctionSpecs() {
    return kSpecs;
}

} // namespace engine::builtins
