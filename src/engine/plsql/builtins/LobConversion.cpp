/*
 * Implements the two DBMS_LOB conversion members on plain values. CONVERTTOBLOB takes characters
 * of the text and writes their UTF-8 bytes into the destination, and CONVERTTOCLOB decodes bytes
 * as UTF-8 into characters. Both read the same eight argument positions and validate the amount
 * and the 1-based offsets the same way. Both write into the destination at the offset, padding any
 * gap, and hand back advanced offsets and a zero warning through the IN OUT arguments. The
 * character set id and language context are never read.
 */
#include "engine/plsql/builtins/LobConversion.h"

#include "engine/OraError.h"
#include "engine/builtins/Utf8.h"
#include "engine/plsql/builtins/BuiltinArguments.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>

namespace engine::plsql {

namespace {

// Argument positions, the same in both members.
enum Arg : std::size_t { Dest, Source, Amount, DestOffset, SourceOffset, Csid, LangContext, Warning };

// An offset or amount as a count: LOBMAXSIZE and other huge values mean "all of it".
std::int64_t countArgument(const Value& value, std::int64_t whenNull) {
    auto n = numberArgument(value);
    // A NULL yields whenNull, and both callers pass 0, so a NULL offset is rejected by
    // checkOffsets while a NULL amount converts nothing.
    if (!n) return whenNull;
    // Anything from 2147483647 up, LOBMAXSIZE included, becomes the largest int64, which the min()
    // calls in toBlob and toClob then cut to what the source holds.
    if (*n >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(*n);
}

void checkOffsets(std::int64_t amount, std::int64_t destOffset, std::int64_t sourceOffset) {
    if (amount < 0 || destOffset < 1 || sourceOffset < 1)
        throw oraError(21560, "argument is null, invalid, or out of range");
}

std::vector<unsigned char> bytesOf(const Value& value) {
    if (value.isNull()) return {};
    if (value.isBlob()) return value.asBlob().bytes;
    const std::string text = textArgument(value);
    return {text.begin(), text.end()};
}

Value toBlob(std::vector<Value>& args) {
    const std::u32string source = builtins::decodeUtf8(textArgument(args[Source]));
    const std::int64_t amount = countArgument(args[Amount], 0);
    const std::int64_t destOffset = countArgument(args[DestOffset], 0), sourceOffset = countArgument(args[SourceOffset], 0);
    checkOffsets(amount, destOffset, sourceOffset);
    // The source offset counts characters from 1, and from is clamped to the source length, so
    // source.size() - from below cannot go negative.
    const auto from = static_cast<std::size_t>(std::min<std::int64_t>(sourceOffset - 1, static_cast<std::int64_t>(source.size())));
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(amount, static_cast<std::int64_t>(source.size() - from)));
    // For source héllo with SRC_OFFSET 2 and AMOUNT 3, from is 1 and count is 3, so piece is the 4
    // UTF-8 bytes of éll.
    const std::string piece = builtins::encodeUtf8(source.substr(from, count));
    std::vector<unsigned char> dest = bytesOf(args[Dest]);
    const auto at = static_cast<std::size_t>(destOffset - 1);
    // When DEST_OFFSET lies beyond the current end, the bytes in between are filled with zeros.
    if (dest.size() < at + piece.size()) dest.resize(at + piece.size(), 0);
    std::copy(piece.begin(), piece.end(), dest.begin() + static_cast<std::ptrdiff_t>(at));
    // An empty result is stored as NULL rather than as an empty BLOB.
    args[Dest] = dest.empty() ? Value::null() : Value::blob(std::move(dest));
    // Each offset advances in its own unit: the destination by bytes written and the source by
    // characters read, so the héllo example adds 4 to DEST_OFFSET and 3 to SRC_OFFSET.
    args[DestOffset] = Value::integer(destOffset + static_cast<std::int64_t>(piece.size()));
    args[SourceOffset] = Value::integer(sourceOffset + static_cast<std::int64_t>(count));
    args[Warning] = Value::integer(0);
    return Value::null();
}

Value toClob(std::vector<Value>& args) {
    const std::vector<unsigned char> source = bytesOf(args[Source]);
    const std::int64_t amount = countArgument(args[Amount], 0);
    const std::int64_t destOffset = countArgument(args[DestOffset], 0), sourceOffset = countArgument(args[SourceOffset], 0);
    checkOffsets(amount, destOffset, sourceOffset);
    // Here the source offset and amount count bytes, and only the selected bytes are decoded as
    // UTF-8 into characters.
    const auto from = static_cast<std::size_t>(std::min<std::int64_t>(sourceOffset - 1, static_cast<std::int64_t>(source.size())));
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(amount, static_cast<std::int64_t>(source.size() - from)));
    const std::u32string piece = builtins::decodeUtf8(std::string(source.begin() + static_cast<std::ptrdiff_t>(from),
                                                                  source.begin() + static_cast<std::ptrdiff_t>(from + count)));
    std::u32string dest = builtins::decodeUtf8(textArgument(args[Dest]));
    const auto at = static_cast<std::size_t>(destOffset - 1);
    // A gap before DEST_OFFSET is filled with blanks.
    if (dest.size() < at + piece.size()) dest.resize(at + piece.size(), U' ');
    std::copy(piece.begin(), piece.end(), dest.begin() + static_cast<std::ptrdiff_t>(at));
    args[Dest] = Value::text(builtins::encodeUtf8(dest));
    // The destination advances by characters and the source by bytes, the reverse of toBlob.
    args[DestOffset] = Value::integer(destOffset + static_cast<std::int64_t>(piece.size()));
    args[SourceOffset] = Value::integer(sourceOffset + static_cast<std::int64_t>(count));
    args[Warning] = Value::integer(0);
    return Value::null();
}

} // namespace

std::vector<BuiltinMember> lobConversionMembers() {
    std::vector<BuiltinMember> members;
    // Each tuple gives the member name, the destination type and the source type, and the source
    // parameter's name follows the direction.
    for (auto [name, dest, source] : {std::tuple{"CONVERTTOBLOB", OraType::Blob, OraType::Clob},
                                      std::tuple{"CONVERTTOCLOB", OraType::Clob, OraType::Blob}}) {
        members.push_back({name,
                           {inOutParam("DEST_LOB", dest), inParam(dest == OraType::Blob ? "SRC_CLOB" : "SRC_BLOB", source),
                            inParam("AMOUNT", OraType::Number), inOutParam("DEST_OFFSET", OraType::Number),
                            inOutParam("SRC_OFFSET", OraType::Number), inParam("BLOB_CSID", OraType::Number),
                            inOutParam("LANG_CONTEXT", OraType::Number), outParam("WARNING", OraType::Number)},
                           std::nullopt});
    }
    return members;
}

std::optional<Value> callLobConversion(const BuiltinMember& member, std::vector<Value>& args) {
    // Dispatch is by exact member name.
    if (member.name == "CONVERTTOBLOB") return toBlob(args);
    if (member.name == "CONVERTTOCLOB") return toClob(args);
    return std::nullopt;
}

} // namespace engine::plsql
