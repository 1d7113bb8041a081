// A small tagged format: the undo log must round-trip every SQLite value exactly.
// The pre-update hook's functions are declared only with this defined (as where the hook is set),
// before anything can include sqlite3.h.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "engine/server/RowCodec.h"

#include "engine/OraError.h"

#include <sqlite3.h>

#include <cstring>

namespace engine::server {

namespace {

enum Tag : unsigned char { Null = 0, Integer = 1, Real = 2, Text = 3, Bytes = 4 };

void putRaw(std::vector<unsigned char>& out, const void* p, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    out.insert(out.end(), b, b + n);
}

void putSized(std::vector<unsigned char>& out, Tag tag, const void* p, std::size_t n) {
    out.push_back(tag);
    std::uint32_t len = static_cast<std::uint32_t>(n);
    putRaw(out, &len, sizeof len);
    putRaw(out, p, n);
}

[[noreturn]] void corrupt() {
    throw OraError(600, "ORA-00600: internal error code, arguments: [undo], [bad row image]");
}

} // namespace

std::vector<unsigned char> packRow(const std::vector<Value>& values) {
    std::vector<unsigned char> out;
    for (const auto& v : values) {
        const auto& s = v.storage();
        if (std::holds_alternative<std::int64_t>(s)) {
            out.push_back(Integer);
            putRaw(out, &std::get<std::int64_t>(s), 8);
        } else if (std::holds_alternative<double>(s)) {
            out.push_back(Real);
            putRaw(out, &std::get<double>(s), 8);
        } else if (std::holds_alternative<std::string>(s)) {
            const auto& t = std::get<std::string>(s);
            putSized(out, Text, t.data(), t.size());
        } else if (std::holds_alternative<Blob>(s)) {
            const auto& b = std::get<Blob>(s).bytes;
            putSized(out, Bytes, b.data(), b.size());
        } else {
            out.push_back(Null);
        }
    }
    return out;
}

std::vector<unsigned char> packOldRow(sqlite3* db, std::int64_t rowid) {
    const int count = sqlite3_preupdate_count(db);
    std::vector<unsigned char> out;
    out.reserve(9 + static_cast<std::size_t>(count) * 16);
    out.push_back(Integer);
    putRaw(out, &rowid, 8);
    for (int i = 0; i < count; ++i) {
        sqlite3_value* v = nullptr;
        sqlite3_preupdate_old(db, i, &v);
        switch (v ? sqlite3_value_type(v) : SQLITE_NULL) {
        case SQLITE_INTEGER: {
            const std::int64_t n = sqlite3_value_int64(v);
            out.push_back(Integer);
            putRaw(out, &n, 8);
            break;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(v);
            out.push_back(Real);
            putRaw(out, &d, 8);
            break;
        }
        case SQLITE_TEXT: {
            const unsigned char* text = sqlite3_value_text(v);
            putSized(out, Text, text, static_cast<std::size_t>(sqlite3_value_bytes(v)));
            break;
        }
        case SQLITE_BLOB: {
            const void* bytes = sqlite3_value_blob(v);
            putSized(out, Bytes, bytes, static_cast<std::size_t>(sqlite3_value_bytes(v)));
            break;
        }
        default: out.push_back(Null);
        }
    }
    return out;
}

std::vector<Value> unpackRow(const unsigned char* data, std::size_t size) {
    std::vector<Value> values;
    std::size_t pos = 0;
    auto need = [&](std::size_t n) { if (pos + n > size) corrupt(); };
    while (pos < size) {
        unsigned char tag = data[pos++];
        switch (tag) {
        case Null: values.push_back(Value::null()); break;
        case Integer: {
            need(8);
            std::int64_t v;
            std::memcpy(&v, data + pos, 8);
            pos += 8;
            values.push_back(Value::integer(v));
            break;
        }
        case Real: {
            need(8);
            double v;
            std::memcpy(&v, data + pos, 8);
            pos += 8;
            values.push_back(Value::real(v));
            break;
        }
        case Text:
        case Bytes: {
            need(4);
            std::uint32_t len;
            std::memcpy(&len, data + pos, 4);
            pos += 4;
            need(len);
            if (tag == Text) values.push_back(Value::text(std::string(reinterpret_cast<const char*>(data + pos), len)));
            else values.push_back(Value::blob(std::vector<unsigned char>(data + pos, data + pos + len)));
            pos += len;
            break;
        }
        default: corrupt();
        }
    }
    return values;
}

} // namespace engine::server
