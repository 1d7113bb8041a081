// The rows of a query or REF CURSOR of the embedded database, as the access layer reads them.
#pragma once

#include "access/CursorBackend.h"

#include <memory>
#include <vector>

namespace engine {
class Cursor;
class Value;
}

namespace dbaccess {

class EmbeddedCursor : public CursorBackend {
public:
    explicit EmbeddedCursor(std::shared_ptr<engine::Cursor> cursor);
    ~EmbeddedCursor() override;

    const QList<FieldDef>& fields() const override { return fields_; }
    bool fetch(QVariantList& row) override;

    // The session logs off: the engine cursor goes before the session it reads from;
    // a later fetch fails with ORA-01012.
    void invalidate();

private:
    std::shared_ptr<engine::Cursor> cursor_;
    QList<FieldDef> fields_;
    std::vector<int> types_;   // engine::OraType per column, to shape each value
    std::vector<engine::Value> buffer_;
};

} // namespace dbaccess
