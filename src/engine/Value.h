// Oracle data types and the values that travel between the engine, its binds and its clients.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The Oracle type of a column, bind, expression or result field.
enum class OraType {
    Unknown,   // not yet inferred (a NULL literal, an untyped bind)
    Varchar2,
    Char,
    Number,
    Date,
    Long,
    Clob,
    Blob,
    Raw,
    LongRaw,
    Rowid,
    Boolean,   // PL/SQL only
    Cursor,    // REF CURSOR binds
};

const char* oraTypeName(OraType type);        // "VARCHAR2", "NUMBER", ...
bool isCharacterType(OraType type);           // VARCHAR2, CHAR, LONG, CLOB, ROWID
bool isBinaryType(OraType type);              // BLOB, RAW, LONG RAW

// How values are stored in SQLite:
//   character types: TEXT (never the empty text: '' is NULL)
//   NUMBER: INTEGER when integral and in range, else REAL
//   DATE: REAL, the Julian day number as SQLite's julianday() counts it
//   binary types: BLOB
//   ROWID: TEXT, the encoded row id (see engine/server/RowId.h)
struct Blob {
    std::vector<unsigned char> bytes;
    bool operator==(const Blob&) const = default;
};

// A value as SQLite holds it. The Oracle type comes with it where it matters (binds,
// fetched fields), because a DATE and a NUMBER are both doubles here.
class Value {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;

    Value() = default;
    static Value null() { return Value(); }
    static Value integer(std::int64_t v) { return Value(Storage(v)); }
    static Value real(double v) { return Value(Storage(v)); }
    static Value text(std::string v) {  // '' becomes NULL, as in Oracle
        if (v.empty()) return Value();
        return Value(Storage(std::move(v)));
    }
    static Value blob(std::vector<unsigned char> v) { return Value(Storage(Blob{std::move(v)})); }
    static Value date(double julianDay) { return Value(Storage(julianDay)); }
    static Value of(const struct ValueRef& ref);   // a copy of what the reference shows

    bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(storage_); }
    bool isReal() const { return std::holds_alternative<double>(storage_); }
    bool isNumeric() const { return isInteger() || isReal(); }
    bool isText() const { return std::holds_alternative<std::string>(storage_); }
    bool isBlob() const { return std::holds_alternative<Blob>(storage_); }

    std::int64_t asInteger() const;   // numbers truncated; text parsed; NULL -> 0
    double asReal() const;            // numbers; text parsed; NULL -> 0
    const std::string& asText() const; // only for text values
    const Blob& asBlob() const;        // only for blob values

    const Storage& storage() const { return storage_; }
    bool operator==(const Value&) const = default;

private:
    explicit Value(Storage s) : storage_(std::move(s)) {}
    Storage storage_;
};

// A value read where it lies, in a Value or in SQLite's current row, without a copy: valid only
// while that stays as it is (the row until the cursor moves on).
struct ValueRef {
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes;   // Text (never empty: '' is NULL) and Blob

    static ValueRef of(const Value& value);
    bool isNull() const { return kind == Kind::Null; }
    bool isNumeric() const { return kind == Kind::Integer || kind == Kind::Real; }
    double asReal() const { return kind == Kind::Integer ? static_cast<double>(integer) : real; }
};

} // namespace engine
