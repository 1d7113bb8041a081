// Reads the rows of an open back-end cursor under its session's call lock.
#pragma once

#include "access/CursorBackend.h"

#include <memory>

namespace dbaccess {

class Session;

class ResultCursor {
public:
    ResultCursor(Session& session, std::shared_ptr<CursorBackend> cursor);

    const QList<FieldDef>& fields() const { return cursor_->fields(); }
    // The next row, or false at the end; the back end is not asked again once it reported the end.
    bool fetch(QVariantList& row);
    // Up to `maxRows` rows appended to `values`, fields().size() values each; fewer only at the
    // end, which then counts as reached. Returns how many rows came.
    std::size_t fetchRows(std::vector<QVariant>& values, std::size_t maxRows);
    bool exhausted() const { return exhausted_; }

private:
    Session& session_;
    std::shared_ptr<CursorBackend> cursor_;
    bool exhausted_ = false;
};

} // namespace dbaccess
