// Flat storage of a data set's values.
#include "access/RecordStore.h"

#include <algorithm>
#include <utility>

namespace dbaccess {

namespace {

// A buffer holds up to this many values (a quarter of a megabyte): a fetch of every row takes a
// few large allocations, and a small query's first rows take no more than they need.
constexpr std::size_t kBufferValues = 8192;

} // namespace

void RecordStore::reset(int width) {
    buffers_.clear();
    width_ = width > 0 ? static_cast<std::size_t>(width) : 0;
    lastRows_ = 0;
}

std::size_t RecordStore::freeRows(const std::vector<QVariant>& buffer) const {
    return width_ == 0 ? 0 : (buffer.capacity() - buffer.size()) / width_;
}

std::vector<QVariant>& RecordStore::room(std::size_t rows) {
    if (!buffers_.empty() && freeRows(buffers_.back()) > 0)
        return buffers_.back();
    // Each buffer at least doubles the one before, up to the largest.
    const std::size_t largest = std::max<std::size_t>(1, kBufferValues / std::max<std::size_t>(width_, 1));
    lastRows_ = std::min(largest, std::max({rows, lastRows_ * 2, std::size_t{1}}));
    buffers_.emplace_back().reserve(lastRows_ * std::max<std::size_t>(width_, 1));
    return buffers_.back();
}

QVariant* RecordStore::addBlank() {
    if (width_ == 0)
        return nullptr;
    std::vector<QVariant>& buffer = room(1);
    const std::size_t start = buffer.size();
    buffer.resize(start + width_);
    return buffer.data() + start;
}

QVariant* RecordStore::add(const QVariantList& values) {
    QVariant* row = addBlank();
    assign(row, values);
    return row;
}

QVariant* RecordStore::add(QVariantList&& values) {
    QVariant* row = addBlank();
    const std::size_t count = row ? std::min(width_, static_cast<std::size_t>(values.size())) : 0;
    for (std::size_t i = 0; i < count; ++i)
        row[i] = std::move(values[static_cast<qsizetype>(i)]);
    return row;
}

void RecordStore::assign(QVariant* row, const QVariantList& values) const {
    if (!row)
        return;
    for (std::size_t i = 0; i < width_; ++i)
        row[i] = i < static_cast<std::size_t>(values.size()) ? values[static_cast<qsizetype>(i)] : QVariant();
}

bool RecordStore::equals(const QVariant* row, const QVariantList& values) const {
    if (static_cast<std::size_t>(values.size()) != (row ? width_ : 0))
        return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(values.size()); ++i)
        if (row[i] != values[static_cast<qsizetype>(i)])
            return false;
    return true;
}

QVariantList RecordStore::list(const QVariant* row) const {
    if (!row)
        return {};
    return QVariantList(row, row + width_);
}

} // namespace dbaccess
