// JSON_OBJECT and NLSSORT: the JSON text of a row's values, and the binary sort key of a text.
#include "engine/OraError.h"
#include "engine/builtins/NumberText.h"
#include "engine/builtins/SqlFunctionFamilies.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace engine::builtins {

namespace {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04X", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// A number as JSON writes it: Oracle's own digits, with the zero JSON needs before a point.
std::string jsonNumber(const Value& v) {
    std::string text = numberToText(v);
    if (text.rfind(".", 0) == 0) text = "0" + text;
    else if (text.rfind("-.", 0) == 0) text = "-0" + text.substr(1);
    return text;
}

// ORA_JSON_OBJECT(onNull, key, value, format, ...): onNull 'A' leaves out members whose value is
// NULL (ABSENT ON NULL), else they are written as null; format 'J' takes the value as JSON text.
Value jsonObject(SqlFunctionCall& call) {
    const bool absent = call.text(0) == "A";
    std::string out = "{";
    bool first = true;
    for (int i = 1; i + 2 < call.argumentCount(); i += 3) {
        if (call.isNull(i)) throw oraError(40387, "NULL value found in JSON_OBJECT key");
        const Value value = call.value(i + 1);
        if (value.isNull() && absent) continue;
        std::string member = jsonString(call.text(i)) + ":";
        if (value.isNull()) member += "null";
        else if (call.text(i + 2) == "J") member += call.text(i + 1);
        else if (value.isNumeric()) member += jsonNumber(value);
        else if (value.isText()) member += jsonString(value.asText());
        else throw oraError(40654, "Input to JSON generation function has unsupported data type.");
        out += (first ? "" : ",") + member;
        first = false;
    }
    return Value::text(out + "}");
}

// The sort key of the binary sort, the only one the stand-in has: the text's bytes and a 00.
Value nlssort(SqlFunctionCall& call) {
    if (call.has(1) && !call.isNull(1)) {
        std::string setting;
        for (char c : call.text(1))
            if (!std::isspace(static_cast<unsigned char>(c))) setting += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (setting.rfind("NLS_SORT=", 0) != 0) throw oraError(12702, "invalid NLS parameter string used in SQL function");
        const std::string sort = setting.substr(9);
        if (sort != "BINARY") throw unimplemented("linguistic sorts (NLS_SORT=" + sort + ")");
    }
    if (call.isNull(0)) return Value::null();
    const std::string text = call.text(0);
    std::vector<unsigned char> key(text.begin(), text.end());
    key.push_back(0);
    return Value::blob(std::move(key));
}

const SqlFunctionSpec kSpecs[] = {
    {"ORA_JSON_OBJECT", 1, -1, true, jsonObject},
    {"ORA_NLSSORT", 1, 2, true, nlssort},
};

} // namespace

std::span<const SqlFunctionSpec> jsonFunctionSpecs() {
    return kSpecs;
}

} // namespace engine::builtins
