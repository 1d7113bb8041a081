// What a back end provides for reading the rows of a query or a REF CURSOR.
#pragma once

#include "access/FieldDef.h"

#include <QList>
#include <QVariantList>

namespace dbaccess {

// Values arrive as QVariant: NULL as a null QVariant, numbers as qlonglong or double,
// text as QString (untrimmed), dates as QDateTime, binary data as QByteArray.
// Callers hold the session's call lock around fetch(), not around fetchBuffered().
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
};

} // namespace dbaccess
