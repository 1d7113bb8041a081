// Fetching through the Oracle client library: a batch a call, a row at a time to the caller.
#include "access/oci/OciCursor.h"

#include "access/OracleError.h"

namespace dbaccess {

OciCursor::OciCursor(std::unique_ptr<oci::OciStatement> statement, std::unique_ptr<oci::OciBindings> binds)
    : binds_(std::move(binds)), statement_(std::move(statement)) {
    const QList<oci::ColumnAttributes> columns = statement_->columns();
    // Refused before the first fetch, so that no row of the query is half read.
    for (const oci::ColumnAttributes& column : columns)
        if (const QString type = oci::unfetchableType(column); !type.isEmpty())
            throw OracleError::fromCode(3001, QStringLiteral("unimplemented feature: %1 columns").arg(type));
    fields_.reserve(columns.size());
    for (const oci::ColumnAttributes& column : columns)
        fields_ << oci::fieldDef(column);
    buffers_ = std::make_unique<oci::OciColumnBuffers>(*statement_, columns);
}

OciCursor::~OciCursor() = default;

bool OciCursor::fetch(QVariantList& row) {
    row.clear();
    if (!statement_)
        throw OracleError::fromCode(1012, QStringLiteral("not logged on"));
    if (nextRow_ >= rowsInBatch_) {
        rowsInBatch_ = buffers_->fetch();
        nextRow_ = 0;
        if (rowsInBatch_ == 0)
            return false;
    }
    row.reserve(fields_.size());
    for (int column = 0; column < fields_.size(); ++column)
        row << buffers_->value(nextRow_, column);
    ++nextRow_;
    return true;
}

void OciCursor::invalidate() {
    buffers_.reset();
    statement_.reset();
    binds_.reset();
}

} // namespace dbaccess
