// The rows of a query or REF CURSOR of the embedded database, as the access layer reads them.
#pragma once

#include "access/CursorBackend.h"
#include "access/embedded/EmbeddedTypes.h"
#include "access/embedded/ResultShapeCache.h"

#include <QVariant>

#include <atomic>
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
    bool fetchBuffered(QVariantList& row) override;
    // Straight from the engine into `values`, without the read-ahead batch.
    std::size_t fetchRows(std::vector<QVariant>& values, std::size_t maxRows) override;
    std::size_t fetchBufferedRows(std::vector<QVariant>& values, std::size_t maxRows) override;

    // The session logs off: the engine cursor goes before the session it reads from;
    // a later fetch fails with ORA-01012.
    void invalidate();

private:
    // Rows are asked of the engine a batch at a time; each is converted once, into the slot it
    // is handed out from.
    static constexpr std::size_t kBatchRows = 128;

    void handOut(QVariantList& row);
    // Moves up to `maxRows` read-ahead rows to the end of `values`; returns how many.
    std::size_t handOutRows(std::vector<QVariant>& values, std::size_t maxRows);
    // Asks the engine for up to `maxRows` rows, converted into `values` from index `start` on;
    // returns the index after the last value written. Throws OracleError.
    std::size_t convertRows(std::vector<QVariant>& values, std::size_t start, std::size_t maxRows);

    std::shared_ptr<engine::Cursor> cursor_;
    std::shared_ptr<const embedded::ResultShape> shape_;
    // The rows read ahead, converted, one after the other. A row is handed out by swapping its
    // values with the caller's, so the slots keep whatever the caller had until the next batch.
    std::vector<QVariant> batch_;
    std::size_t next_ = 0;        // the first value of the next row in `batch_`
    std::size_t filled_ = 0;      // how many values of `batch_` the last batch filled
    bool ended_ = false;          // the engine reported the end
    // Set by logoff, possibly on another thread while the owner reads buffered rows.
    std::atomic<bool> loggedOff_{false};
    std::vector<embedded::ColumnMemory> columns_;  // one for each column
};

} // namespace dbaccess
