// Oracle's character functions (SUBSTR, INSTR, LPAD, TRIM, ...) and the || operator, counting characters.
#include "engine/OraError.h"
#include "engine/builtins/CaseMapping.h"
#include "engine/builtins/LobFunctions.h"
#include "engine/builtins/SqlFunctionFamilies.h"
#include "engine/builtins/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace engine::builtins {

namespace {

using Text = std::u32string;

Text chars(const SqlFunctionCall& call, int index) {
    return decodeUtf8(call.text(index));
}

Value textValue(const Text& text) {
    return Value::text(encodeUtf8(text));
}

std::int64_t textLength(const Text& text) {
    return static_cast<std::int64_t>(text.size());
}

Value concat(SqlFunctionCall& call) {
    return Value::text(call.text(0) + call.text(1));
}

Value substr(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const Text s = chars(call, 0);
    const std::int64_t n = textLength(s);
    std::int64_t pos = call.integer(1);
    if (pos == 0) pos = 1;
    std::int64_t start = pos > 0 ? pos - 1 : n + pos;
    if (start < 0 || start >= n) return Value::null();
    std::int64_t count = n - start;
    if (call.has(2)) {
        const double length = call.real(2);
        if (length < 1) return Value::null();
        count = std::min<std::int64_t>(count, static_cast<std::int64_t>(std::min(length, 9e18)));
    }
    return textValue(s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

Value instr(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const Text s = chars(call, 0);
    const Text sub = chars(call, 1);
    const std::int64_t position = call.has(2) ? call.integer(2) : 1;
    const std::int64_t occurrence = call.has(3) ? call.integer(3) : 1;
    if (occurrence < 1) throw oraError(1428, std::to_string(occurrence));
    const std::int64_t n = textLength(s);
    const std::int64_t m = textLength(sub);
    if (position == 0 || m > n) return Value::integer(0);
    std::int64_t found = 0;
    if (position > 0) {
        for (std::int64_t i = position - 1; i + m <= n; ++i)
            if (s.compare(i, m, sub) == 0 && ++found == occurrence) return Value::integer(i + 1);
    } else {
        // A negative position counts from the end and searches backwards.
        for (std::int64_t i = std::min(n + position, n - m); i >= 0; --i)
            if (s.compare(i, m, sub) == 0 && ++found == occurrence) return Value::integer(i + 1);
    }
    return Value::integer(0);
}

Value length(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    // A BLOB counts its bytes, not the hexadecimal digits of its text.
    if (const Value value = call.value(0); value.isBlob()) return lobLength(value);
    return Value::integer(textLength(chars(call, 0)));
}

Value upper(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    Text s = chars(call, 0);
    std::transform(s.begin(), s.end(), s.begin(), toUpperCase);
    return textValue(s);
}

Value lower(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    Text s = chars(call, 0);
    std::transform(s.begin(), s.end(), s.begin(), toLowerCase);
    return textValue(s);
}

Value initcap(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    Text s = chars(call, 0);
    bool wordStart = true;
    for (auto& c : s) {
        c = wordStart ? toUpperCase(c) : toLowerCase(c);
        wordStart = !isWordCharacter(c);
    }
    return textValue(s);
}

// LPAD and RPAD: the result is exactly `width` characters, cut when the text is longer.
Value pad(SqlFunctionCall& call, bool left) {
    if (call.anyNull()) return Value::null();
    const Text s = chars(call, 0);
    const double requested = call.real(1);
    if (requested < 1) return Value::null();
    const auto width = static_cast<std::size_t>(std::min(requested, 32767.0));
    const Text filler = call.has(2) ? chars(call, 2) : Text(U" ");
    if (s.size() >= width) return textValue(s.substr(0, width));
    Text padding;
    while (padding.size() < width - s.size()) padding += filler;
    padding.resize(width - s.size());
    return textValue(left ? padding + s : s + padding);
}

Value lpad(SqlFunctionCall& call) { return pad(call, true); }
Value rpad(SqlFunctionCall& call) { return pad(call, false); }

// A value stored into a CHAR(width) column: blanks added up to the width, never cut, so that a
// value too long still meets the column's length check.
Value charPad(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    Text s = chars(call, 0);
    const auto width = static_cast<std::size_t>(std::max(call.real(1), 0.0));
    if (s.size() < width) s.append(width - s.size(), U' ');
    return textValue(s);
}

// CAST(x AS VARCHAR2(n)) and CAST(x AS CHAR(n)): a value longer than n characters is out of range;
// CHAR is blank-padded to n.
Value castText(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    Text s = chars(call, 0);
    const auto width = static_cast<std::size_t>(std::max(call.real(1), 0.0));
    if (s.size() > width) throw oraError(25137);
    if (call.real(2) != 0 && s.size() < width) s.append(width - s.size(), U' ');
    return textValue(s);
}

Text trimmed(const Text& s, const Text& set, bool leading, bool trailing) {
    std::size_t first = 0;
    std::size_t last = s.size();
    if (leading)
        while (first < last && set.find(s[first]) != Text::npos) ++first;
    if (trailing)
        while (last > first && set.find(s[last - 1]) != Text::npos) --last;
    return s.substr(first, last - first);
}

Value ltrim(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    return textValue(trimmed(chars(call, 0), call.has(1) ? chars(call, 1) : Text(U" "), true, false));
}

Value rtrim(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    return textValue(trimmed(chars(call, 0), call.has(1) ? chars(call, 1) : Text(U" "), false, true));
}

Value trim(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    return textValue(trimmed(chars(call, 0), U" ", true, true));
}

// TRIM(LEADING|TRAILING|BOTH [c] FROM s), the compiler passing the mode as text and
// NULL for a character left out, which means the blank.
Value trimFull(SqlFunctionCall& call) {
    if (call.isNull(2)) return Value::null();
    const Text set = call.isNull(1) ? Text(U" ") : chars(call, 1);
    if (set.size() != 1) throw oraError(30001);
    std::string mode = call.text(0);
    std::transform(mode.begin(), mode.end(), mode.begin(), [](unsigned char c) { return std::toupper(c); });
    const bool leading = mode != "TRAILING";
    const bool trailing = mode != "LEADING";
    return textValue(trimmed(chars(call, 2), set, leading, trailing));
}

Value replace(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const std::string s = call.text(0);
    if (call.isNull(1)) return Value::text(s);
    const std::string from = call.text(1);
    const std::string to = call.has(2) ? call.text(2) : std::string();
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(s, pos, std::string::npos);
    return Value::text(out);
}

Value translate(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const Text s = chars(call, 0);
    const Text from = chars(call, 1);
    const Text to = chars(call, 2);
    Text out;
    for (char32_t c : s) {
        const std::size_t at = from.find(c);
        if (at == Text::npos)
            out += c;
        else if (at < to.size())
            out += to[at];
        // characters of `from` beyond the end of `to` are removed
    }
    return textValue(out);
}

// The database character set is AL32UTF8: CHR(n) is the character whose UTF-8 bytes
// read as the number n. Values that are no such encoding are taken as code points.
Value chr(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const std::int64_t n = call.integer(0);
    if (n < 0 || n > 0xFFFFFFFFll) throw oraError(1428, std::to_string(n));
    std::string bytes;
    for (std::int64_t rest = n; rest > 0; rest >>= 8) bytes.insert(bytes.begin(), static_cast<char>(rest & 0xFF));
    if (bytes.empty()) bytes.assign(1, '\0');
    const Text decoded = decodeUtf8(bytes);
    if (decoded.size() == 1 && encodeUtf8(decoded) == bytes) return Value::text(bytes);
    return Value::text(encodeUtf8(static_cast<char32_t>(n)));
}

Value ascii(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const Text s = chars(call, 0);
    const std::string first = encodeUtf8(s.substr(0, 1));
    std::int64_t code = 0;
    for (unsigned char byte : first) code = code * 256 + byte;
    return Value::integer(code);
}

// SOUNDEX: the first letter and three digits for the consonant groups that follow it.
Value soundex(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    static const char* codes = "01230120022455012623010202";   // A..Z
    std::string out;
    char previous = 0;
    for (unsigned char c : call.text(0)) {
        if (!std::isalpha(c)) continue;
        char upper = static_cast<char>(std::toupper(c));
        char code = codes[upper - 'A'];
        if (out.empty()) {
            out += upper;
            previous = code;
            continue;
        }
        if (code != '0' && code != previous) out += code;
        // H and W do not separate letters of the same code; vowels do
        if (upper != 'H' && upper != 'W') previous = code;
        if (out.size() == 4) break;
    }
    if (out.empty()) return Value::null();
    while (out.size() < 4) out += '0';
    return Value::text(out);
}

const SqlFunctionSpec kSpecs[] = {
    {"ORA_SOUNDEX", 1, 1, true, soundex},
    {"ORA_CONCAT", 2, 2, true, concat},
    {"ORA_SUBSTR", 2, 3, true, substr},
    {"ORA_INSTR", 2, 4, true, instr},
    {"ORA_LENGTH", 1, 1, true, length},
    {"ORA_UPPER", 1, 1, true, upper},
    {"ORA_LOWER", 1, 1, true, lower},
    {"ORA_INITCAP", 1, 1, true, initcap},
    {"ORA_LPAD", 2, 3, true, lpad},
    {"ORA_RPAD", 2, 3, true, rpad},
    {"ORA_CHAR_PAD", 2, 2, true, charPad},
    {"ORA_CAST_TEXT", 3, 3, true, castText},
    {"ORA_LTRIM", 1, 2, true, ltrim},
    {"ORA_RTRIM", 1, 2, true, rtrim},
    {"ORA_TRIM", 1, 1, true, trim},
    {"ORA_TRIM_FULL", 3, 3, true, trimFull},
    {"ORA_REPLACE", 2, 3, true, replace},
    {"ORA_TRANSLATE", 3, 3, true, translate},
    {"ORA_CHR", 1, 1, true, chr},
    {"ORA_ASCII", 1, 1, true, ascii},
};

} // namespace

std::span<const SqlFunctionSpec> textFunctionSpecs() {
    return kSpecs;
}

} // namespace engine::builtins
