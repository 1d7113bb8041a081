// One fetched row of a data set, as the data set keeps it, with its cached-update state.
#pragma once

#include <QVariantList>

namespace dbaccess {

enum class RecordStatus {
    Unmodified,   // as fetched, or as applied
    Modified,     // posted with cached updates; `original` holds the values as fetched
    Inserted,     // posted with cached updates; not in the table yet
};

struct Record {
    QVariantList values;
    RecordStatus status = RecordStatus::Unmodified;
    QVariantList original;   // empty unless Modified
};

} // namespace dbaccess
