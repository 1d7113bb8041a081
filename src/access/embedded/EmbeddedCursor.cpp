// Fetching engine rows into QVariant rows.
#include "access/embedded/EmbeddedCursor.h"

#include "access/embedded/EmbeddedTypes.h"

#include <utility>

namespace dbaccess {

EmbeddedCursor::EmbeddedCursor(std::shared_ptr<engine::Cursor> cursor,
                               std::shared_ptr<const embedded::ResultShape> shape)
    : cursor_(std::move(cursor)), shape_(std::move(shape)), dates_(shape_->types.size()) {}

EmbeddedCursor::~EmbeddedCursor() = default;

namespace {

// Converts each row where the engine holds it into the client's values, straight into the
// batch's slots (which hold the values of rows handed out before, reused where they can be). The
// batch grows to the rows a query returns, so a single-row query builds no more than its row.
class Converter : public engine::RowSink {
public:
    Converter(std::vector<QVariant>& batch, const std::vector<int>& types, std::vector<JulianDayColumn>& dates)
        : batch_(batch), types_(types), dates_(dates) {}
    void row(const engine::ValueRef* values, std::size_t count) override {
        const std::size_t width = types_.size();
        if (batch_.size() < filled_ + width)
            batch_.resize(filled_ + width);
        QVariant* out = batch_.data() + filled_;
        for (std::size_t i = 0; i < width; ++i) {
            if (i < count)
                embedded::assignFieldValue(out[i], values[i], static_cast<engine::OraType>(types_[i]), &dates_[i]);
            else
                out[i] = QVariant();
        }
        filled_ += width;
    }
    std::size_t filled() const { return filled_; }

private:
    std::vector<QVariant>& batch_;
    const std::vector<int>& types_;
    std::vector<JulianDayColumn>& dates_;
    std::size_t filled_ = 0;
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

bool EmbeddedCursor::fetchBuffered(QVariantList& row) {
    if (loggedOff_.load(std::memory_order_acquire) || next_ >= filled_)
        return false;
    handOut(row);
    return true;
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
        Converter converter(batch_, shape_->types, dates_);
        try {
            cursor_->fetchInto(converter, kBatchRows);
        } catch (const engine::OraError& error) {
            row.clear();
            throw embedded::oracleError(error);
        }
        filled_ = converter.filled();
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

void EmbeddedCursor::invalidate() {
    loggedOff_.store(true, std::memory_order_release);
    cursor_.reset();
}

} // namespace dbaccess
