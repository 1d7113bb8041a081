// What a back end provides for reading the rows of a query or a REF CURSOR.
#pragma once

#include "access/FieldDef.h"

#include <QList>
#include <QVariantList>

#include <cstddef>
#include <vector>

namespace dbaccess {

// Values arrive as QVariant: NULL as a null QVariant, numbers as qlonglong or double,
// text as QString (untrimmed), dates as QDateTime, binary data as QByteArray.
// Callers hold the session's call lock around fetch() and fetchRows(), not around
// fetchBuffered() and fetchBufferedRows().
class CursorBackend {
public:
    virtual ~CursorBackend() = default;
    virtual const QList<FieldDef>& fields() const = 0;
    // Fills `row` with the next row and returns true, or returns false at the end. Throws OracleError.
    virtual bool fetch(QVariantList& row) = 0;
    // A row the back end already holds (read ahead by an earlier fetch), handed out without the
    // session's call lock: true with `row` filled, false when the next row needs fetch().
    virtual bool fetchBuffered(QVariantList& row) {
        (void)row;
        return false;
    }

    // Rows a batch at a time, for readers that keep them: up to `maxRows` rows appended to
    // `values`, each as fields().size() values one after the other, with no list per row. Returns
    // how many rows came; 0 at the end. Throws OracleError, as fetch() does.
    virtual std::size_t fetchRows(std::vector<QVariant>& values, std::size_t maxRows);
    // The same for the rows the back end already holds, without the call lock; 0 when the next
    // row needs fetchRows().
    virtual std::size_t fetchBufferedRows(std::vector<QVariant>& values, std::size_t maxRows);
};

} // namespace dbaccess
