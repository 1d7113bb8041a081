// LOB and RAW functions, as SQL and DBMS_LOB give them: a BLOB or RAW counts bytes, a CLOB characters.
#pragma once

#include "engine/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine::builtins {

// A binary value (a SQLite blob) counts bytes; a character value characters. NULL for NULL.
Value lobLength(const Value& lob);
// DBMS_LOB.SUBSTR: `amount` bytes or characters from `offset` (1-based); NULL when an argument
// is NULL, `amount` is not in 1..32767, `offset` is below 1 or past the end.
Value lobSubstr(const Value& lob, std::optional<std::int64_t> amount, std::optional<std::int64_t> offset);
// DBMS_LOB.INSTR: where the `nth` occurrence of `pattern` starts at or after `offset`, 0 when
// there is none; NULL when an argument is NULL or `offset` or `nth` is below 1. A BLOB's pattern
// is RAW, written as hexadecimal text when it is given as text.
Value lobInstr(const Value& lob, const Value& pattern, std::optional<std::int64_t> offset, std::optional<std::int64_t> nth);
// HEXTORAW: ORA-01465 for a character that is no hexadecimal digit; an odd count of digits
// reads as if a 0 led them.
Value hexToRaw(const std::string& hex);

} // namespace engine::builtins
