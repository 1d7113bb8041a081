// Mapping the pages of a fresh buffer in one call, before rows are written into it.
#pragma once

#include <cstddef>

namespace dbaccess {

// A large fetch writes its values into buffers it has just allocated. Taking their pages one
// fault at a time is slow where a fault is dear (in a virtual machine a first touch costs tens
// of microseconds), so the whole pages of [data, data + bytes) are mapped writable at once.
// Pages mapped already stay as they are; where the system cannot do it, nothing happens.
void mapFreshPages(void* data, std::size_t bytes);

} // namespace dbaccess
