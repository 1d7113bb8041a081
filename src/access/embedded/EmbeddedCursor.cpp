// Fetching engine rows into QVariant rows.
#include "access/embedded/EmbeddedCursor.h"

#include "access/embedded/EmbeddedTypes.h"

namespace dbaccess {

EmbeddedCursor::EmbeddedCursor(std::shared_ptr<engine::Cursor> cursor,
                               std::shared_ptr<const embedded::ResultShape> shape)
    : cursor_(std::move(cursor)), shape_(std::move(shape)), dates_(shape_->types.size()) {}

EmbeddedCursor::~EmbeddedCursor() = default;

namespace {

// Converts each row where the engine holds it into the client's values.
class Converter : public engine::RowSink {
public:
    Converter(std::vector<QVariant>& out, const std::vector<int>& types, std::vector<JulianDayColumn>& dates)
        : out_(out), types_(types), dates_(dates) {}
    void row(const engine::ValueRef* values, std::size_t count) override {
        for (std::size_t i = 0; i < count && i < types_.size(); ++i)
            out_.push_back(embedded::fieldValue(values[i], static_cast<engine::OraType>(types_[i]), &dates_[i]));
    }

private:
    std::vector<QVariant>& out_;
    const std::vector<int>& types_;
    std::vector<JulianDayColumn>& dates_;
};

} // namespace

bool EmbeddedCursor::fetch(QVariantList& row) {
    if (!cursor_)
        throw OracleError::fromCode(1012, QStringLiteral("not logged on"));
    row.clear();
    const std::size_t width = shape_->types.size();
    if (next_ >= batch_.size()) {
        batch_.clear();
        next_ = 0;
        if (ended_ || width == 0)
            return false;
        Converter converter(batch_, shape_->types, dates_);
        try {
            cursor_->fetchInto(converter, kBatchRows);
        } catch (const engine::OraError& error) {
            throw embedded::oracleError(error);
        }
        ended_ = batch_.empty();
        if (ended_)
            return false;
    }
    row.reserve(static_cast<qsizetype>(width));
    for (std::size_t i = 0; i < width; ++i)
        row.append(std::move(batch_[next_ + i]));
    next_ += width;
    return true;
}

void EmbeddedCursor::invalidate() {
    cursor_.reset();
}

} // namespace dbaccess
