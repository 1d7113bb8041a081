// REGEXP_LIKE, REGEXP_SUBSTR, REGEXP_INSTR, REGEXP_REPLACE and REGEXP_COUNT: Oracle's POSIX
// patterns with its extensions, matched by OracleRegex. Positions count characters.
#include "engine/OraError.h"
#include "engine/builtins/OracleRegex.h"
#include "engine/builtins/SqlFunctionFamilies.h"

#include <memory>

namespace engine::builtins {

namespace {

// An absent or NULL argument gives `fallback`.
std::string argumentOr(SqlFunctionCall& call, int index, const std::string& fallback) {
    return call.has(index) && !call.isNull(index) ? call.text(index) : fallback;
}

// The pattern in argument 1 under the match parameter in argument `matchIndex`, compiled once
// per statement while both stay the same.
std::shared_ptr<const OracleRegex> compiled(SqlFunctionCall& call, int matchIndex) {
    // Only the match parameter is compared here: a different one compiles a new regex and replaces
    // the one kept for argument 1.
    const std::string match = argumentOr(call, matchIndex, "");
    auto kept = std::static_pointer_cast<const OracleRegex>(call.compiledArgument(1));
    if (kept && kept->matchParameter() == match) return kept;
    auto regex = std::make_shared<const OracleRegex>(call.text(1), match);
    call.keepCompiledArgument(1, regex);
    return regex;
}

// The check holds a pointer to the call's host, so it must not be used after that host is gone.
OracleRegex::BreakCheck breakCheck(SqlFunctionCall& call) {
    FunctionHost* host = &call.host();
    return [host] { return host->breakRequested(); };
}

// An absent or NULL argument gives `fallback`; a value below `least` fails with ORA-01428 naming
// it. Occurrence, group and return option pass 0 as `least`.
std::int64_t positiveOr(SqlFunctionCall& call, int index, std::int64_t fallback, std::int64_t least = 1) {
    if (!call.has(index) || call.isNull(index)) return fallback;
    std::int64_t n = call.integer(index);
    if (n < least) throw oraError(1428, std::to_string(n));
    return n;
}

// The occurrence-th match at or after character `position`, or none.
bool findMatch(SqlFunctionCall& call, const std::string& text, const OracleRegex& re, std::int64_t position,
               std::int64_t occurrence, OracleRegex::Match& found) {
    // A starting position past the last character finds nothing. The callback counts matches and
    // returns false at the wanted one to stop the walk.
    const std::size_t from = byteOffsetOfCharacter(text, position);
    if (from == OracleRegex::npos) return false;
    std::int64_t seen = 0;
    bool hit = false;
    re.forEach(text, from, breakCheck(call), [&](const OracleRegex::Match& m) {
        if (++seen < occurrence) return true;
        found = m;
        hit = true;
        return false;
    });
    return hit;
}

Value regexpLike(SqlFunctionCall& call) {
    if (call.isNull(0) || call.isNull(1)) return Value::null();
    std::string text = call.text(0);
    auto re = compiled(call, 2);
    OracleRegex::Match m;
    // Searches the whole text from byte 0 and returns 1 or 0.
    return Value::integer(re->find(text, 0, m, breakCheck(call)) ? 1 : 0);
}

Value regexpSubstr(SqlFunctionCall& call) {
    if (call.isNull(0) || call.isNull(1)) return Value::null();
    std::string text = call.text(0);
    auto re = compiled(call, 4);
    OracleRegex::Match m;
    if (!findMatch(call, text, *re, positiveOr(call, 2, 1), positiveOr(call, 3, 1), m)) return Value::null();
    // Group 0 is the whole match; a group beyond the pattern's count or one that took no part
    // gives NULL.
    std::int64_t group = positiveOr(call, 5, 0, 0);
    if (group > static_cast<std::int64_t>(re->groupCount()) || !m.hasGroup(group)) return Value::null();
    return Value::text(text.substr(m.begin[group], m.end[group] - m.begin[group]));
}

Value regexpInstr(SqlFunctionCall& call) {
    if (call.isNull(0) || call.isNull(1)) return Value::null();
    std::string text = call.text(0);
    auto re = compiled(call, 5);
    OracleRegex::Match m;
    if (!findMatch(call, text, *re, positiveOr(call, 2, 1), positiveOr(call, 3, 1), m)) return Value::integer(0);
    std::int64_t after = positiveOr(call, 4, 0, 0);
    std::int64_t group = positiveOr(call, 6, 0, 0);
    if (group > static_cast<std::int64_t>(re->groupCount()) || !m.hasGroup(group)) return Value::integer(0);
    // Byte offsets become 1-based character positions: in "abcd" a match of "bc" gives 2, or 4
    // with a non-zero return option.
    return Value::integer(charactersIn(text, after ? m.end[group] : m.begin[group]) + 1);
}

// Oracle's replacement text: \1 to \9 stand for the groups, \\ for a backslash.
std::string replacementFor(const std::string& replacement, const std::string& text, const OracleRegex::Match& m) {
    // \0 writes the whole match; a group that took no part writes nothing. A backslash before any
    // other character, or at the very end, is kept as written.
    std::string out;
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        if (c == '\\' && i + 1 < replacement.size()) {
            const char next = replacement[i + 1];
            if (next >= '0' && next <= '9') {
                const std::size_t group = static_cast<std::size_t>(next - '0');
                if (m.hasGroup(group)) out.append(text, m.begin[group], m.end[group] - m.begin[group]);
                ++i;
                continue;
            }
            if (next == '\\') {
                out += '\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

Value regexpReplace(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    // A NULL pattern returns the text unchanged.
    if (call.isNull(1)) return Value::text(call.text(0));
    std::string text = call.text(0);
    auto re = compiled(call, 5);
    const std::string replacement = argumentOr(call, 2, "");
    // Occurrence 0 replaces every match, any other value only that one.
    const std::int64_t occurrence = positiveOr(call, 4, 0, 0);
    const std::size_t from = byteOffsetOfCharacter(text, positiveOr(call, 3, 1));
    if (from == OracleRegex::npos) return Value::text(text);
    // Text before the starting position is copied unchanged, as is everything between and after
    // the replaced matches.
    std::string out = text.substr(0, from);
    std::size_t copied = from;
    std::int64_t seen = 0;
    re->forEach(text, from, breakCheck(call), [&](const OracleRegex::Match& m) {
        if (occurrence != 0 && ++seen != occurrence) return true;
        out.append(text, copied, m.begin[0] - copied);
        out += replacementFor(replacement, text, m);
        copied = m.end[0];
        // Returning false after the single wanted occurrence ends the walk.
        return occurrence == 0;
    });
    out.append(text, copied, std::string::npos);
    return Value::text(out);
}

Value regexpCount(SqlFunctionCall& call) {
    if (call.isNull(0) || call.isNull(1)) return Value::null();
    std::string text = call.text(0);
    auto re = compiled(call, 3);
    const std::size_t from = byteOffsetOfCharacter(text, positiveOr(call, 2, 1));
    if (from == OracleRegex::npos) return Value::integer(0);
    std::int64_t count = 0;
    // Empty matches count too: forEach steps one character past each, so 'a*' on "b" counts 2.
    re->forEach(text, from, breakCheck(call), [&](const OracleRegex::Match&) {
        ++count;
        return true;
    });
    return Value::integer(count);
}

// Maximum argument counts match the highest index each function reads, plus one: REGEXP_INSTR
// reads index 6, so it takes up to 7.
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
