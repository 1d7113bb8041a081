// Packs a row's values into one BLOB for the undo log, and unpacks it again.
#pragma once

#include "engine/Value.h"

#include <vector>

namespace engine::server {

std::vector<unsigned char> packRow(const std::vector<Value>& values);
// Throws ORA-00600 on bytes that packRow did not write.
std::vector<Value> unpackRow(const unsigned char* data, std::size_t size);

} // namespace engine::server
