// The kind of value a result field holds, which decides how the windows show and edit it.
#pragma once

namespace dbaccess {

enum class FieldType {
    String,    // VARCHAR2, CHAR
    Integer,   // NUMBER with scale 0 and a precision that fits 64 bits
    Float,     // any other NUMBER
    Date,
    Memo,      // LONG, CLOB
    Blob,      // BLOB, RAW, LONG RAW
    Rowid,
};

// Both back ends describe NUMBER columns by this one rule: whole numbers of up to 18 digits
// fit 64 bits and read as Integer; every other NUMBER reads as Float.
inline FieldType numberFieldType(int precision, int scale) {
    return scale == 0 && precision > 0 && precision <= 18 ? FieldType::Integer : FieldType::Float;
}

} // namespace dbaccess
