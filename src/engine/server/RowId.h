// Oracle-looking row ids: 18 characters that carry the object number and SQLite's rowid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::server {

// OOOOOOFFFBBBBBBRRR in Oracle's base-64 alphabet: object, file, block and row slot. The
// SQLite rowid is spread over file, block and slot, so the text is stable for a row.
std::string encodeRowId(std::int64_t objectId, std::int64_t rowid);
constexpr std::size_t kRowIdLength = 18;
// The same into a buffer of its own: a query's ROWID column is made for every row it reads.
void encodeRowId(std::int64_t objectId, std::int64_t rowid, char (&out)[kRowIdLength]);

struct DecodedRowId {
    std::int64_t objectId = 0;
    std::int64_t rowid = 0;
};

// Nothing for text that is not a row id this engine wrote (the caller raises ORA-01410).
std::optional<DecodedRowId> decodeRowId(std::string_view text);

} // namespace engine::server
