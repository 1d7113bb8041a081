// Where a data set keeps the values of its records: flat, row after row, in buffers that never move.
#pragma once

#include <QVariantList>

#include <cstddef>
#include <vector>

namespace dbaccess {

// A fetch appends whole rows to the last buffer, as many as it has room for, without a list per
// row; a row is the address of its first value, valid until reset(). So fetching more rows moves
// none of the values read before, and a record's values are read where they lie. Rows written
// later (an edit, a record read again) get a row of their own or are written over in place.
class RecordStore {
public:
    // Drops every row; rows from now on have `width` values.
    void reset(int width);
    int width() const { return static_cast<int>(width_); }

    // A buffer with room for at least one more row, sized for about `rows` rows: append whole rows
    // of width() values, at most freeRows() of them, and they stay where they are.
    std::vector<QVariant>& room(std::size_t rows);
    std::size_t freeRows(const std::vector<QVariant>& buffer) const;

    // A new row holding `values` (cut or padded with NULLs to the width).
    QVariant* add(const QVariantList& values);
    QVariant* add(QVariantList&& values);
    // Writes `values` over a row (cut or padded alike).
    void assign(QVariant* row, const QVariantList& values) const;
    bool equals(const QVariant* row, const QVariantList& values) const;
    // A copy of a row as a list; empty for no row.
    QVariantList list(const QVariant* row) const;

private:
    QVariant* addBlank();

    std::size_t width_ = 0;
    std::size_t lastRows_ = 0;   // the rows the last buffer was made for
    std::vector<std::vector<QVariant>> buffers_;
};

} // namespace dbaccess
