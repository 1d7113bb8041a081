// Mapping a fresh buffer's pages in one call.
#include "access/FreshPages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace dbaccess {

void mapFreshPages(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // The pages wholly inside the buffer; one it shares with its neighbours is mapped already.
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t last = (start + bytes) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace dbaccess
