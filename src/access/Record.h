// One fetched row of a data set, as the data set keeps it, with its cached-update state.
#pragma once

#include <QVariant>

namespace dbaccess {

enum class RecordStatus {
    Unmodified,   // as fetched, or as applied
    Modified,     // posted with cached updates; `original` holds the values as fetched
    Inserted,     // posted with cached updates; not in the table yet
};

// The values lie in the data set's RecordStore, a row's fields one after the other; a record
// refers to them, so records move (inserted, removed, sorted) without their values.
struct Record {
    QVariant* values = nullptr;
    RecordStatus status = RecordStatus::Unmodified;
    QVariant* original = nullptr;   // null unless Modified
};

} // namespace dbaccess
