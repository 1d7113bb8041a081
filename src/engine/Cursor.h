// Rows of a query, fetched one at a time, with the description of their columns.
#pragma once

#include "engine/Value.h"

#include <string>
#include <vector>

namespace engine {

struct ColumnDescription {
    std::string name;               // as Oracle shows it: upper-cased unless quoted or an expression's text
    OraType type = OraType::Varchar2;
    int size = 0;                   // DATA_LENGTH for character columns, 22 for NUMBER, 7 for DATE
    int precision = 0;
    int scale = 0;
    bool nullable = true;
};

// Takes fetched rows as they lie: `values` (one per column) are valid only during the call.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void row(const ValueRef* values, std::size_t count) = 0;
};

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual const std::vector<ColumnDescription>& columns() const = 0;
    // Fills `row` with the next row (one value per column; DATE values as Julian days)
    // and returns true, or returns false at the end. Throws OraError (ORA-01013 after a break).
    virtual bool fetch(std::vector<Value>& row) = 0;
    // Up to `max` rows at once, appended to `values` row after row (columns().size() values
    // each); returns how many, 0 at the end. An error after some rows is thrown by the next call.
    virtual std::size_t fetchMany(std::vector<Value>& values, std::size_t max) {
        std::size_t count = 0;
        std::vector<Value> row;
        while (count < max && fetch(row)) {
            for (auto& v : row) values.push_back(std::move(v));
            ++count;
        }
        return count;
    }
    // Up to `max` rows handed to `sink` one by one, without copying them out first; returns how
    // many, 0 at the end. An error after some rows is thrown by the next call.
    virtual std::size_t fetchInto(RowSink& sink, std::size_t max) {
        std::vector<Value> values;
        std::size_t count = fetchMany(values, max);
        const std::size_t width = columns().size();
        std::vector<ValueRef> refs(width);
        for (std::size_t r = 0; r < count; ++r) {
            for (std::size_t c = 0; c < width; ++c) refs[c] = ValueRef::of(values[r * width + c]);
            sink.row(refs.data(), width);
        }
        return count;
    }
};

} // namespace engine
