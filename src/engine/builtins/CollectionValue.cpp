/*
 * Packs a collection's rows into a BLOB and reads them back, and serves them to SQL through an
 * eponymous virtual table. The encoding is the mark, then the row count, then for each row its
 * value count and, per value, a tag byte followed by that tag's payload. All counts, integers and
 * doubles are eight little-endian bytes, and text and blobs carry a length prefix. Decoding walks
 * the same layout through Reader, which raises ORA-22905 rather than reading past the end.
 * ORA_COLLECTION_ROWS gets the encoded value through its hidden COLLECTION column; filter decodes
 * it into the cursor, and next, eof and column walk those rows.
 */
#include "engine/builtins/CollectionValue.h"

#include "engine/OraError.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace engine::builtins {

namespace {

// Only this prefix identifies an encoded collection; isCollectionBytes checks nothing beyond it.
constexpr unsigned char kMark[] = {0xFF, 'K', 'V', 'C', 0x01};
constexpr std::size_t kMarkSize = sizeof kMark;

// These numbers are written into every encoded value, and decodeCollection switches on the same
// numbers, so the two sides must agree.
enum Tag : unsigned char { TagNull = 0, TagInteger = 1, TagReal = 2, TagText = 3, TagBlob = 4 };

// Fixed width, lowest byte first: 258 is written as 02 01 00 00 00 00 00 00.
void putNumber(std::vector<unsigned char>& out, std::uint64_t n) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(n >> (8 * i)));
}

// The length goes first so the reader knows how many bytes to take; an empty string is just eight
// zero bytes.
void putBytes(std::vector<unsigned char>& out, const void* data, std::size_t size) {
    putNumber(out, size);
    const auto* p = static_cast<const unsigned char*>(data);
    out.insert(out.end(), p, p + size);
}

// Reads the encoding front to back; every read calls need first, so truncated input ends in
// ORA-22905.
class Reader {
public:
    Reader(const unsigned char* bytes, std::size_t size) : p_(bytes), end_(bytes + size) {}
    std::uint64_t number() {
        need(8);
        std::uint64_t n = 0;
        for (int i = 0; i < 8; ++i) n |= static_cast<std::uint64_t>(p_[i]) << (8 * i);
        p_ += 8;
        return n;
    }
    unsigned char byte() {
        need(1);
        return *p_++;
    }
    const unsigned char* take(std::size_t size) {
        need(size);
        const unsigned char* at = p_;
        p_ += size;
        return at;
    }

private:
    void need(std::size_t size) const {
        // p_ only advances after need has passed, so end_ - p_ never goes negative.
        if (static_cast<std::size_t>(end_ - p_) < size) throw oraError(22905);
    }
    const unsigned char* p_;
    const unsigned char* end_;
};

} // namespace

Value encodeCollection(const CollectionRows& rows) {
    std::vector<unsigned char> out(kMark, kMark + kMarkSize);
    putNumber(out, rows.size());
    for (const auto& row : rows) {
        putNumber(out, row.size());
        for (const auto& v : row) {
            const auto& s = v.storage();
            if (std::holds_alternative<std::int64_t>(s)) {
                out.push_back(TagInteger);
                // A negative integer travels as its two's-complement bit pattern and is cast back
                // the same way when read.
                putNumber(out, static_cast<std::uint64_t>(std::get<std::int64_t>(s)));
            } else if (std::holds_alternative<double>(s)) {
                out.push_back(TagReal);
                std::uint64_t bits = 0;
                double d = std::get<double>(s);
                // The double's bit pattern is copied whole, so the value reads back bit for bit.
                std::memcpy(&bits, &d, sizeof bits);
                putNumber(out, bits);
            } else if (std::holds_alternative<std::string>(s)) {
                out.push_back(TagText);
                const auto& t = std::get<std::string>(s);
                putBytes(out, t.data(), t.size());
            } else if (std::holds_alternative<Blob>(s)) {
                out.push_back(TagBlob);
                const auto& b = std::get<Blob>(s).bytes;
                putBytes(out, b.data(), b.size());
            } else {
                // Values of any other kind, NULL included, are written as a lone tag with no
                // payload.
                out.push_back(TagNull);
            }
        }
    }
    return Value::blob(std::move(out));
}

bool isCollectionBytes(const unsigned char* bytes, std::size_t size) {
    return size >= kMarkSize && std::memcmp(bytes, kMark, kMarkSize) == 0;
}

bool isCollectionValue(const Value& value) {
    return value.isBlob() && isCollectionBytes(value.asBlob().bytes.data(), value.asBlob().bytes.size());
}

CollectionRows decodeCollection(const unsigned char* bytes, std::size_t size) {
    if (!isCollectionBytes(bytes, size)) throw oraError(22905);
    Reader in(bytes + kMarkSize, size - kMarkSize);
    CollectionRows rows(in.number());
    for (auto& row : rows) {
        row.resize(in.number());
        for (auto& v : row) {
            switch (in.byte()) {
            case TagInteger: v = Value::integer(static_cast<std::int64_t>(in.number())); break;
            case TagReal: {
                std::uint64_t bits = in.number();
                double d = 0;
                std::memcpy(&d, &bits, sizeof d);
                v = Value::real(d);
                break;
            }
            case TagText: {
                std::size_t n = in.number();
                const unsigned char* p = in.take(n);
                v = Value::text(std::string(reinterpret_cast<const char*>(p), n));
                break;
            }
            case TagBlob: {
                std::size_t n = in.number();
                const unsigned char* p = in.take(n);
                v = Value::blob(std::vector<unsigned char>(p, p + n));
                break;
            }
            // An unknown tag reads no payload and yields NULL.
            default: v = Value(); break;
            }
        }
    }
    return rows;
}

