// Packs a row's values into one BLOB for the undo log, and unpacks it again.
#pragma once

#include "engine/Value.h"

#include <cstdint>
#include <vector>

struct sqlite3;

namespace engine::server {

std::vector<unsigned char> packRow(const std::vector<Value>& values);
// The row SQLite's pre-update hook is about to change or delete, packed as packRow packs the row
// id followed by its old values, read straight from SQLite (the hook runs once per row changed).
std::vector<unsigned char> packOldRow(sqlite3* db, std::int64_t rowid);
// Throws ORA-00600 on bytes that packRow did not write.
std::vector<Value> unpackRow(const unsigned char* data, std::size_t size);

} // namespace engine::server
