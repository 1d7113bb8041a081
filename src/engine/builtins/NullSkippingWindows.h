// The window functions behind FIRST_VALUE, LAST_VALUE, LAG and LEAD ... IGNORE NULLS.
#pragma once

struct sqlite3;

namespace engine::builtins {

//   ORA_FIRST_NOT_NULL(x [, n])   the n-th (default first) value of the frame that is not NULL
//   ORA_LAST_NOT_NULL(x [, n])    the same counted from the frame's end
void registerNullSkippingWindows(sqlite3* db);

} // namespace engine::builtins
