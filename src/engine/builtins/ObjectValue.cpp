#include "engine/builtins/ObjectValue.h"

#include "engine/OraError.h"
#include "engine/builtins/CollectionValue.h"
#include "engine/builtins/NumberText.h"
#include "engine/builtins/OracleDateFormat.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

namespace engine::builtins {

namespace {

// The byte of the collection mark that tells an object from a collection.
constexpr std::size_t kKindByte = 3;
constexpr unsigned char kCollectionKind = 'C';
constexpr unsigned char kObjectKind = 'O';

bool hasKind(const Value& value, unsigned char kind) {
    if (!value.isBlob()) return false;
    const auto& bytes = value.asBlob().bytes;
    if (bytes.size() <= kKindByte || bytes[kKindByte] != kind) return false;
    std::vector<unsigned char> probe(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(bytes.size(), 8)));
    probe[kKindByte] = kCollectionKind;
    return isCollectionBytes(probe.data(), probe.size());
}

// Reads one shape of the type description at `at`.
struct Shape {
    char kind = 'T';
    std::string name;
    std::vector<Shape> parts;
};

Shape readShape(const std::string& text, std::size_t& at) {
    Shape s;
    if (at >= text.size()) return s;
    s.kind = text[at++];
    if (s.kind != 'O' && s.kind != 'C') return s;
    std::size_t open = text.find('(', at);
    if (open == std::string::npos) return s;
    s.name = text.substr(at, open - at);
    at = open + 1;
    while (at < text.size() && text[at] != ')') {
        s.parts.push_back(readShape(text, at));
        if (at < text.size() && text[at] == ',') ++at;
    }
    ++at;
    return s;
}

void writeValue(const Value& value, const Shape& shape, const OracleDateFormat& dates, std::string& out);

void writeList(const std::vector<Value>& values, const std::vector<Shape>& shapes, const OracleDateFormat& dates, std::string& out) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ", ";
        static const Shape text;
        writeValue(values[i], i < shapes.size() ? shapes[i] : text, dates, out);
    }
}

void writeValue(const Value& value, const Shape& shape, const OracleDateFormat& dates, std::string& out) {
    if (value.isNull()) {
        out += "NULL";
        return;
    }
    switch (shape.kind) {
    case 'O': {
        out += shape.name + "(";
        writeList(decodeObject(value), shape.parts, dates, out);
        out += ")";
        return;
    }
    case 'C': {
        out += shape.name + "(";
        const Shape element = shape.parts.empty() ? Shape() : shape.parts[0];
        bool first = true;
        for (const auto& row : decodeCollection(value)) {
            if (!first) out += ", ";
            first = false;
            if (element.kind == 'O') {
                out += element.name + "(";
                writeList(row, element.parts, dates, out);
                out += ")";
            } else {
                writeValue(row.empty() ? Value() : row[0], element, dates, out);
            }
        }
        out += ")";
        return;
    }
    case 'N': out += value.isNumeric() ? numberToText(value) : value.isText() ? value.asText() : "NULL"; return;
    case 'D': out += "'" + (value.isNumeric() ? dates.format(value.asReal()) : std::string()) + "'"; return;
    case 'B': {
        static const char* hex = "0123456789ABCDEF";
        out += "'";
        if (value.isBlob())
            for (unsigned char b : value.asBlob().bytes) (out += hex[b >> 4]) += hex[b & 15];
        out += "'";
        return;
    }
    default: {
        std::string text = value.isText() ? value.asText() : value.isNumeric() ? numberToText(value) : std::string();
        out += "'";
        for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
        out += "'";
        return;
    }
    }
}

void fail(sqlite3_context* ctx, const OraError& error) { sqlite3_result_error(ctx, error.message().c_str(), -1); }

void objectFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::vector<Value> attributes;
    for (int i = 0; i < argc; ++i) attributes.push_back(sqlite::valueOf(argv[i]));
    sqlite::setResult(ctx, encodeObject(attributes));
}

void attributeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    try {
        Value object = sqlite::valueOf(argv[0]);
        if (object.isNull()) return sqlite3_result_null(ctx);
        auto attributes = decodeObject(object);
        auto n = static_cast<std::size_t>(sqlite3_value_int64(argv[1]));
        if (n >= attributes.size()) return sqlite3_result_null(ctx);
        sqlite::setResult(ctx, attributes[n]);
    } catch (const OraError& e) {
        fail(ctx, e);
    }
}

void setAttributeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    try {
        Value object = sqlite::valueOf(argv[0]);
        // an attribute of an atomically null object cannot be set: Oracle's ORA-22805
        if (object.isNull()) throw oraError(22805, "cannot insert NULL object into object tables or nested tables");
        auto attributes = decodeObject(object);
        auto n = static_cast<std::size_t>(sqlite3_value_int64(argv[1]));
        if (n < attributes.size()) attributes[n] = sqlite::valueOf(argv[2]);
        sqlite::setResult(ctx, encodeObject(attributes));
    } catch (const OraError& e) {
        fail(ctx, e);
    }
}

void textFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    try {
        Value value = sqlite::valueOf(argv[0]);
        if (value.isNull()) return sqlite3_result_null(ctx);
        auto* shape = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        auto* mask = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
        sqlite::setResult(ctx, Value::text(objectText(value, shape ? shape : "", mask ? mask : "DD-MON-RR")));
    } catch (const OraError& e) {
        fail(ctx, e);
    }
}

} // namespace

Value encodeObject(const std::vector<Value>& attributes) {
    Value packed = encodeCollection({attributes});
    auto bytes = packed.asBlob().bytes;
    bytes[kKindByte] = kObjectKind;
    return Value::blob(std::move(bytes));
}

bool isObjectValue(const Value& value) { return hasKind(value, kObjectKind); }

std::vector<Value> decodeObject(const Value& value) {
    if (value.isNull()) return {};
    if (!isObjectValue(value)) throw oraError(22905);
    auto bytes = value.asBlob().bytes;
    bytes[kKindByte] = kCollectionKind;
    auto rows = decodeCollection(bytes.data(), bytes.size());
    if (rows.size() != 1) throw oraError(22905);
    return std::move(rows[0]);
}

std::string objectText(const Value& value, const std::string& shape, const std::string& dateMask) {
    std::size_t at = 0;
    Shape s = readShape(shape, at);
    std::string out;
    writeValue(value, s, OracleDateFormat::compile(dateMask), out);
    return out;
}

void registerObjectFunctions(sqlite3* db) {
    constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "ORA_OBJECT", -1, pure, nullptr, objectFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_OBJECT_ATTR", 2, pure, nullptr, attributeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_OBJECT_SET", 3, pure, nullptr, setAttributeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_OBJECT_TEXT", 3, pure, nullptr, textFunction, nullptr, nullptr, nullptr);
}

} // namespace engine::builtins
