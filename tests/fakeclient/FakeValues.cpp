// NUMBER and DATE bytes, text and binary values for the stand-in client library.
#include "FakeValues.h"

#include "engine/OraError.h"
#include "engine/builtins/DateTime.h"
#include "engine/builtins/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace fakeclient {

using namespace fakeclient::oci;

namespace {

// The decimal digits of a number's magnitude (no leading or trailing zeros) and the position of
// its decimal point: value = 0.DIGITS x 10^point.
struct Decimal {
    bool negative = false;
    // Twenty digits is the most decimalOf stores: a 64-bit magnitude has at most 20, and the
    // shortest scientific form of a double at most 17 significant digits, the '.' not being
    // stored.
    char digits[32];
    int count = 0;
    int point = 0;
};

// Works from the to_chars text: a whole number's point is its digit count, a real's is its
// scientific exponent plus one. Trailing zeros are then dropped and leading ones stripped with the
// point moved down, so zero ends with no digits. For example 1200 gives "1200" at point 4, then
// digits 12: 0.12 x 10^4.
Decimal decimalOf(const engine::Value& number) {
    Decimal d;
    char buffer[64];
    char* end = buffer;
    if (number.isInteger()) {
        const std::int64_t v = number.asInteger();
        d.negative = v < 0;
        // Through unsigned arithmetic, so that the most negative value has a magnitude too.
        const std::uint64_t magnitude = d.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
        d.point = static_cast<int>(end - buffer);
    } else {
        const double v = number.asReal();
        d.negative = v < 0;
        end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific).ptr;
        // d.ddddde±xx
        const char* e = std::find(buffer, end, 'e');
        int exponent = 0;
        // from_chars reads a leading '-' but not '+', so a '+' after the 'e' is stepped over
        // first.
        std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
        d.point = exponent + 1;
        end = const_cast<char*>(e);
    }
    for (const char* p = buffer; p != end; ++p)
        if (*p != '.')
            d.digits[d.count++] = *p;
    // Trailing zeros add nothing to 0.DIGITS; for zero this removes its only digit, leaving count
    // 0.
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    int lead = 0;
    while (lead < d.count && d.digits[lead] == '0')
        ++lead;
    std::memmove(d.digits, d.digits + lead, static_cast<std::size_t>(d.count - lead));
    d.count -= lead;
    d.point -= lead;
    return d;
}

} // namespace

// Traced for 123: digits 123 at point 3; the odd point shifts to 4, so the exponent is 1 and the
// first byte 194; the digits 0123 pair as 1 and 23, written as 2 and 24. For -123 the first byte
// is the complement of 194, the pairs are written as 101 - pair (100 and 78), and 102 follows.
void appendNumberBytes(const engine::Value& number, std::string& out) {
    // Infinity lies beyond the largest finite number: 0xFF 0x65 above it, the lone 0x00 below.
    if (!number.isInteger() && std::isinf(number.asReal())) {
        if (number.asReal() > 0)
            out += "\xFF\x65";
        else
            out += '\0';
        return;
    }
    const Decimal d = decimalOf(number);
    // Zero has no digits after decimalOf and is written as the single byte 0x80.
    if (d.count == 0) {
        out += static_cast<char>(0x80);
        return;
    }
    // Base-100 pairs start on an even place: an odd point takes a leading zero digit.
    const bool shift = d.point % 2 != 0;
    // After the shift the point is even, so point / 2 is exact for negative points too: 0.05 has
    // point -1, which becomes 0, giving exponent -1 and the single pair 05.
    const int point = d.point + (shift ? 1 : 0);
    const int exponent = point / 2 - 1;
    const int base = exponent + 193;
    out += static_cast<char>(d.negative ? (~base & 0xFF) : base);
    const int total = d.count + (shift ? 1 : 0);
    auto digitAt = [&](int i) { return shift ? (i == 0 ? 0 : d.digits[i - 1] - '0') : (i < d.count ? d.digits[i] - '0' : 0); };
    int pairs = 0;
    for (int i = 0; i < total && pairs < 20; i += 2, ++pairs) {
        // With an odd number of digits the last pair takes a zero second digit: digits 125 at
        // point 4 pair as 12 and 50.
        const int pair = digitAt(i) * 10 + (i + 1 < total ? digitAt(i + 1) : 0);
        out += static_cast<char>(d.negative ? 101 - pair : pair + 1);
    }
    if (d.negative && pairs < 20)
        out += static_cast<char>(102);
}

