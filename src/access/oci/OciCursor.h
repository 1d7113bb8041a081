// The rows of a query through the Oracle client library (a statement handle defined column by column).
#pragma once

#include "access/CursorBackend.h"

namespace dbaccess {

// Until the client library is loaded no statement runs, so no such cursor is ever opened;
// the class holds the shape the fetch loop will fill.
class OciCursor : public CursorBackend {
public:
    explicit OciCursor(QList<FieldDef> fields) : fields_(std::move(fields)) {}

    const QList<FieldDef>& fields() const override { return fields_; }
    bool fetch(QVariantList& row) override;

private:
    QList<FieldDef> fields_;
};

} // namespace dbaccess
