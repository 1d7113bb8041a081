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

} // namespace dbaccess