// Whole and real binds and both NUMBER forms carry NUMBER; every type not listed, text types among
// them, carries VARCHAR2.
engine::OraType bindType(ub2 dty) {
    switch (dty) {
    case kTypeInt:
    case kTypeFlt:
    case kTypeVnu:
    case kTypeNum: return engine::OraType::Number;
    case kTypeDat: return engine::OraType::Date;
    case kTypeLng: return engine::OraType::Long;
    case kTypeBin: return engine::OraType::Raw;
    case kTypeLbi: return engine::OraType::LongRaw;
    case kTypeRset: return engine::OraType::Cursor;
    default: return engine::OraType::Varchar2;
    }
}

// Text types keep all length bytes, pads and NULs included, while the NUL-terminated type stops at
// the first NUL within length. Whole and real numbers are read in native byte order from exactly
// the sizes listed, a narrower one sign-extended or widened.
engine::Value readExternal(ub2 dty, const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    switch (dty) {
    case kTypeChr:
    case kTypeAfc:
    case kTypeLng:
        return engine::Value::text(std::string(reinterpret_cast<const char*>(bytes), length));
    case kTypeStr:
        return engine::Value::text(std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), length)));
    case kTypeInt: {
        std::int64_t v = 0;
        if (length == 8) { std::memcpy(&v, bytes, 8); }
        else if (length == 4) { std::int32_t w; std::memcpy(&w, bytes, 4); v = w; }
        else if (length == 2) { std::int16_t w; std::memcpy(&w, bytes, 2); v = w; }
        else if (length == 1) { v = static_cast<std::int8_t>(bytes[0]); }
        else throw engine::oraError(1459, "invalid length for variable character string");
        return engine::Value::integer(v);
    }
    case kTypeFlt: {
        double v = 0;
        if (length == 8) { std::memcpy(&v, bytes, 8); }
        else if (length == 4) { float f; std::memcpy(&f, bytes, 4); v = f; }
        else throw engine::oraError(1459, "invalid length for variable character string");
        return engine::builtins::storedNumber(v);
    }
    case kTypeDat: {
        // Seven bytes are needed for the seven fields; any bytes past the seventh are ignored.
        if (length < 7)
            throw engine::oraError(1858, "a non-numeric character was found where a numeric was expected");
        engine::builtins::CivilDateTime c;
        const int century = bytes[0] - 100;
        // Century and year-in-century bytes are offset by 100, and a century byte below 100 gives
        // a year before zero: bytes 99 and 50 make -100 - (100 - 50) = -150, which the DATE branch
        // of writeExternal writes back as 99 and 50. Hour, minute and second are offset by 1.
        c.year = century >= 0 ? century * 100 + (bytes[1] - 100) : century * 100 - (100 - bytes[1]);
        c.month = bytes[2];
        c.day = bytes[3];
        c.hour = bytes[4] - 1;
        c.minute = bytes[5] - 1;
        c.second = bytes[6] - 1;
        return engine::Value::date(engine::builtins::toJulianDay(c));
    }
    case kTypeBin:
    case kTypeLbi:
        return engine::Value::blob(std::vector<unsigned char>(bytes, bytes + length));
    default:
        throw engine::unimplemented("bind of external type " + std::to_string(dty));
    }
}

