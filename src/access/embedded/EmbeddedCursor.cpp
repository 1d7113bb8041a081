// Fetching engine rows into QVariant rows.
#include "access/embedded/EmbeddedCursor.h"

#include "access/embedded/EmbeddedTypes.h"

#include <algorithm>
#include <utility>

namespace dbaccess {

EmbeddedCursor::EmbeddedCursor(std::shared_ptr<engine::Cursor> cursor,
                               std::shared_ptr<const embedded::ResultShape> shape)
    : cursor_(std::move(cursor)), shape_(std::move(shape)), columns_(shape_->types.size()) {}

EmbeddedCursor::~EmbeddedCursor() = default;

namespace {

// Converts each row where the engine holds it into the client's values, straight into slots of
// `out` from `start` on (which may hold the values of rows handed out before, reused where they
// can be). `out` grows to the rows a query returns, so a single-row query builds no more than its row.
class Converter : public engine::RowSink {
public:
    Converter(std::vector<QVariant>& out, std::size_t start, const std::vector<int>& types,
              std::vector<embedded::ColumnMemory>& columns)
        : out_(out), types_(types), columns_(columns), end_(start) {}
    void row(const engine::ValueRef* values, std::size_t count) override {
        const std::size_t width = types_.size();
        if (out_.size() < end_ + width)
            out_.resize(end_ + width);
        QVariant* out = out_.data() + end_;
        for (std::size_t i = 0; i < width; ++i) {
            if (i < count)
                embedded::assignFieldValue(out[i], values[i], static_cast<engine::OraType>(types_[i]), columns_[i]);
            else
                out[i] = QVariant();
        }
        end_ += width;
    }
    std::size_t end() const { return end_; }

private:
    std::vector<QVariant>& out_;
    const std::vector<int>& types_;
    std::vector<embedded::ColumnMemory>& columns_;
    std::size_t end_;
};

} // namespace

void EmbeddedCursor::handOut(QVariantList& row) {
    const std::size_t width = shape_->types.size();
    if (static_cast<std::size_t>(row.size()) != width)
        row.resize(static_cast<qsizetype>(width));
    QVariant* out = row.data();
    for (std::size_t i = 0; i < width; ++i)
        out[i].swap(batch_[next_ + i]);
    next_ += width;
}

std::size_t EmbeddedCursor::handOutRows(std::vector<QVariant>& values, std::size_t maxRows) {
    const std::size_t width = shape_->types.size();
    if (width == 0 || next_ >= filled_)
        return 0;
    const std::size_t rows = std::min(maxRows, (filled_ - next_) / width);
    const auto from = batch_.begin() + static_cast<std::ptrdiff_t>(next_);
    const auto to = from + static_cast<std::ptrdiff_t>(rows * width);
    values.insert(values.end(), std::make_move_iterator(from), std::make_move_iterator(to));
    next_ += rows * width;
    return rows;
}

std::size_t EmbeddedCursor::convertRows(std::vector<QVariant>& values, std::size_t start, std::size_t maxRows) {
    Converter converter(values, start, shape_->types, columns_);
    try {
        cursor_->fetchInto(converter, maxRows);
    } catch (const engine::OraError& error) {
        throw embedded::oracleError(error);
    }
    return converter.end();
}

bool EmbeddedCursor::fetchBuffered(QVariantList& row) {
    if (loggedOff_.load(std::memory_order_acquire) || next_ >= filled_)
        return false;
    handOut(row);
    return true;
}

std::size_t EmbeddedCursor::fetchBufferedRows(std::vector<QVariant>& values, std::size_t maxRows) {
    if (loggedOff_.load(std::memory_order_acquire))
        return 0;
    return handOutRows(values, maxRows);
}

bool EmbeddedCursor::fetch(QVariantList& row) {
    if (!cursor_)
        throw OracleError::fromCode(1012, QStringLiteral("not logged on"));
    const std::size_t width = shape_->types.size();
    if (next_ >= filled_) {
        next_ = filled_ = 0;
        if (ended_ || width == 0) {
            row.clear();
            return false;
        }
        try {
            filled_ = convertRows(batch_, 0, kBatchRows);
        } catch (...) {
            row.clear();
            throw;
        }
        ended_ = filled_ == 0;
        if (ended_) {
            // What the slots still hold are values of rows handed out long ago.
            std::vector<QVariant>().swap(batch_);
            row.clear();
            return false;
        }
    }
    handOut(row);
    return true;
}

std::size_t EmbeddedCursor::fetchRows(std::vector<QVariant>& values, std::size_t maxRows) {
    if (!cursor_)
        throw OracleError::fromCode(1012, QStringLiteral("not logged on"));
    // Rows read ahead by fetch() come first.
    if (const std::size_t buffered = handOutRows(values, maxRows); buffered > 0)
        return buffered;
    const std::size_t width = shape_->types.size();
    if (ended_ || width == 0 || maxRows == 0)
        return 0;
    const std::size_t start = values.size();
    const std::size_t rows = (convertRows(values, start, maxRows) - start) / width;
    ended_ = rows == 0;
    return rows;
}

void EmbeddedCursor::invalidate() {
    loggedOff_.store(true, std::memory_order_release);
    cursor_.reset();
}

} // namespace dbaccess
