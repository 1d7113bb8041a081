// One fetched row of a data set, as the data set keeps it.
#pragma once

#include <QVariantList>

namespace dbaccess {

// A struct rather than a bare list so that cached updates can add the row's update state and
// its original values here, and record refresh can replace `values` in place by ROWID.
struct Record {
    QVariantList values;
};

} // namespace dbaccess
