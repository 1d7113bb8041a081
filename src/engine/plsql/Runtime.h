// The values a running unit keeps: slots of frames, records, open cursors.
#pragma once

#include "engine/Cursor.h"
#include "engine/Value.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::plsql {

// The rows of an open cursor, read at OPEN: later changes do not show (read consistency).
struct OpenCursor {
    bool open = false;
    std::vector<ColumnDescription> columns;   // without the hidden row id
    std::vector<std::vector<Value>> rows;
    std::size_t next = 0;
    long long rowCount = 0;
    std::optional<bool> found;                // unset until the first FETCH
    bool hiddenRowid = false;                 // each row ends with the row id of its table row
    Value currentRowid;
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
};

// The collection of `d`, made its own before a change (copies share until one of them writes).
inline Collection& writable(Datum& d) {
    if (!d.collection) d.collection = std::make_shared<Collection>();
    else if (d.collection.use_count() > 1) d.collection = std::make_shared<Collection>(*d.collection);
    return *d.collection;
}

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
        if (!rows_->open || rows_->next >= rows_->rows.size()) return false;
        row = rows_->rows[rows_->next++];
        if (rows_->hiddenRowid && !row.empty()) row.pop_back();
        return true;
    }

private:
    std::shared_ptr<OpenCursor> rows_;
};

} // namespace engine::plsql
