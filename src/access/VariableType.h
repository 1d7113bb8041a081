// The kinds of bind variables a statement can declare at run time.
#pragma once

namespace dbaccess {

enum class VariableType {
    String,        // text; an empty text is sent as NULL
    Integer,
    Float,
    Date,          // QDateTime
    Long,          // LONG text of any length
    PlSqlString,   // a PL/SQL string, usually OUT, with the buffer size given at declaration
    Rowid,
    Blob,          // QByteArray
    LongRaw,       // QByteArray
    Cursor,        // a REF CURSOR a block opens; read it with Query::openCursor
};

} // namespace dbaccess
