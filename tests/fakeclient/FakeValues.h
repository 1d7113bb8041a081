// Values between the engine and the client's buffers, in the external types the call interface defines.
#pragma once

#include "DocumentedOci.h"
#include "ServerTypes.h"
#include "engine/Cursor.h"
#include "engine/Value.h"

#include <string>
#include <vector>

namespace fakeclient {

// The engine type a bind of external type `dty` carries.
engine::OraType bindType(ub2 dty);

// Reads a value the client hands over: `length` bytes at `data` in external type `dty`.
// Throws engine::OraError for a type the library does not take.
engine::Value readExternal(ub2 dty, const void* data, std::size_t length);

// Writes `value` (of Oracle type `type`) as external type `dty` into `out`, which keeps its room
// from call to call; throws engine::OraError when the value cannot take that form (ORA-00932).
void writeExternal(const engine::Value& value, engine::OraType type, ub2 dty, std::string& out);

// NUMBER's internal bytes (exponent byte and base-100 mantissa) for a whole or a real number,
// appended to `out`.
void appendNumberBytes(const engine::Value& number, std::string& out);

// The column as a description gives it: the type a test declared for its name, or the type code,
// size and scale the server gives for its engine type.
ServerType describedType(const engine::ColumnDescription& column);

} // namespace fakeclient
