// Encoding of row ids in Oracle's extended format.
#include "engine/server/RowId.h"

namespace engine::server {

namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

char* put(char* out, std::uint64_t value, int chars) {
    for (int i = chars - 1; i >= 0; --i) *out++ = kAlphabet[(value >> (6 * i)) & 63];
    return out;
}

int digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool take(std::string_view text, int from, int chars, std::uint64_t& value) {
    value = 0;
    for (int i = from; i < from + chars; ++i) {
        int d = digit(text[i]);
        if (d < 0) return false;
        value = (value << 6) | static_cast<std::uint64_t>(d);
    }
    return true;
}

} // namespace

void encodeRowId(std::int64_t objectId, std::int64_t rowid, char (&out)[kRowIdLength]) {
    auto bits = static_cast<std::uint64_t>(rowid);
    std::uint64_t slot = bits & 0xfff;                 // 12 bits of the 18 the slot has
    std::uint64_t block = (bits >> 12) & 0xfffffffffULL; // 36 bits
    std::uint64_t file = 1 + (bits >> 48);             // 16 bits, never 0 as in Oracle
    char* at = put(out, static_cast<std::uint64_t>(objectId), 6);
    at = put(at, file, 3);
    at = put(at, block, 6);
    put(at, slot, 3);
}

std::string encodeRowId(std::int64_t objectId, std::int64_t rowid) {
    char text[kRowIdLength];
    encodeRowId(objectId, rowid, text);
    return std::string(text, kRowIdLength);
}

std::optional<DecodedRowId> decodeRowId(std::string_view text) {
    if (text.size() != kRowIdLength) return std::nullopt;
    std::uint64_t object, file, block, slot;
    if (!take(text, 0, 6, object) || !take(text, 6, 3, file) || !take(text, 9, 6, block) || !take(text, 15, 3, slot))
        return std::nullopt;
    if (file == 0 || file > 0x10000 || slot > 0xfff) return std::nullopt;
    std::uint64_t bits = ((file - 1) << 48) | (block << 12) | slot;
    return DecodedRowId{static_cast<std::int64_t>(object), static_cast<std::int64_t>(bits)};
}

} // namespace engine::server
