/*
 * Implements DBMS_LOB's in-memory members on the values the caller holds, with no locator state.
 * Each call loads its LOB arguments into a Lob, edits units there, and stores the result back
 * through the IN OUT arguments. A Lob is binary or character according to its value, and a NULL
 * destination takes the kind of its source, so writing a BLOB buffer into a NULL locator gives a
 * BLOB. Offsets arrive 1-based and become 0-based through offsetArgument, and amounts pass through
 * unitArgument. lobConstant supplies the package's named constants.
 */
#include "engine/plsql/builtins/LobWriting.h"

#include "engine/OraError.h"
#include "engine/builtins/Utf8.h"
#include "engine/plsql/builtins/BuiltinArguments.h"

#include <algorithm>
#include <map>

namespace engine::plsql {

namespace {

// A LOB's content as units: bytes of a BLOB, characters of a CLOB.
struct Lob {
    // Decides which of chars and bytes holds the content, and what units size and write count in.
    bool binary = false;
    std::u32string chars;
    std::vector<unsigned char> bytes;

    // A NULL value has no content, and binaryWhenNull picks its kind, so a NULL destination can
    // follow its source.
    static Lob of(const Value& v, bool binaryWhenNull = false) {
        Lob lob;
        lob.binary = v.isBlob() || (v.isNull() && binaryWhenNull);
        if (v.isBlob()) lob.bytes = v.asBlob().bytes;
        else if (!v.isNull()) lob.chars = builtins::decodeUtf8(textArgument(v));
        return lob;
    }
    std::size_t size() const { return binary ? bytes.size() : chars.size(); }
    Value value() const {
        // An empty BLOB becomes NULL, while a CLOB always returns text, even when empty.
        if (binary) return bytes.empty() ? Value() : Value::blob(bytes);
        return Value::text(builtins::encodeUtf8(chars));
    }
    // `count` units of `from` from its unit `start` (0-based), written at `at`, the gap filled
    // with blanks (CLOB) or zero bytes (BLOB).
    void write(std::size_t at, const Lob& from, std::size_t start, std::size_t count) {
        if (binary) {
            if (bytes.size() < at) bytes.resize(at, 0);
            // Copying stops early at the end of from, so count may exceed what is there.
            for (std::size_t i = 0; i < count && start + i < from.size(); ++i) {
                // When kinds are mixed the copy goes unit by unit: a character written into a BLOB
                // keeps only its low 8 bits, and a byte written into a CLOB becomes the character
                // with that code.
                unsigned char b = from.binary ? from.bytes[start + i] : static_cast<unsigned char>(from.chars[start + i]);
                if (at + i < bytes.size()) bytes[at + i] = b;
                else bytes.push_back(b);
            }
        } else {
            if (chars.size() < at) chars.resize(at, U' ');
            for (std::size_t i = 0; i < count && start + i < from.size(); ++i) {
                char32_t c = from.binary ? from.bytes[start + i] : from.chars[start + i];
                if (at + i < chars.size()) chars[at + i] = c;
                else chars.push_back(c);
            }
        }
    }
    void resize(std::size_t n) {
        // Only shrinks; an n beyond the current size leaves the content unchanged.
        if (binary) bytes.resize(std::min(n, bytes.size()));
        else chars.resize(std::min(n, chars.size()));
    }
};

std::size_t unitArgument(const Value& v, std::size_t fallback) {
    auto n = integerArgument(v);
    // A NULL gives the caller's fallback.
    if (!n) return fallback;
    // ORA-21560: argument is null, invalid, or out of range
    if (*n < 0) throw oraError(21560, "argument is null, invalid, or out of range");
    return static_cast<std::size_t>(*n);
}

std::size_t offsetArgument(const Value& v) {
    // A NULL offset counts as 1; offsets are returned 0-based, and 0 or less raises ORA-21560.
    auto n = integerArgument(v).value_or(1);
    if (n < 1) throw oraError(21560, "argument is null, invalid, or out of range");
    return static_cast<std::size_t>(n - 1);
}

} // namespace

std::vector<BuiltinMember> lobWritingMembers() {
    // Every LOB parameter is declared Blob; whether it holds a BLOB or a CLOB is decided per call
    // from the value.
    const auto lob = [](const char* name) { return inOutParam(name, OraType::Blob); };
    const auto in = [](const char* name, OraType type, std::optional<Value> def = std::nullopt) {
        return inParam(name, type, std::move(def));
    };
    // DUR defaults to 10, the SESSION constant, and COMPARE's amount defaults to 4294967295 with
    // its offsets at 1.
    return {
        {"CREATETEMPORARY", {lob("LOB_LOC"), in("CACHE", OraType::Boolean), in("DUR", OraType::Number, Value::integer(10))}, {}},
        {"FREETEMPORARY", {lob("LOB_LOC")}, {}},
        {"APPEND", {lob("DEST_LOB"), in("SRC_LOB", OraType::Blob)}, {}},
        {"WRITEAPPEND", {lob("LOB_LOC"), in("AMOUNT", OraType::Number), in("BUFFER", OraType::Blob)}, {}},
        {"WRITE", {lob("LOB_LOC"), in("AMOUNT", OraType::Number), in("OFFSET", OraType::Number), in("BUFFER", OraType::Blob)}, {}},
        {"READ", {in("LOB_LOC", OraType::Blob), inOutParam("AMOUNT", OraType::Number), in("OFFSET", OraType::Number),
                  outParam("BUFFER", OraType::Blob)}, {}},
        {"COPY", {lob("DEST_LOB"), in("SRC_LOB", OraType::Blob), in("AMOUNT", OraType::Number),
                  in("DEST_OFFSET", OraType::Number, Value::integer(1)), in("SRC_OFFSET", OraType::Number, Value::integer(1))}, {}},
        {"TRIM", {lob("LOB_LOC"), in("NEWLEN", OraType::Number)}, {}},
        {"ERASE", {lob("LOB_LOC"), inOutParam("AMOUNT", OraType::Number), in("OFFSET", OraType::Number, Value::integer(1))}, {}},
        {"COMPARE", {in("LOB_1", OraType::Blob), in("LOB_2", OraType::Blob), in("AMOUNT", OraType::Number, Value::integer(4294967295LL)),
                     in("OFFSET_1", OraType::Number, Value::integer(1)), in("OFFSET_2", OraType::Number, Value::integer(1))},
         OraType::Number},
        {"ISTEMPORARY", {in("LOB_LOC", OraType::Blob)}, OraType::Number},
        {"OPEN", {lob("LOB_LOC"), in("OPEN_MODE", OraType::Number, Value::integer(1))}, {}},
        {"CLOSE", {lob("LOB_LOC")}, {}},
        {"ISOPEN", {in("LOB_LOC", OraType::Blob)}, OraType::Number},
    };
}

std::optional<Value> lobConstant(const std::string& name) {
    static const std::map<std::string, std::int64_t> constants = {
        {"LOB_READONLY", 0}, {"LOB_READWRITE", 1}, {"SESSION", 10}, {"CALL", 12},
        {"FILE_READONLY", 0},
        {"DEFAULT_CSID", 0}, {"DEFAULT_LANG_CTX", 0}, {"NO_WARNING", 0}, {"WARN_INCONVERTIBLE_CHAR", 1},
    };
    // LOBMAXSIZE is past the int64 range, so it is returned as a real, which countArgument and
    // countOf read as all of it.
    if (name == "LOBMAXSIZE") return Value::real(18446744073709551615.0);   // 2 to the 64th, less one
    auto it = constants.find(name);
    // Any other name yields nothing.
    if (it == constants.end()) return std::nullopt;
    return Value::integer(it->second);
}

std::optional<Value> callLobWriting(const BuiltinMember& member, std::vector<Value>& args) {
    const std::string& m = member.name;
    if (m == "CREATETEMPORARY" || m == "FREETEMPORARY") {
        // No temporary LOB is allocated; the locator is only reset to NULL.
        args[0] = Value();
        return Value();
    }
    // OPEN and CLOSE keep no state for these LOBs.
    if (m == "OPEN" || m == "CLOSE") return Value();
    // A NULL locator answers NULL; otherwise every LOB reports itself temporary and none reports
    // itself open.
    if (m == "ISOPEN" || m == "ISTEMPORARY") return args[0].isNull() ? Value() : Value::integer(m == "ISTEMPORARY" ? 1 : 0);
    if (m == "APPEND" || m == "WRITEAPPEND" || m == "WRITE") {
        // The buffer sits at position 1 for APPEND, 3 for WRITE and 2 for WRITEAPPEND.
        const Value& source = args[m == "APPEND" ? 1 : m == "WRITE" ? 3 : 2];
        Lob dest = Lob::of(args[0], source.isBlob());
        Lob src = Lob::of(source);
        // APPEND copies the whole source. For the others a NULL amount means all of it, and an
        // amount larger than the source raises ORA-21560.
        std::size_t amount = m == "APPEND" ? src.size() : unitArgument(args[1], src.size());
        if (amount > src.size()) throw oraError(21560, "argument is null, invalid, or out of range");
        // For example, a WRITE of XY with amount 2 at offset 5 on abc gives at 4, pads one blank
        // and yields 'abc XY'.
        std::size_t at = m == "WRITE" ? offsetArgument(args[2]) : dest.size();
        dest.write(at, src, 0, amount);
        args[0] = dest.value();
        return Value();
    }
    if (m == "READ") {
        Lob src = Lob::of(args[0]);
        // A NULL amount reads nothing.
        std::size_t amount = unitArgument(args[1], 0);
        std::size_t from = offsetArgument(args[2]);
        // Reading at or past the end raises NO_DATA_FOUND, so any read from an empty or NULL LOB
        // does.
        if (from >= src.size()) throw oraError(1403, "no data found");
        Lob out;
        out.binary = src.binary;
        out.write(0, src, from, amount);
        // AMOUNT comes back as the units actually read, which is fewer than asked near the end.
        args[1] = Value::integer(static_cast<std::int64_t>(out.size()));
        args[3] = out.value();
        return Value();
    }
    if (m == "COPY") {
        Lob src = Lob::of(args[1]);
        // Built with src.binary, so a NULL destination takes the source's kind.
        Lob dest = Lob::of(args[0], src.binary);
        std::size_t from = offsetArgument(args[4]);
        // A NULL amount copies nothing, and an amount past the source end copies what remains
        // without error.
        dest.write(offsetArgument(args[3]), src, from, unitArgument(args[2], 0));
        args[0] = dest.value();
        return Value();
    }
    if (m == "TRIM") {
        Lob lob = Lob::of(args[0]);
        std::size_t n = unitArgument(args[1], 0);
        // TRIM only shortens, and a NULL length trims to empty.
        if (n > lob.size()) throw oraError(22926, "specified trim length is greater than current LOB value's length");
        lob.resize(n);
        args[0] = lob.value();
        return Value();
    }
    if (m == "ERASE") {
        Lob lob = Lob::of(args[0]);
        std::size_t from = offsetArgument(args[2]);
        std::size_t amount = unitArgument(args[1], 0);
        std::size_t erased = 0;
        // Erasing overwrites units in place with zero bytes or blanks and keeps the length. For
        // abcdef with amount 10 at offset 4, d, e and f become blanks and AMOUNT returns 3.
        for (std::size_t i = from; i < lob.size() && erased < amount; ++i, ++erased) {
            if (lob.binary) lob.bytes[i] = 0;
            else lob.chars[i] = U' ';
        }
        args[0] = lob.value();
        args[1] = Value::integer(static_cast<std::int64_t>(erased));
        return Value();
    }
    if (m == "COMPARE") {
        // A NULL on either side makes the result NULL.
        if (args[0].isNull() || args[1].isNull()) return Value();
        Lob a = Lob::of(args[0]), b = Lob::of(args[1]);
        std::size_t amount = unitArgument(args[2], 0);
        std::size_t i = offsetArgument(args[3]), j = offsetArgument(args[4]);
        // Compares unit by unit for up to amount units from each offset, and a NULL amount
        // compares nothing and returns 0.
        for (std::size_t k = 0; k < amount; ++k, ++i, ++j) {
            bool endA = i >= a.size(), endB = j >= b.size();
            if (endA && endB) break;
            // When one side runs out first, that side counts as smaller.
            if (endA != endB) return Value::integer(endA ? -1 : 1);
            // Bytes and characters compare as plain numbers, so a BLOB can be compared with a
            // CLOB.
            char32_t x = a.binary ? a.bytes[i] : a.chars[i];
            char32_t y = b.binary ? b.bytes[j] : b.chars[j];
            if (x != y) return Value::integer(x < y ? -1 : 1);
        }
        return Value::integer(0);
    }
    // Any other member is not handled here.
    return std::nullopt;
}

} // namespace engine::plsql
