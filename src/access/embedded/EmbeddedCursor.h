// The rows of a query or REF CURSOR of the embedded database, as the access layer reads them.
#pragma once

#include "access/CursorBackend.h"
#include "access/embedded/ResultShapeCache.h"

#include <memory>
#include <vector>

namespace engine {
class Cursor;
class Value;
}

namespace dbaccess {

class EmbeddedCursor : public CursorBackend {
public:
    // `shape` describes the cursor's columns (the session keeps the shapes of recent queries).
    EmbeddedCursor(std::shared_ptr<engine::Cursor> cursor, std::shared_ptr<const embedded::ResultShape> shape);
    ~EmbeddedCursor() override;

    const QList<FieldDef>& fields() const override { return shape_->fields; }
    bool fetch(QVariantList& row) override;

    // The session logs off: the engine cursor goes before the session it reads from;
    // a later fetch fails with ORA-01012.
    void invalidate();

private:
    std::shared_ptr<engine::Cursor> cursor_;
    std::shared_ptr<const embedded::ResultShape> shape_;
    std::vector<engine::Value> buffer_;
};

} // namespace dbaccess
