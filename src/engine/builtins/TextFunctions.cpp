// Oracle's character functions (SUBSTR, INSTR, LPAD, TRIM, ...) and the || operator, counting characters.
#include "engine/OraError.h"
#include "engine/builtins/CaseMapping.h"
#include "engine/builtins/LobFunctions.h"
#include "engine/builtins/SqlFunctionFamilies.h"
#include "engine/builtins/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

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

// SUBSTR's start and count as characters, or nothing when the result is NULL.
struct Cut {
    std::int64_t start;
    std::int64_t count;
};

std::optional<Cut> substrCut(SqlFunctionCall& call, std::int64_t n) {
    std::int64_t pos = call.integer(1);
    if (pos == 0) pos = 1;
    std::int64_t start = pos > 0 ? pos - 1 : n + pos;
    if (start < 0 || start >= n) return std::nullopt;
    std::int64_t count = n - start;
    if (call.has(2)) {
        const double length = call.real(2);
        if (length < 1) return std::nullopt;
        count = std::min<std::int64_t>(count, static_cast<std::int64_t>(std::min(length, 9e18)));
    }
    return Cut{start, count};
}

// SUBSTR with a count, from a position counted from the start, reads only the characters up to its
// cut. When those are ASCII (a code at the start of a message, say) they are bytes, and the cut is
// the same whatever follows it, so the rest of the text is not read at all.
std::optional<Value> substrOfAsciiStart(SqlFunctionCall& call, std::string_view text) {
    const std::int64_t position = call.integer(1);
    const double length = call.real(2);
    if (position < 0 || length < 1) return std::nullopt;
    const std::size_t start = position > 0 ? static_cast<std::size_t>(position - 1) : 0;
    const auto count = static_cast<std::uint64_t>(std::min(length, 9e18));
    const std::size_t end = start >= text.size() ? text.size() : start + static_cast<std::size_t>(std::min<std::uint64_t>(count, text.size() - start));
    if (!isAscii(text.substr(0, end))) return std::nullopt;
    if (start >= text.size()) return Value::null();
    return Value::text(std::string(text.substr(start, end - start)));
}

Value substr(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    std::string scratch;
    const std::string_view text = call.textView(0, scratch);
    if (call.has(2))
        if (std::optional<Value> cut = substrOfAsciiStart(call, text)) return *std::move(cut);
    const Utf8Scan scan = scanUtf8(text);
    if (!scan.wellFormed) {
        const Text s = decodeUtf8(std::string(text));
        const auto cut = substrCut(call, textLength(s));
        if (!cut) return Value::null();
        return textValue(s.substr(static_cast<std::size_t>(cut->start), static_cast<std::size_t>(cut->count)));
    }
    const auto cut = substrCut(call, static_cast<std::int64_t>(scan.characters));
    if (!cut) return Value::null();
    if (scan.ascii) return Value::text(std::string(text.substr(static_cast<std::size_t>(cut->start), static_cast<std::size_t>(cut->count))));
    const std::size_t from = utf8Offset(text, static_cast<std::size_t>(cut->start));
    const std::size_t to = utf8Offset(text, static_cast<std::size_t>(cut->count), from);
    return Value::text(std::string(text.substr(from, to - from)));
}

