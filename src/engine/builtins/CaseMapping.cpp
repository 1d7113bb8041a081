// Case pairs of Latin-1, Latin Extended-A, Greek and Cyrillic; other characters keep their case.
#include "engine/builtins/CaseMapping.h"

namespace engine::builtins {

namespace {

// Latin Extended-A pairs upper/lower as even/odd, except in the blocks where the
// pairing shifts by one (U+0139..U+0148, U+0179..U+017E).
bool pairsOddUpper(char32_t c) {
    return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
}

bool inLatinExtendedA(char32_t c) {
    return c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F &&
           c != 0x178;
}

} // namespace

char32_t toUpperCase(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (inLatinExtendedA(c)) {
        const bool lower = pairsOddUpper(c) ? (c % 2 == 0) : (c % 2 == 1);
        return lower ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

char32_t toLowerCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if (inLatinExtendedA(c)) {
        const bool upper = pairsOddUpper(c) ? (c % 2 == 1) : (c % 2 == 0);
        return upper ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

bool isWordCharacter(char32_t c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return toUpperCase(c) != c || toLowerCase(c) != c || c == 0xDF;
}

} // namespace engine::builtins