void writeExternal(const engine::Value& value, engine::OraType type, ub2 dty, std::string& out) {
    auto inconsistent = [] { return engine::oraError(932, "inconsistent datatypes"); };
    // A value may be numeric already or text that textToNumber parses; any other value throws
    // ORA-01722.
    auto asNumber = [&]() -> engine::Value {
        if (value.isNumeric())
            return value;
        if (value.isText())
            if (auto n = engine::builtins::textToNumber(value.asText()))
                return *n;
        throw engine::oraError(1722, "invalid number");
    };
    switch (dty) {
    case kTypeVnu: {
        if (type == engine::OraType::Date) throw inconsistent();
        // Reserves the length byte, appends the NUMBER bytes, then stores their count in it: 123
        // becomes 3, 194, 2, 24.
        out.assign(1, '\0');
        appendNumberBytes(asNumber(), out);
        out[0] = static_cast<char>(out.size() - 1);
        return;
    }
    case kTypeInt: {
        const engine::Value n = asNumber();
        // A real is rounded to the nearest whole number, halves away from zero; the result is
        // always eight bytes in native order.
        const std::int64_t v = n.isInteger() ? n.asInteger() : std::llround(n.asReal());
        out.assign(reinterpret_cast<const char*>(&v), sizeof v);
        return;
    }
    case kTypeFlt: {
        const double v = asNumber().asReal();
        out.assign(reinterpret_cast<const char*>(&v), sizeof v);
        return;
    }
    case kTypeDat: {
        // A DATE travels as a numeric day count, so only a numeric value described as DATE or of
        // unknown type is written; a NUMBER column is refused though its value is numeric.
        if (!value.isNumeric() || (type != engine::OraType::Date && type != engine::OraType::Unknown)) throw inconsistent();
        const engine::builtins::CivilDateTime c = engine::builtins::fromJulianDay(value.asReal());
        const int year = c.year;
        const unsigned char bytes[7] = {
            static_cast<unsigned char>(year >= 0 ? year / 100 + 100 : 100 - (-year) / 100),
            static_cast<unsigned char>(year >= 0 ? year % 100 + 100 : 100 - (-year) % 100),
            static_cast<unsigned char>(c.month), static_cast<unsigned char>(c.day),
            static_cast<unsigned char>(c.hour + 1), static_cast<unsigned char>(c.minute + 1),
            static_cast<unsigned char>(c.second + 1)};
        out.assign(reinterpret_cast<const char*>(bytes), 7);
        return;
    }
    case kTypeBin:
    case kTypeLbi:
        if (value.isBlob()) {
            const auto& b = value.asBlob().bytes;
            out.assign(b.begin(), b.end());
        } else if (value.isText()) {
            out = value.asText();
        } else {
            throw inconsistent();
        }
        return;
    default:
        // Text: what the value says as text; a DATE or a blob has no text of its own here.
        if (value.isText()) {
            out = value.asText();
        } else if (type == engine::OraType::Date) {
            throw inconsistent();
        } else if (value.isNumeric()) {
            out = engine::builtins::numberToText(value);
        } else if (value.isBlob()) {
            const auto& b = value.asBlob().bytes;
            out.assign(b.begin(), b.end());
        } else {
            out.clear();
        }
        return;
    }
}

namespace {

// VARCHAR2 and every engine type not listed describe as the CHR code.
ub2 typeCodeOf(engine::OraType type) {
    switch (type) {
    case engine::OraType::Number: return kTypeNum;
    case engine::OraType::Date: return kTypeDat;
    case engine::OraType::Char: return kTypeAfc;
    case engine::OraType::Long: return kTypeLng;
    case engine::OraType::Clob: return kTypeClob;
    case engine::OraType::Blob: return kTypeBlob;
    case engine::OraType::Raw: return kTypeBin;
    case engine::OraType::LongRaw: return kTypeLbi;
    case engine::OraType::Rowid: return kTypeRdd;
    case engine::OraType::Cursor: return kTypeRset;
    default: return kTypeChr;
    }
}

} // namespace

ServerType describedType(const engine::ColumnDescription& column) {
    // A type a test declared for the column's name wins over the engine's type, size and scale.
    if (auto declared = serverTypeOf(column.name))
        return *declared;
    // A NUMBER without precision describes its scale as -127, as the server does.
    const bool number = column.type == engine::OraType::Number;
    // Other columns keep their own scale, and objectType stays empty.
    return ServerType{typeCodeOf(column.type), static_cast<ub2>(column.size),
                      number && column.precision == 0 ? -127 : column.scale, {}};
}

} // namespace fakeclient