// INSTR over code points, for text that is not well formed.
Value instrDecoded(const Text& s, const Text& sub, std::int64_t position, std::int64_t occurrence) {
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

Value instr(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    std::string scratchS;
    std::string scratchSub;
    const std::string_view s = call.textView(0, scratchS);
    const std::string_view sub = call.textView(1, scratchSub);
    const std::int64_t position = call.has(2) ? call.integer(2) : 1;
    const std::int64_t occurrence = call.has(3) ? call.integer(3) : 1;
    if (occurrence < 1) throw oraError(1428, std::to_string(occurrence));
    // Most searches are of ASCII in ASCII, which needs no counting of characters at all.
    Utf8Scan scanS{s.size(), true, true};
    Utf8Scan scanSub{sub.size(), true, true};
    if (!isAscii(s) || !isAscii(sub)) {
        scanS = scanUtf8(s);
        scanSub = scanUtf8(sub);
    }
    if (!scanS.wellFormed || !scanSub.wellFormed)
        return instrDecoded(decodeUtf8(std::string(s)), decodeUtf8(std::string(sub)), position, occurrence);
    // In well-formed text a byte match of well-formed text starts and ends between characters.
    const auto n = static_cast<std::int64_t>(scanS.characters);
    const auto m = static_cast<std::int64_t>(scanSub.characters);
    if (position == 0 || m > n) return Value::integer(0);
    const bool ascii = scanS.ascii;
    auto offsetOf = [&](std::int64_t index) {
        return ascii ? static_cast<std::size_t>(index) : utf8Offset(s, static_cast<std::size_t>(index));
    };
    auto positionOf = [&](std::size_t offset) {
        return static_cast<std::int64_t>(ascii ? offset : utf8Count(s, offset)) + 1;
    };
    std::int64_t found = 0;
    if (position > 0) {
        if (position - 1 > n - m) return Value::integer(0);
        for (std::size_t at = offsetOf(position - 1);; ++at) {
            at = s.find(sub, at);
            if (at == std::string::npos) break;
            if (++found == occurrence) return Value::integer(positionOf(at));
        }
    } else {
        const std::int64_t last = std::min(n + position, n - m);
        if (last < 0) return Value::integer(0);
        for (std::size_t at = offsetOf(last);;) {
            at = s.rfind(sub, at);
            if (at == std::string::npos) break;
            if (++found == occurrence) return Value::integer(positionOf(at));
            if (at == 0) break;
            --at;
        }
    }
    return Value::integer(0);
}

Value length(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    // A BLOB counts its bytes, not the hexadecimal digits of its text.
    if (call.isBlob(0)) return lobLength(call.value(0));
    std::string scratch;
    return Value::integer(static_cast<std::int64_t>(scanUtf8(call.textView(0, scratch)).characters));
}

// UPPER and LOWER: ASCII text maps byte by byte.
Value changeCase(SqlFunctionCall& call, char32_t (*map)(char32_t)) {
    if (call.isNull(0)) return Value::null();
    std::string scratch;
    const std::string_view view = call.textView(0, scratch);
    if (scanUtf8(view).ascii) {
        std::string out(view);
        bool ascii = true;
        for (auto& c : out) {
            const char32_t mapped = map(static_cast<unsigned char>(c));
            ascii = ascii && mapped < 0x80;
            c = static_cast<char>(mapped);
        }
        if (ascii) return Value::text(std::move(out));
    }
    Text s = decodeUtf8(std::string(view));
    std::transform(s.begin(), s.end(), s.begin(), map);
    return textValue(s);
}

Value upper(SqlFunctionCall& call) { return changeCase(call, toUpperCase); }
Value lower(SqlFunctionCall& call) { return changeCase(call, toLowerCase); }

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
    std::string scratch;
    const std::string_view view = call.textView(0, scratch);
    const double requested = call.real(1);
    if (requested < 1) return Value::null();
    const auto width = static_cast<std::size_t>(std::min(requested, 32767.0));
    const Text filler = call.has(2) ? chars(call, 2) : Text(U" ");
    const Utf8Scan scan = scanUtf8(view);
    if (!scan.wellFormed) {
        const Text s = decodeUtf8(std::string(view));
        if (s.size() >= width) return textValue(s.substr(0, width));
        Text padding;
        while (padding.size() < width - s.size()) padding += filler;
        padding.resize(width - s.size());
        return textValue(left ? padding + s : s + padding);
    }
    if (scan.characters >= width) return Value::text(std::string(view.substr(0, scan.ascii ? width : utf8Offset(view, width))));
    Text padding;
    while (padding.size() < width - scan.characters) padding += filler;
    padding.resize(width - scan.characters);
    const std::string encoded = encodeUtf8(padding);
    return Value::text(left ? encoded + std::string(view) : std::string(view) + encoded);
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
