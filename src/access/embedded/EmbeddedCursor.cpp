// Fetching engine rows into QVariant rows.
#include "access/embedded/EmbeddedCursor.h"

#include "access/embedded/EmbeddedTypes.h"

namespace dbaccess {

EmbeddedCursor::EmbeddedCursor(std::shared_ptr<engine::Cursor> cursor,
                               std::shared_ptr<const embedded::ResultShape> shape)
    : cursor_(std::move(cursor)), shape_(std::move(shape)) {}

EmbeddedCursor::~EmbeddedCursor() = default;

bool EmbeddedCursor::fetch(QVariantList& row) {
    if (!cursor_)
        throw OracleError::fromCode(1012, QStringLiteral("not logged on"));
    bool more = false;
    try {
        more = cursor_->fetch(buffer_);
    } catch (const engine::OraError& error) {
        throw embedded::oracleError(error);
    }
    row.clear();
    if (!more)
        return false;
    row.reserve(static_cast<qsizetype>(buffer_.size()));
    const std::vector<int>& types = shape_->types;
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
        const auto type = i < types.size() ? static_cast<engine::OraType>(types[i]) : engine::OraType::Unknown;
        row << embedded::fieldValue(buffer_[i], type);
    }
    return true;
}

void EmbeddedCursor::invalidate() {
    cursor_.reset();
}

} // namespace dbaccess
