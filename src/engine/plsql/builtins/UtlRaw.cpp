/*
 * UTL_RAW's members over byte strings. rawArgument turns each argument into bytes, whether it
 * arrives as a BLOB value or as hex text; the member works on the byte vectors, and rawValue turns
 * the result back into a value, with no bytes meaning NULL. CONCAT, SUBSTR and COMPARE treat a
 * NULL argument as no bytes, while LENGTH and the two-argument bit operations return NULL for it.
 */
#include "engine/plsql/builtins/UtlRaw.h"

#include "engine/OraError.h"
#include "engine/builtins/LobFunctions.h"
#include "engine/plsql/builtins/BuiltinArguments.h"

#include <algorithm>

namespace engine::plsql {

// Text is read as hex digits through hexToRaw, and text that gives NULL becomes no bytes. Example:
// '0A1B' gives the bytes 0x0A and 0x1B.
std::vector<unsigned char> rawArgument(const Value& value) {
    if (value.isNull()) return {};
    if (value.isBlob()) return value.asBlob().bytes;
    Value raw = builtins::hexToRaw(textArgument(value));
    return raw.isNull() ? std::vector<unsigned char>() : raw.asBlob().bytes;
}

Value rawValue(std::vector<unsigned char> bytes) {
    // An empty result is returned as NULL, never as an empty BLOB.
    if (bytes.empty()) return Value();
    return Value::blob(std::move(bytes));
}

namespace {

// The longer value's bytes past the shorter one's end come along unchanged, as Oracle documents.
template <typename Op>
Value bitwise(const Value& a, const Value& b, Op op) {
    if (a.isNull() || b.isNull()) return Value();
    auto x = rawArgument(a), y = rawArgument(b);
    // The longer vector is kept as x, so the result has its length. Example: BIT_AND of 0F0F and
    // FF gives 0F0F.
    if (x.size() < y.size()) std::swap(x, y);
    for (std::size_t i = 0; i < y.size(); ++i) x[i] = static_cast<unsigned char>(op(x[i], y[i]));
    return rawValue(std::move(x));
}

} // namespace

UtlRaw::UtlRaw() {
    auto raw = [](const char* name) { return inParam(name, OraType::Blob); };
    std::vector<BuiltinParam> concat;
    // CONCAT takes up to twelve RAWs, each optional; an omitted one is NULL and adds no bytes.
    for (int i = 1; i <= 12; ++i) concat.push_back(inParam("R" + std::to_string(i), OraType::Blob, Value()));
    members_ = {
        {"CAST_TO_RAW", {inParam("C", OraType::Varchar2)}, OraType::Raw},
        {"CAST_TO_VARCHAR2", {raw("R")}, OraType::Varchar2},
        {"LENGTH", {raw("R")}, OraType::Number},
        {"CONCAT", concat, OraType::Raw},
        {"SUBSTR", {raw("R"), inParam("POS", OraType::Number), inParam("LEN", OraType::Number, Value())}, OraType::Raw},
        {"BIT_AND", {raw("R1"), raw("R2")}, OraType::Raw},
        {"BIT_OR", {raw("R1"), raw("R2")}, OraType::Raw},
        {"BIT_XOR", {raw("R1"), raw("R2")}, OraType::Raw},
        {"BIT_COMPLEMENT", {raw("R")}, OraType::Raw},
        {"REVERSE", {raw("R")}, OraType::Raw},
        {"COMPARE", {raw("R1"), raw("R2"), inParam("PAD", OraType::Blob, Value())}, OraType::Number},
    };
}

Value UtlRaw::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext&) {
    const std::string& m = member.name;
    if (m == "CAST_TO_RAW") {
        if (args[0].isNull()) return Value();
        const std::string text = textArgument(args[0]);
        return rawValue(std::vector<unsigned char>(text.begin(), text.end()));
    }
    if (m == "CAST_TO_VARCHAR2") {
        auto bytes = rawArgument(args[0]);
        // The bytes are copied unchanged into the text, with no character set conversion.
        return Value::text(std::string(bytes.begin(), bytes.end()));
    }
    if (m == "LENGTH") return args[0].isNull() ? Value() : Value::integer(static_cast<std::int64_t>(rawArgument(args[0]).size()));
    if (m == "CONCAT") {
        std::vector<unsigned char> all;
        for (const auto& a : args) {
            auto bytes = rawArgument(a);
            all.insert(all.end(), bytes.begin(), bytes.end());
        }
        // The limit applies to the joined total, not to each argument.
        if (all.size() > 32767) throw oraError(6502, ": raw variable length too long");
        return rawValue(std::move(all));
    }
    if (m == "SUBSTR") {
        auto bytes = rawArgument(args[0]);
        const auto size = static_cast<std::int64_t>(bytes.size());
        auto pos = integerArgument(args[1]).value_or(0);
        if (bytes.empty()) return Value();
        // A negative POS counts from the end. Example: with 5 bytes, POS -2 becomes 4, the fourth
        // byte. POS 0 or a NULL POS stays below 1 and raises ORA-06502; an empty value returns
        // NULL before this check.
        if (pos < 0) pos = size + pos + 1;
        if (pos < 1 || pos > size)
            throw oraError(6502, "");
        // Without LEN the rest from POS is taken; a LEN that reaches past the end raises ORA-06502
        // rather than being cut short. Example: with 5 bytes and POS 4, LEN 3 would end at 6 and
        // fails, while LEN 2 gives bytes 4 and 5.
        std::int64_t len = args[2].isNull() ? size - pos + 1 : integerArgument(args[2]).value_or(0);
        if (len < 1 || pos + len - 1 > size) throw oraError(6502, "");
        return rawValue(std::vector<unsigned char>(bytes.begin() + (pos - 1), bytes.begin() + (pos - 1 + len)));
    }
    if (m == "BIT_AND") return bitwise(args[0], args[1], [](unsigned a, unsigned b) { return a & b; });
    if (m == "BIT_OR") return bitwise(args[0], args[1], [](unsigned a, unsigned b) { return a | b; });
    if (m == "BIT_XOR") return bitwise(args[0], args[1], [](unsigned a, unsigned b) { return a ^ b; });
    if (m == "BIT_COMPLEMENT" || m == "REVERSE") {
        auto bytes = rawArgument(args[0]);
        if (m == "REVERSE") std::reverse(bytes.begin(), bytes.end());
        else for (auto& b : bytes) b = static_cast<unsigned char>(~b);
        return rawValue(std::move(bytes));
    }
    if (m == "COMPARE") {
        // 0 when equal, else the first position where they differ; the shorter is padded with PAD's first byte
        auto x = rawArgument(args[0]), y = rawArgument(args[1]);
        auto pad = rawArgument(args[2]);
        // Without PAD the shorter value is padded with zero bytes. Example: 0102 against 010200
        // gives 0, and 0102 against 010201 gives 3.
        const unsigned char fill = pad.empty() ? 0 : pad[0];
        const std::size_t n = std::max(x.size(), y.size());
        for (std::size_t i = 0; i < n; ++i) {
            unsigned char a = i < x.size() ? x[i] : fill, b = i < y.size() ? y[i] : fill;
            if (a != b) return Value::integer(static_cast<std::int64_t>(i + 1));
        }
        return Value::integer(0);
    }
    throw unimplemented("UTL_RAW." + m);
}

} // namespace engine::plsql
