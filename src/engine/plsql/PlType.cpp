// Conversions between PL/SQL types, with Oracle's ORA-06502 where a value does not fit.
#include "engine/plsql/PlType.h"

#include "engine/OraError.h"
#include "engine/builtins/NumberText.h"
#include "engine/builtins/OracleDateFormat.h"

#include <cmath>

namespace engine::plsql {

namespace {

// Out of line on purpose: once GCC 12 inlines Value::text into the conversion below it reports
// a bogus -Wfree-nonheap-object for the std::variant temporary.
[[gnu::noinline]] Value characterValue(std::string text) { return Value::text(std::move(text)); }

} // namespace

// Maps PL/SQL base types to and from the engine's OraType, names them, and converts values the way
// assignment does. convertForAssignment dispatches on the target's base type. Character targets go
// through valueToText plus a length check and CHAR padding, numeric targets through valueToNumber
// with rounding for integers, and dates through valueToDate. A ConversionContext supplies the
// session's date format, date language and decimal character. Failures raise ORA-06502 through
// valueError, except a wrong-typed value given to valueToDate.
OraType PlType::oraType() const {
    switch (base) {
    case BaseType::Varchar2: return OraType::Varchar2;
    case BaseType::Char: return OraType::Char;
    case BaseType::Number:
    // Integer has no OraType of its own, so a round trip through fromOra comes back as Number.
    case BaseType::Integer: return OraType::Number;
    case BaseType::Boolean: return OraType::Boolean;
    case BaseType::Date: return OraType::Date;
    case BaseType::Rowid: return OraType::Rowid;
    case BaseType::Long: return OraType::Long;
    case BaseType::RefCursor: return OraType::Cursor;
    default: return OraType::Unknown;
    }
}

PlType PlType::fromOra(OraType type, int length) {
    switch (type) {
    case OraType::Varchar2: return of(BaseType::Varchar2, length);
    case OraType::Char: return of(BaseType::Char, length);
    case OraType::Number: return of(BaseType::Number);
    case OraType::Date: return of(BaseType::Date);
    case OraType::Long:
    // CLOB reads as LONG in PL/SQL.
    case OraType::Clob: return of(BaseType::Long);
    case OraType::Rowid: return of(BaseType::Rowid);
    case OraType::Boolean: return of(BaseType::Boolean);
    case OraType::Cursor: return of(BaseType::RefCursor);
    // Unmapped OraTypes fall back to VARCHAR2 with the given length, 0 meaning no maximum.
    default: return of(BaseType::Varchar2);
    }
}

std::string PlType::name() const {
    switch (base) {
    case BaseType::Varchar2: return "VARCHAR2";
    case BaseType::Char: return "CHAR";
    case BaseType::Number: return "NUMBER";
    case BaseType::Integer: return "BINARY_INTEGER";
    case BaseType::Boolean: return "PL/SQL BOOLEAN";
    case BaseType::Date: return "DATE";
    case BaseType::Rowid: return "ROWID";
    case BaseType::Long: return "LONG";
    case BaseType::RefCursor: return "REF CURSOR";
    case BaseType::Record: return "PL/SQL RECORD";
    // Associative wins over varray; a collection with neither flag, or with no CollectionType
    // attached, is TABLE.
    case BaseType::Collection: return collection && collection->associative ? "PL/SQL TABLE" : collection && collection->varray ? "VARRAY" : "TABLE";
    case BaseType::FileType: return "PL/SQL RECORD";
    default: return "UNDEFINED";
    }
}

void valueError(const std::string& detail) {
    throw OraError(6502, "ORA-06502: PL/SQL: numeric or value error" + detail);
}

namespace {

const builtins::DateLanguage& dateLanguageOf(const ConversionContext& context) {
    const auto* language = builtins::findDateLanguage(context.nlsDateLanguage);
    // An unknown NLS_DATE_LANGUAGE falls back to American names instead of failing.
    return language ? *language : builtins::americanDateLanguage();
}

} // namespace

std::string valueToText(const Value& value, const PlType& type, const ConversionContext& context) {
    if (value.isNull()) return {};
    // Text is returned as it is, whatever the declared type.
    if (value.isText()) return value.asText();
    // A DATE is held as a number and written with NLS_DATE_FORMAT; this test must come before the
    // generic number case, which would print the raw number.
    if (type.base == BaseType::Date && value.isNumeric())
        return builtins::OracleDateFormat::compile(context.nlsDateFormat).format(value.asReal(), dateLanguageOf(context));
    // Booleans are held as integers, and any nonzero value writes TRUE.
    if (type.base == BaseType::Boolean) return value.asInteger() ? "TRUE" : "FALSE";
    if (value.isNumeric()) return builtins::numberToText(value, context.decimalCharacter);
    // RAW and BLOB bytes read as text are their hexadecimal digits, as RAWTOHEX writes them.
    if (value.isBlob()) {
        static const char digits[] = "0123456789ABCDEF";
        std::string hex;
        for (unsigned char b : value.asBlob().bytes) {
            // High nibble first; example: byte 0x3A gives "3" then "A".
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        return hex;
    }
    return {};
}

Value valueToNumber(const Value& value, const PlType& type, const ConversionContext& context) {
    (void)type;
    // NULL and numbers pass through unchanged; the declared type is not consulted.
    if (value.isNull() || value.isNumeric()) return value;
    if (value.isText()) {
        if (auto n = builtins::textToNumber(value.asText(), context.decimalCharacter)) return *n;
        valueError(": character to number conversion error");
    }
    // Neither text nor number, such as a blob, is a value error with no detail.
    valueError("");
}

Value valueToDate(const Value& value, const PlType& type, const ConversionContext& context) {
    if (value.isNull()) return value;
    if (value.isText())
        return Value::date(
            builtins::OracleDateFormat::compile(context.nlsDateFormat).parse(value.asText(), context.now, dateLanguageOf(context)));
    // A non-text value passes only when the declared type is DATE or unknown; anything else raises
    // error 932 with a PLS-00382 message.
    if (type.base == BaseType::Date || type.base == BaseType::Unknown) return value;
    throw OraError(932, "ORA-06550: PLS-00382: expression is of wrong type");
}

Value convertForAssignment(const Value& value, const PlType& from, const PlType& to, const ConversionContext& context) {
    if (value.isNull()) return value;
    switch (to.base) {
    case BaseType::Varchar2:
    case BaseType::Char:
    case BaseType::Long:
    case BaseType::Rowid: {
        // RAW and BLOB variables are character-typed here; they keep the bytes they are given.
        if (value.isBlob() && (to.base == BaseType::Varchar2 || to.base == BaseType::Long)) return value;
        std::string text = valueToText(value, from, context);
        // Too-long text fails unless the target is CHAR and only trailing blanks pass the limit;
        // example: "ab   " into CHAR(3) becomes "ab ", while "abcd" raises buffer too small.
        if (to.length > 0 && static_cast<int>(text.size()) > to.length) {
            if (to.base == BaseType::Char && text.find_last_not_of(' ') < static_cast<std::size_t>(to.length))
                text.resize(to.length);
            else
                valueError(": character string buffer too small");
        }
        // CHAR is blank-padded to its length; example: "ab" into CHAR(4) becomes "ab  ".
        if (to.base == BaseType::Char && to.length > 0 && static_cast<int>(text.size()) < to.length)
            text.append(to.length - text.size(), ' ');
        return characterValue(std::move(text));
    }
    case BaseType::Number: return valueToNumber(value, from, context);
    case BaseType::Integer: {
        Value n = valueToNumber(value, from, context);
        // A real is rounded half away from zero and must fit 32 bits; example: 2.5 becomes 3, and
        // 3e9 raises number precision too large.
        if (n.isReal()) {
            double r = std::round(n.asReal());
            if (std::fabs(r) > 2147483647.0) valueError(": number precision too large");
            return Value::integer(static_cast<std::int64_t>(r));
        }
        return n;
    }
    case BaseType::Date: return valueToDate(value, from, context);
    case BaseType::Boolean:
        // Only a BOOLEAN source or an integer value is accepted; anything else is a value error.
        if (from.base == BaseType::Boolean || value.isInteger()) return value;
        valueError("");
    // Records, cursors, collections and unknown targets take the value unchanged.
    default: return value;
    }
}

} // namespace engine::plsql