CollectionRows decodeCollection(const Value& value) {
    // A NULL collection has no rows, so TABLE() over it is empty rather than an error.
    if (value.isNull()) return {};
    if (!value.isBlob()) throw oraError(22905);
    return decodeCollection(value.asBlob().bytes.data(), value.asBlob().bytes.size());
}

// ORA_COLLECTION_ROWS: an eponymous table-valued function over an encoded collection.
namespace {

struct RowsTable {
    sqlite3_vtab base{};
};

struct RowsCursor {
    sqlite3_vtab_cursor base{};
    CollectionRows rows;
    std::size_t at = 0;
};

// The hidden argument column comes right after V0 .. V63, so its index equals kCollectionColumns.
constexpr int kArgumentColumn = kCollectionColumns;

int connect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** out, char**) {
    std::string schema = "CREATE TABLE x(";
    for (int i = 0; i < kCollectionColumns; ++i) schema += "V" + std::to_string(i) + ", ";
    schema += "COLLECTION HIDDEN)";
    int rc = sqlite3_declare_vtab(db, schema.c_str());
    if (rc != SQLITE_OK) return rc;
    auto* table = new RowsTable();
    *out = &table->base;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* table) {
    delete reinterpret_cast<RowsTable*>(table);
    return SQLITE_OK;
}

// An equality on COLLECTION is handed to filter as argv[0], and omit stops SQLite from checking it
// again. If that constraint exists but is not yet usable, SQLITE_CONSTRAINT makes the planner try
// another order. With no such constraint the plan is made very costly, and idxNum 0 makes filter
// return no rows.
int bestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.iColumn != kArgumentColumn || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        if (!c.usable) return SQLITE_CONSTRAINT;
        info->aConstraintUsage[i].argvIndex = 1;
        info->aConstraintUsage[i].omit = 1;
        info->idxNum = 1;
        info->estimatedCost = 10;
        return SQLITE_OK;
    }
    info->idxNum = 0;
    info->estimatedCost = 1e12;
    return SQLITE_OK;
}

int open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    auto* cursor = new RowsCursor();
    *out = &cursor->base;
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor* cursor) {
    delete reinterpret_cast<RowsCursor*>(cursor);
    return SQLITE_OK;
}

// Rows from an earlier scan are dropped first. A missing or NULL argument then leaves the cursor
// empty.
int filter(sqlite3_vtab_cursor* base, int idxNum, const char*, int argc, sqlite3_value** argv) {
    auto* cursor = reinterpret_cast<RowsCursor*>(base);
    cursor->rows.clear();
    cursor->at = 0;
    if (idxNum != 1 || argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) return SQLITE_OK;
    try {
        if (sqlite3_value_type(argv[0]) != SQLITE_BLOB) throw oraError(22905);
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(argv[0]));
        cursor->rows = decodeCollection(bytes, static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
    } catch (const OraError& e) {
        // Any earlier message is freed before being replaced, so repeated failures do not leak it.
        sqlite3_free(base->pVtab->zErrMsg);
        base->pVtab->zErrMsg = sqlite3_mprintf("%s", e.message().c_str());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* base) {
    ++reinterpret_cast<RowsCursor*>(base)->at;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* base) {
    auto* cursor = reinterpret_cast<RowsCursor*>(base);
    return cursor->at >= cursor->rows.size();
}

// Columns beyond a row's values read as NULL; a one-value row read through V1 gives NULL.
int column(sqlite3_vtab_cursor* base, sqlite3_context* ctx, int i) {
    auto* cursor = reinterpret_cast<RowsCursor*>(base);
    const auto& row = cursor->rows[cursor->at];
    if (i < 0 || static_cast<std::size_t>(i) >= row.size()) {
        sqlite3_result_null(ctx);
        return SQLITE_OK;
    }
    sqlite::setResult(ctx, row[i]);
    return SQLITE_OK;
}

// Rowids count rows from 1 in collection order.
int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* out) {
    *out = static_cast<sqlite3_int64>(reinterpret_cast<RowsCursor*>(base)->at + 1);
    return SQLITE_OK;
}

sqlite3_module rowsModule() {
    sqlite3_module m{};
    m.iVersion = 0;
    m.xCreate = nullptr;   // eponymous only
    m.xConnect = connect;
    m.xBestIndex = bestIndex;
    m.xDisconnect = disconnect;
    m.xDestroy = disconnect;
    m.xOpen = open;
    m.xClose = close;
    m.xFilter = filter;
    m.xNext = next;
    m.xEof = eof;
    m.xColumn = column;
    m.xRowid = rowid;
    return m;
}

} // namespace

void registerCollectionRows(sqlite3* db) {
    // SQLite keeps the module pointer, so the module is built once as a static that outlives every
    // connection.
    static const sqlite3_module module = rowsModule();
    sqlite3_create_module(db, "ORA_COLLECTION_ROWS", &module, nullptr);
}

} // namespace engine::builtins
