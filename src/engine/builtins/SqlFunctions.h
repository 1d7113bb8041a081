// Oracle's scalar SQL functions as SQLite functions named ORA_*, which the SQL compiler emits.
#pragma once

#include "engine/builtins/FunctionHost.h"

struct sqlite3;

namespace engine::builtins {

// Registers on `db`, with `host` as every function's user data (it must outlive the
// connection or the next registration):
//   conversion  ORA_TO_CHAR_DATE(d[,mask]) ORA_TO_CHAR_NUMBER(n[,mask]) ORA_TO_DATE(x[,mask])
//               ORA_TO_NUMBER(x[,mask]) ORA_TEXT_TO_NUMBER(x)
//   text        ORA_CONCAT(a,b) ORA_SUBSTR ORA_INSTR ORA_LENGTH ORA_UPPER ORA_LOWER ORA_INITCAP
//               ORA_LPAD ORA_RPAD ORA_LTRIM ORA_RTRIM ORA_TRIM(s) ORA_TRIM_FULL(mode,char,s)
//               ORA_REPLACE ORA_TRANSLATE ORA_CHR ORA_ASCII
//   number      ORA_DIV(a,b) ORA_TRUNC_NUMBER ORA_ROUND_NUMBER ORA_MOD ORA_ABS ORA_SIGN ORA_FLOOR
//               ORA_CEIL ORA_POWER ORA_SQRT ORA_GREATEST(...) ORA_LEAST(...)
//   date        ORA_TRUNC_DATE(d[,fmt]) ORA_ROUND_DATE(d[,fmt]) ORA_ADD_MONTHS ORA_MONTHS_BETWEEN
//               ORA_LAST_DAY
//   session     ORA_SYSDATE() ORA_USER() ORA_UID() ORA_USERENV(p)
// A failing function reports the full Oracle message ("ORA-01722: invalid number") as its
// SQLite error text. A mask or format argument that is absent or NULL means the session's
// NLS_DATE_FORMAT (dates) or Oracle's mask-free text (numbers). Functions whose result
// depends on the session or the clock are registered as not deterministic.
// Conventions the compiler can rely on: a date is a REAL Julian day; text where a date is
// expected is read with NLS_DATE_FORMAT; text where a number is expected is converted
// (ORA-01722); numbers where text is expected are written as TO_CHAR(n) writes them.
// GREATEST and LEAST compare as the type of their first argument, so a date compared
// with date texts needs the texts converted by the compiler first.
void registerSqlFunctions(sqlite3* db, FunctionHost& host);

} // namespace engine::builtins
