// LOB and RAW functions, as SQL and DBMS_LOB give them: a BLOB or RAW counts bytes, a CLOB characters.
#include "engine/builtins/LobFunctions.h"

#include "engine/OraError.h"
#include "engine/builtins/BfileLocator.h"
#include "engine/builtins/SqlFunctionFamilies.h"
#include "engine/builtins/Utf8.h"

#include <algorithm>
#include <vector>

namespace engine::builtins {

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::int64_t kMaxAmount = 32767;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string hexOf(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// The bytes a RAW argument stands for: a blob as it is, text as hexadecimal digits.
Bytes rawBytes(const Value& value) {
    if (value.isBlob()) return value.asBlob().bytes;
    if (value.isText()) return hexToRaw(value.asText()).asBlob().bytes;
    throw oraError(932, "inconsistent datatypes: expected BINARY got NUMBER");
}

template <typename Sequence>
Sequence piece(const Sequence& whole, std::int64_t amount, std::int64_t offset) {
    const auto size = static_cast<std::int64_t>(whole.size());
    const std::int64_t count = std::min(amount, size - (offset - 1));
    return Sequence(whole.begin() + (offset - 1), whole.begin() + (offset - 1) + count);
}

template <typename Sequence>
std::int64_t find(const Sequence& whole, const Sequence& pattern, std::int64_t offset, std::int64_t nth) {
    const auto size = static_cast<std::int64_t>(whole.size());
    const auto length = static_cast<std::int64_t>(pattern.size());
    std::int64_t found = 0;
    for (std::int64_t i = offset - 1; i + length <= size; ++i)
        if (std::equal(pattern.begin(), pattern.end(), whole.begin() + i) && ++found == nth) return i + 1;
    return 0;
}

std::optional<std::int64_t> optionalInteger(const SqlFunctionCall& call, int index, std::int64_t absent) {
    if (!call.has(index)) return absent;
    if (call.isNull(index)) return std::nullopt;
    return call.integer(index);
}

Value lengthb(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const Value value = call.value(0);
    if (value.isBlob()) throw oraError(932, "inconsistent datatypes: expected CHAR got BINARY");
    // The database character set is single-byte (EE8MSWIN1250): a byte per character.
    return Value::integer(static_cast<std::int64_t>(decodeUtf8(call.text(0)).size()));
}

Value hextoraw(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const Value value = call.value(0);
    if (value.isBlob()) return value;
    return hexToRaw(call.text(0));
}

Value rawtohex(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    return Value::text(hexOf(rawBytes(call.value(0))));
}

// A BFILE's content is read through DBMS_LOB in PL/SQL, where the directory's rights are known.
const Value& notBfile(const Value& lob) {
    if (bfileOf(lob)) throw unimplemented("DBMS_LOB on a BFILE in SQL");
    return lob;
}

Value getlength(SqlFunctionCall& call) {
    return lobLength(notBfile(call.value(0)));
}

Value substr(SqlFunctionCall& call) {
    return lobSubstr(notBfile(call.value(0)), optionalInteger(call, 1, kMaxAmount), optionalInteger(call, 2, 1));
}

Value instr(SqlFunctionCall& call) {
    return lobInstr(notBfile(call.value(0)), call.value(1), optionalInteger(call, 2, 1), optionalInteger(call, 3, 1));
}

// An empty LOB is a plain empty value here, which reads as NULL (as DBMS_LOB.CREATETEMPORARY's).
Value emptyLob(SqlFunctionCall&) { return Value::null(); }

// The locator only names the file: whether it exists and may be read is asked when it is opened.
Value bfilename(SqlFunctionCall& call) {
    if (call.isNull(0) && call.isNull(1)) return Value::null();
    return bfileLocator({call.isNull(0) ? std::string() : call.text(0), call.isNull(1) ? std::string() : call.text(1)});
}


const SqlFunctionSpec kSpecs[] = {
    {"ORA_EMPTY_LOB", 0, 0, true, emptyLob},
    {"ORA_BFILENAME", 2, 2, true, bfilename},
    {"ORA_LENGTHB", 1, 1, true, lengthb},
    {"ORA_HEXTORAW", 1, 1, true, hextoraw},
    {"ORA_RAWTOHEX", 1, 1, true, rawtohex},
    {"ORA_LOB_GETLENGTH", 1, 1, true, getlength},
    {"ORA_LOB_SUBSTR", 1, 3, true, substr},
    {"ORA_LOB_INSTR", 2, 4, true, instr},
};

} // namespace

Value lobLength(const Value& lob) {
    if (lob.isNull()) return Value::null();
    if (lob.isBlob()) return Value::integer(static_cast<std::int64_t>(lob.asBlob().bytes.size()));
    if (lob.isText()) return Value::integer(static_cast<std::int64_t>(decodeUtf8(lob.asText()).size()));
    throw oraError(932, "inconsistent datatypes: expected LOB got NUMBER");
}

Value lobSubstr(const Value& lob, std::optional<std::int64_t> amount, std::optional<std::int64_t> offset) {
    if (lob.isNull() || !amount || !offset || *amount < 1 || *amount > kMaxAmount || *offset < 1) return Value::null();
    if (lob.isBlob()) {
        const Bytes& bytes = lob.asBlob().bytes;
        if (*offset > static_cast<std::int64_t>(bytes.size())) return Value::null();
        return Value::blob(piece(bytes, *amount, *offset));
    }
    if (!lob.isText()) throw oraError(932, "inconsistent datatypes: expected LOB got NUMBER");
    const std::u32string text = decodeUtf8(lob.asText());
    if (*offset > static_cast<std::int64_t>(text.size())) return Value::null();
    return Value::text(encodeUtf8(piece(text, *amount, *offset)));
}

Value lobInstr(const Value& lob, const Value& pattern, std::optional<std::int64_t> offset, std::optional<std::int64_t> nth) {
    if (lob.isNull() || pattern.isNull() || !offset || !nth || *offset < 1 || *nth < 1) return Value::null();
    if (lob.isBlob()) return Value::integer(find(lob.asBlob().bytes, rawBytes(pattern), *offset, *nth));
    if (!lob.isText() || pattern.isBlob()) throw oraError(932, "inconsistent datatypes: expected LOB got NUMBER");
    const std::string patternText = pattern.isText() ? pattern.asText() : std::string();
    return Value::integer(find(decodeUtf8(lob.asText()), decodeUtf8(patternText), *offset, *nth));
}

Value hexToRaw(const std::string& hex) {
    Bytes bytes;
    bytes.reserve(hex.size() / 2 + 1);
    std::size_t i = 0;
    if (hex.size() % 2 == 1) {
        const int digit = hexDigit(hex[0]);
        if (digit < 0) throw oraError(1465, "invalid hex number");
        bytes.push_back(static_cast<unsigned char>(digit));
        i = 1;
    }
    for (; i < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]);
        const int low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) throw oraError(1465, "invalid hex number");
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    if (bytes.empty()) return Value::null();
    return Value::blob(std::move(bytes));
}

std::span<const SqlFunctionSpec> lobFunctionSpecs() {
    return kSpecs;
}

} // namespace engine::builtins
