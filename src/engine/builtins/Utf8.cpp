// UTF-8 decoding and encoding for the character functions.
#include "engine/builtins/Utf8.h"

#include <cstdint>
#include <cstring>

namespace engine::builtins {

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : 0;
        if (lead >= 0xF8) extra = 0;
        char32_t cp = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : extra == 1 ? lead & 0x1F : lead;
        bool valid = lead < 0x80 || extra > 0;
        if (extra > 0 && i + extra >= text.size()) valid = false;
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (valid) {
            out += cp;
            i += extra + 1;
        } else {
            out += static_cast<char32_t>(lead);
            ++i;
        }
    }
    return out;
}

std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) out += encodeUtf8(cp);
    return out;
}

namespace {

constexpr std::uint64_t kHigh = 0x8080808080808080ull;

std::uint64_t load(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Per byte of a word, in its top bit: the byte is a continuation byte (10xxxxxx).
std::uint64_t continuations(std::uint64_t w) { return w & ~(w << 1) & kHigh; }
// How many bytes of a mask like the ones above are marked (without a popcount instruction, which
// the portable build does not assume: the library call it falls back to cost more than the scan).
inline std::size_t markedBytes(std::uint64_t mask) {
    return static_cast<std::size_t>(((mask >> 7) * 0x0101010101010101ull) >> 56);
}
// ... the byte starts a sequence of at least two, three, four bytes (11xxxxxx, 111xxxxx, 1111xxxx).
std::uint64_t leadsOf2(std::uint64_t w) { return w & (w << 1) & kHigh; }
std::uint64_t leadsOf3(std::uint64_t w) { return w & (w << 1) & (w << 2) & kHigh; }
std::uint64_t leadsOf4(std::uint64_t w) { return w & (w << 1) & (w << 2) & (w << 3) & kHigh; }
// ... the byte never starts a sequence decodeUtf8 accepts: C0, C1, F8 and above.
std::uint64_t badLeads(std::uint64_t w) {
    const std::uint64_t c0c1 = w & (w << 1) & ~((w << 2) | (w << 3) | (w << 4) | (w << 5) | (w << 6)) & kHigh;
    return c0c1 | (leadsOf4(w) & (w << 4) & kHigh);
}

// The exact reading of decodeUtf8, one byte at a time, for text that is not well formed.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 && lead < 0xF0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : 0;
    if (extra == 0 || i + extra >= text.size()) return 1;
    for (int k = 1; k <= extra; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return static_cast<std::size_t>(extra) + 1;
}

} // namespace

Utf8Scan scanUtf8(std::string_view text) {
    Utf8Scan scan;
    const char* p = text.data();
    const std::size_t n = text.size();
    std::size_t conts = 0;
    std::uint64_t errors = 0;
    std::uint64_t any = 0;
    std::size_t i = 0;
    // Each byte is checked against the three before it: it must be a continuation byte exactly
    // when one of them leads a sequence that reaches it.
    auto byteAt = [&](std::size_t k) -> std::uint64_t { return static_cast<unsigned char>(p[k]); };
    for (; i < n && i < 3; ++i) {
        const std::uint64_t w = byteAt(i);
        std::uint64_t expected = 0;
        if (i >= 1) expected |= leadsOf2(byteAt(i - 1));
        if (i >= 2) expected |= leadsOf3(byteAt(i - 2));
        any |= w;
        errors |= (continuations(w) ^ expected) | badLeads(w);
        conts += continuations(w) != 0;
    }
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t w = load(p + i);
        const std::uint64_t w3 = load(p + i - 3);
        if (((w | w3) & kHigh) == 0) continue;   // eleven ASCII bytes: nothing to check
        any |= w;
        const std::uint64_t expected = leadsOf2(load(p + i - 1)) | leadsOf3(load(p + i - 2)) | leadsOf4(w3);
        const std::uint64_t c = continuations(w);
        errors |= (c ^ expected) | badLeads(w);
        conts += markedBytes(c);
    }
    for (; i < n; ++i) {
        const std::uint64_t w = byteAt(i);
        std::uint64_t expected = leadsOf2(byteAt(i - 1)) | leadsOf3(byteAt(i - 2));
        if (i >= 3) expected |= leadsOf4(byteAt(i - 3));
        any |= w;
        errors |= (continuations(w) ^ expected) | badLeads(w);
        conts += continuations(w) != 0;
    }
    // A sequence may not run past the end.
    if (n >= 1) errors |= leadsOf2(byteAt(n - 1));
    if (n >= 2) errors |= leadsOf3(byteAt(n - 2));
    if (n >= 3) errors |= leadsOf4(byteAt(n - 3));
    scan.ascii = (any & kHigh) == 0 && errors == 0;
    scan.wellFormed = errors == 0;
    if (scan.wellFormed) {
        scan.characters = n - conts;
    } else {
        std::size_t count = 0;
        for (std::size_t k = 0; k < n; k += sequenceLength(text, k)) ++count;
        scan.characters = count;
    }
    return scan;
}

bool isAscii(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    std::uint64_t any = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) any |= load(p + i);
    for (; i < n; ++i) any |= static_cast<unsigned char>(p[i]);
    return (any & kHigh) == 0;
}

std::size_t utf8Offset(std::string_view text, std::size_t index, std::size_t from) {
    std::size_t seen = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen++ == index) return i;
    }
    return text.size();
}

std::size_t utf8Count(std::string_view text, std::size_t end) {
    std::size_t conts = 0;
    std::size_t i = 0;
    for (; i + 8 <= end; i += 8) conts += markedBytes(continuations(load(text.data() + i)));
    for (; i < end; ++i) conts += (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    return end - conts;
}

} // namespace engine::builtins
