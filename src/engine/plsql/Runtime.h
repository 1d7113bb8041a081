// The values a running unit keeps: slots of frames, records, open cursors.
#pragma once

#include "engine/Cursor.h"
#include "engine/Value.h"
#include "engine/plsql/PlMemoryAccount.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::plsql {

// The rows of an open cursor as of OPEN: later changes do not show (read consistency). They are
// read at OPEN, or streamed from `source` a batch at a time (the server keeps that consistent).
struct OpenCursor {
    bool open = false;
    std::vector<ColumnDescription> columns;   // without the hidden row id
    std::vector<std::vector<Value>> rows;
    std::size_t next = 0;
    std::unique_ptr<Cursor> source;
    std::vector<Value> batch;                 // rows of `source` read ahead, one after the other
    std::size_t batchNext = 0;
    long long rowCount = 0;
    std::optional<bool> found;                // unset until the first FETCH
    bool hiddenRowid = false;                 // each row ends with the row id of its table row
    Value currentRowid;

    // The next row (with its hidden row id, if any); false at the end.
    bool take(std::vector<Value>& row) {
        if (!source) {
            if (next >= rows.size()) return false;
            row = std::move(rows[next++]);
            return true;
        }
        const std::size_t width = source->columns().size();
        if (batchNext >= batch.size()) {
            batch.clear();
            batchNext = 0;
            if (source->fetchMany(batch, kBatchRows) == 0) {
                source.reset();
                return false;
            }
        }
        row.assign(std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(batchNext)),
                   std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(batchNext + width)));
        batchNext += width;
        return true;
    }

    // Reads every row still to come into `rows`: a bulk read wants them all at once.
    void readAll() {
        if (!source) return;
        std::vector<std::vector<Value>> all;
        std::vector<Value> row;
        while (take(row)) all.push_back(std::move(row));
        rows = std::move(all);
        next = 0;
    }

    void close() {
        open = false;
        rows.clear();
        source.reset();
        batch.clear();
        next = batchNext = 0;
    }

    static constexpr std::size_t kBatchRows = 256;
};

struct Collection;

// One slot: a scalar, a record's fields, a cursor or a collection.
struct Datum {
    Value value;
    std::vector<Value> fields;
    std::shared_ptr<OpenCursor> cursor;
    // Shared until written: whoever changes it first takes a copy of its own (see writable()).
    std::shared_ptr<Collection> collection;
};

// The elements of a collection by index (text indexes for INDEX BY VARCHAR2). A nested table or
// VARRAY that was never given a value is atomically NULL and has no Collection at all.
struct Collection {
    std::map<std::int64_t, Datum> byNumber;
    std::map<std::string, Datum> byText;
    std::size_t count() const { return byNumber.size() + byText.size(); }

    // The session's account its elements are charged to (none: not counted), and how much.
    std::shared_ptr<PlMemoryAccount> account;
    std::int64_t charged = 0;

    Collection() = default;
    // A copy is charged as much again, to the same account.
    Collection(const Collection& other) : byNumber(other.byNumber), byText(other.byText) {
        chargeTo(other.account, other.charged);
    }
    Collection& operator=(const Collection& other) {
        if (this == &other) return *this;
        byNumber = other.byNumber;
        byText = other.byText;
        charge(-charged);
        chargeTo(other.account, other.charged);
        return *this;
    }
    ~Collection() {
        if (account) account->release(charged);
    }
    // Throws ORA-04030 when the account's limit would be passed; a negative amount gives back.
    void charge(std::int64_t bytes) {
        if (!account) return;
        if (bytes < 0) {
            account->release(-bytes);
        } else {
            account->charge(bytes);
        }
        charged += bytes;
    }
    void chargeTo(const std::shared_ptr<PlMemoryAccount>& to, std::int64_t bytes) {
        if (!account) account = to;
        charge(bytes);
    }
};

// About what an element takes in memory: its node in the map, its value and its fields (a
// collection inside it is charged on its own).
inline std::int64_t footprint(const Datum& d) {
    auto payload = [](const Value& v) { return v.isText() ? static_cast<std::int64_t>(v.asText().size()) : 0; };
    std::int64_t bytes = 160 + payload(d.value);
    for (const auto& f : d.fields) bytes += 32 + payload(f);
    return bytes;
}

// The collection of `d`, made its own before a change (copies share until one of them writes).
inline Collection& writable(Datum& d) {
    if (!d.collection) d.collection = std::make_shared<Collection>();
    else if (d.collection.use_count() > 1) d.collection = std::make_shared<Collection>(*d.collection);
    return *d.collection;
}

// A nested table or VARRAY packed for SQL (CollectionValue.h): NULL when atomically null.
Value collectionToSql(const Datum& d);

struct Frame {
    std::vector<Datum> slots;
    Frame* parent = nullptr;      // the frame of the enclosing unit or subprogram (static link)
    const struct CompiledUnit* unit = nullptr;
    int line = 0;                 // the statement running now, for the ORA-06512 stack
};

// A cursor handed to the client through a REF CURSOR bind.
class RowsCursor : public Cursor {
public:
    explicit RowsCursor(std::shared_ptr<OpenCursor> rows) : rows_(std::move(rows)) {}
    const std::vector<ColumnDescription>& columns() const override { return rows_->columns; }
    bool fetch(std::vector<Value>& row) override {
        if (!rows_->open || !rows_->take(row)) return false;
        if (rows_->hiddenRowid && !row.empty()) row.pop_back();
        return true;
    }

private:
    std::shared_ptr<OpenCursor> rows_;
};

} // namespace engine::plsql
