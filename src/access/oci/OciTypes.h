// Codes of the Oracle call interface that the client back end maps to the access layer's kinds.
#pragma once

#include "access/FieldType.h"
#include "access/StatementKind.h"
#include "access/VariableType.h"

namespace dbaccess::oci {

// External data type codes (SQLT_*) as the call interface documents them.
enum class ExternalType : int {
    Chr = 1,        // VARCHAR2
    Num = 2,        // NUMBER
    Int = 3,        // signed integer
    Flt = 4,        // floating point
    Str = 5,        // zero-terminated string
    Lng = 8,        // LONG
    Rid = 11,       // ROWID (old form)
    Dat = 12,       // DATE, 7 bytes
    Bin = 23,       // RAW
    Lbi = 24,       // LONG RAW
    Afc = 96,       // CHAR
    Rdd = 104,      // ROWID descriptor
    Clob = 112,
    Blob = 113,
    Rset = 116,     // REF CURSOR
};

// Statement types (OCI_ATTR_STMT_TYPE) after a parse.
enum class StatementType : int {
    Select = 1, Update = 2, Delete = 3, Insert = 4, Create = 5, Drop = 6, Alter = 7,
    Begin = 8, Declare = 9, Call = 10, Merge = 16,
};

ExternalType bindType(VariableType type);
FieldType fieldType(ExternalType columnType, int precision, int scale);
StatementKind statementKind(int statementType);

} // namespace dbaccess::oci
