// Reading rows a batch at a time through the row-by-row calls, for back ends without their own.
#include "access/CursorBackend.h"

namespace dbaccess {

namespace {

template <class Fetch>
std::size_t appendRows(std::vector<QVariant>& values, std::size_t maxRows, qsizetype width, Fetch fetchOne) {
    QVariantList row;
    std::size_t count = 0;
    while (count < maxRows && fetchOne(row)) {
        for (qsizetype i = 0; i < width; ++i)
            values.push_back(i < row.size() ? std::move(row[i]) : QVariant());
        ++count;
    }
    return count;
}

} // namespace

std::size_t CursorBackend::fetchRows(std::vector<QVariant>& values, std::size_t maxRows) {
    return appendRows(values, maxRows, fields().size(), [this](QVariantList& row) { return fetch(row); });
}

std::size_t CursorBackend::fetchBufferedRows(std::vector<QVariant>& values, std::size_t maxRows) {
    return appendRows(values, maxRows, fields().size(), [this](QVariantList& row) { return fetchBuffered(row); });
}

} // namespace dbaccess
