// The order of a grid's rows sorted by the values of one column, as Oracle's ORDER BY puts them.
#pragma once

#include <QVariant>

#include <vector>

namespace ui {

// The record numbers of `keys` in sorted order (a stable sort: equal values keep their order).
// Numbers by value, dates by time, text by its characters' codes (Oracle's binary order),
// binary data by its bytes; NULL comes last going up and first going down, as with Oracle's
// default NULLS LAST / NULLS FIRST. Made on any thread.
std::vector<int> sortOrder(const std::vector<QVariant>& keys, Qt::SortOrder order);

} // namespace ui
