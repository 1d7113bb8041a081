// DUMP, VSIZE and STANDARD_HASH: a value as the database stores it, byte by byte, in Oracle's
// internal formats (NUMBER in base 100, DATE in seven bytes, text in the database character set).
#include "engine/builtins/SqlFunctionFamilies.h"

#include "engine/OraError.h"
#include "engine/builtins/DateTime.h"
#include "engine/builtins/NumberText.h"
#include "engine/builtins/Utf8.h"
#include "engine/builtins/Windows1250.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace engine::builtins {

namespace {

using Bytes = std::vector<unsigned>;

// Text in the database character set (Windows-1250); a character it lacks is kept as '?'.
Bytes characterBytes(const std::string& text) {
    static const std::map<char32_t, unsigned> codePage = [] {
        std::map<char32_t, unsigned> page;
        for (unsigned b = 0; b < 256; ++b) {
            const std::u32string decoded = decodeUtf8(windows1250ToUtf8(std::string(1, static_cast<char>(b))));
            if (decoded.size() == 1) page.emplace(decoded[0], b);
        }
        return page;
    }();
    Bytes bytes;
    for (char32_t c : decodeUtf8(text)) {
        auto found = codePage.find(c);
        bytes.push_back(found == codePage.end() ? '?' : found->second);
    }
    return bytes;
}

// NUMBER: an exponent byte (base 100, offset 192, complemented for negatives), then base-100
// digits plus one (101 minus the digit for negatives, ended by 102).
Bytes numberBytes(const Value& number) {
    std::string text = numberToText(number);
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    std::string digits;
    int pointAt = -1, exponent = 0;
    if (auto e = text.find_first_of("Ee"); e != std::string::npos) {
        exponent = std::stoi(text.substr(e + 1));
        text.erase(e);
    }
    for (char c : text) {
        if (c == '.') pointAt = static_cast<int>(digits.size());
        else digits += c;
    }
    if (pointAt < 0) pointAt = static_cast<int>(digits.size());
    // value = 0.digits * 10^(pointAt + exponent), with the digits' leading zeros taken off
    int power = pointAt + exponent;
    while (!digits.empty() && digits[0] == '0') {
        digits.erase(0, 1);
        --power;
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return {128};
    if (power % 2 != 0) {
        digits.insert(0, "0");
        ++power;
    }
    if (digits.size() % 2 != 0) digits += '0';
    const int hundreds = power / 2;
    Bytes bytes{negative ? static_cast<unsigned>(63 - hundreds) : static_cast<unsigned>(192 + hundreds)};
    for (std::size_t i = 0; i < digits.size() && bytes.size() < 21; i += 2) {
        const unsigned digit = static_cast<unsigned>((digits[i] - '0') * 10 + (digits[i + 1] - '0'));
        bytes.push_back(negative ? 101 - digit : digit + 1);
    }
    if (negative && bytes.size() < 21) bytes.push_back(102);
    return bytes;
}

// DATE: century and year of the century plus 100, month, day, and the time's parts plus 1.
Bytes dateBytes(double julianDay) {
    const CivilDateTime t = fromJulianDay(julianDay);
    return {static_cast<unsigned>(t.year / 100 + 100), static_cast<unsigned>(t.year % 100 + 100),
            static_cast<unsigned>(t.month), static_cast<unsigned>(t.day), static_cast<unsigned>(t.hour + 1),
            static_cast<unsigned>(t.minute + 1), static_cast<unsigned>(t.second + 1)};
}

struct Stored {
    int type = 1;   // Oracle's type code: 1 text, 2 NUMBER, 12 DATE, 23 RAW
    Bytes bytes;
};

// `date`: the argument is a DATE, which SQLite holds as a number; the resolver tells.
Stored stored(SqlFunctionCall& call, bool date) {
    const Value value = call.value(0);
    if (value.isBlob()) return {23, Bytes(value.asBlob().bytes.begin(), value.asBlob().bytes.end())};
    if (value.isNumeric() && date) return {12, dateBytes(value.asReal())};
    if (value.isNumeric()) return {2, numberBytes(value)};
    return {1, characterBytes(call.text(0))};
}

std::string byteText(unsigned byte, int base) {
    static const char* const digits = "0123456789abcdef";
    if (base == 17) return byte >= 32 && byte < 127 ? std::string(1, static_cast<char>(byte)) : "^" + std::to_string(byte);
    std::string text;
    do {
        text.insert(text.begin(), digits[byte % base]);
        byte /= base;
    } while (byte);
    return text;
}

Value dump(SqlFunctionCall& call, bool date) {
    if (call.isNull(0)) return Value::text("NULL");
    const Stored s = stored(call, date);
    const std::int64_t format = call.has(1) && !call.isNull(1) ? call.integer(1) : 10;
    const int base = static_cast<int>(format % 1000);
    if (base != 8 && base != 10 && base != 16 && base != 17) throw oraError(1760, "illegal argument for function");
    std::string text = "Typ=" + std::to_string(s.type) + " Len=" + std::to_string(s.bytes.size());
    if (format >= 1000 && s.type == 1) text += " CharacterSet=EE8MSWIN1250";
    text += ": ";
    // START (from the end when negative) and LENGTH pick the bytes shown
    const auto size = static_cast<std::int64_t>(s.bytes.size());
    std::int64_t start = call.has(2) && !call.isNull(2) ? call.integer(2) : 1;
    if (start < 0) start = std::max<std::int64_t>(1, size + start + 1);
    if (start == 0) start = 1;
    const std::int64_t length = call.has(3) && !call.isNull(3) ? call.integer(3) : size;
    for (std::int64_t i = start - 1, shown = 0; i < size && shown < length; ++i, ++shown)
        text += (shown ? "," : "") + byteText(s.bytes[static_cast<std::size_t>(i)], base);
    return Value::text(text);
}

Value vsize(SqlFunctionCall& call, bool date) {
    if (call.isNull(0)) return Value::null();
    return Value::integer(static_cast<std::int64_t>(stored(call, date).bytes.size()));
}

// STANDARD_HASH(expr [, 'method']): a digest of the stored bytes (SHA1 unless named), as RAW.
Value standardHash(SqlFunctionCall& call, bool date) {
    std::string method = call.has(1) ? call.text(1) : "SHA1";
    std::transform(method.begin(), method.end(), method.begin(), [](unsigned char c) { return std::toupper(c); });
    const EVP_MD* digest = method == "SHA1"     ? EVP_sha1()
                           : method == "SHA256" ? EVP_sha256()
                           : method == "SHA384" ? EVP_sha384()
                           : method == "SHA512" ? EVP_sha512()
                           : method == "MD5"    ? EVP_md5()
                                                : nullptr;
    if (!digest) throw oraError(3052, "invalid argument for STANDARD_HASH function");
    if (call.isNull(0)) return Value::null();
    const Stored s = stored(call, date);
    const std::vector<unsigned char> bytes(s.bytes.begin(), s.bytes.end());
    std::vector<unsigned char> out(EVP_MAX_MD_SIZE);
    unsigned size = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, digest, nullptr))
        throw oraError(3052, "invalid argument for STANDARD_HASH function");
    out.resize(size);
    return Value::blob(std::move(out));
}

const SqlFunctionSpec kSpecs[] = {
    {"ORA_STANDARD_HASH", 1, 2, true, [](SqlFunctionCall& call) { return standardHash(call, false); }},
    {"ORA_STANDARD_HASH_DATE", 1, 2, true, [](SqlFunctionCall& call) { return standardHash(call, true); }},
    {"ORA_DUMP", 1, 4, true, [](SqlFunctionCall& call) { return dump(call, false); }},
    {"ORA_DUMP_DATE", 1, 4, true, [](SqlFunctionCall& call) { return dump(call, true); }},
    {"ORA_VSIZE", 1, 1, true, [](SqlFunctionCall& call) { return vsize(call, false); }},
    {"ORA_VSIZE_DATE", 1, 1, true, [](SqlFunctionCall& call) { return vsize(call, true); }},
};

} // namespace

std::span<const SqlFunctionSpec> dumpFunctionSpecs() { return kSpecs; }

} // namespace engine::builtins
