// The session's PL/SQL memory against its cap.
#include "engine/plsql/PlMemoryAccount.h"

#include "engine/plsql/PlError.h"

#include <string>

namespace engine::plsql {

void PlMemoryAccount::charge(std::int64_t bytes) {
    const std::int64_t limit = limit_.load();
    if (bytes > 0 && limit > 0 && used_.load() + bytes > limit)
        throw PlError(4030, "ORA-04030: out of process memory when trying to allocate " + std::to_string(bytes) +
                                " bytes (PLS non-lib hp,PL/SQL collection)");
    used_ += bytes;
}

} // namespace engine::plsql
