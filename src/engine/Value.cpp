// Conversions of stored values.
#include "engine/Value.h"

#include <cstdlib>
#include <stdexcept>

namespace engine {

// A value outside the listed enumerators falls through the switch to "UNKNOWN".
const char* oraTypeName(OraType type) {
    switch (type) {
    case OraType::Unknown: return "UNKNOWN";
    case OraType::Varchar2: return "VARCHAR2";
    case OraType::Char: return "CHAR";
    case OraType::Number: return "NUMBER";
    case OraType::Date: return "DATE";
    case OraType::Long: return "LONG";
    case OraType::Clob: return "CLOB";
    case OraType::Blob: return "BLOB";
    case OraType::Raw: return "RAW";
    case OraType::LongRaw: return "LONG RAW";
    case OraType::Rowid: return "ROWID";
    case OraType::Boolean: return "BOOLEAN";
    case OraType::Cursor: return "REF CURSOR";
    }
    return "UNKNOWN";
}

// ROWID counts as character because it is stored as TEXT.
bool isCharacterType(OraType type) {
    return type == OraType::Varchar2 || type == OraType::Char || type == OraType::Long ||
           type == OraType::Clob || type == OraType::Rowid;
}

bool isBinaryType(OraType type) {
    return type == OraType::Blob || type == OraType::Raw || type == OraType::LongRaw;
}

// A double is truncated toward zero (12.9 to 12, -12.9 to -12); text goes through strtoll, which
// stops at the first non-digit, so "12.9" gives 12 and "abc" gives 0; NULL and blobs give 0.
std::int64_t Value::asInteger() const {
    if (auto p = std::get_if<std::int64_t>(&storage_)) return *p;
    if (auto p = std::get_if<double>(&storage_)) return static_cast<std::int64_t>(*p);
    if (auto p = std::get_if<std::string>(&storage_)) return std::strtoll(p->c_str(), nullptr, 10);
    return 0;
}

double Value::asReal() const {
    if (auto p = std::get_if<std::int64_t>(&storage_)) return static_cast<double>(*p);
    if (auto p = std::get_if<double>(&storage_)) return *p;
    // strtod reads "1e3" as 1000 and text it cannot read as 0.
    if (auto p = std::get_if<std::string>(&storage_)) return std::strtod(p->c_str(), nullptr);
    return 0;
}

// NULL is not text, so an empty Oracle string reaching here throws as well.
const std::string& Value::asText() const {
    if (auto p = std::get_if<std::string>(&storage_)) return *p;
    throw std::logic_error("Value::asText on a value that is not text");
}

const Blob& Value::asBlob() const {
    if (auto p = std::get_if<Blob>(&storage_)) return *p;
    throw std::logic_error("Value::asBlob on a value that is not a blob");
}

// The bytes are copied, so the result outlives the row the reference points into; empty Text bytes
// become NULL through Value::text.
Value Value::of(const ValueRef& ref) {
    switch (ref.kind) {
    case ValueRef::Kind::Integer: return integer(ref.integer);
    case ValueRef::Kind::Real: return real(ref.real);
    case ValueRef::Kind::Text: return text(std::string(ref.bytes));
    case ValueRef::Kind::Blob: return blob(std::vector<unsigned char>(ref.bytes.begin(), ref.bytes.end()));
    default: return null();
    }
}

// The view points into the value's own string or blob, so the reference is valid only while that
// value lives unchanged; a NULL value leaves kind Null.
ValueRef ValueRef::of(const Value& value) {
    ValueRef r;
    const auto& storage = value.storage();
    if (const auto* i = std::get_if<std::int64_t>(&storage)) {
        r.kind = Kind::Integer;
        r.integer = *i;
    } else if (const auto* d = std::get_if<double>(&storage)) {
        r.kind = Kind::Real;
        r.real = *d;
    } else if (const auto* t = std::get_if<std::string>(&storage)) {
        r.kind = Kind::Text;
        r.bytes = *t;
    } else if (const auto* b = std::get_if<Blob>(&storage)) {
        r.kind = Kind::Blob;
        // Blob bytes are viewed as chars, the form in which Value::of copies them back.
        r.bytes = std::string_view(reinterpret_cast<const char*>(b->bytes.data()), b->bytes.size());
    }
    return r;
}

} // namespace engine
