// GridSort: a stable order of rows by one column's values, NULLs where Oracle puts them.
#include "ui/GridSort.h"

#include <QDateTime>

#include <algorithm>
#include <numeric>

namespace ui {

namespace {

bool isNumber(const QVariant& value) {
    // Only these types count as numbers; a string of digits compares as text.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// -1, 0 or 1 for two values that are not NULL.
int compareValues(const QVariant& a, const QVariant& b) {
    if (isNumber(a) && isNumber(b)) {
        // Two LongLongs compare as integers, so values above 2^53, which doubles would make equal,
        // keep their order.
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // Mixed numeric types compare as doubles: Int 2 against Double 2.5 gives -1.
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        // Only < is used, both ways round; neither being less gives 0.
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QByteArray && b.typeId() == QMetaType::QByteArray) {
        const int c = a.toByteArray().compare(b.toByteArray());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Anything else compares as case-sensitive text by UTF-16 code units, so "B" sorts before "a".
    const int c = a.toString().compare(b.toString(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

std::vector<int> sortOrder(const std::vector<QVariant>& keys, Qt::SortOrder order) {
    std::vector<int> rows(keys.size());
    // The rows start as 0 to n - 1, so the result lists original record numbers in sorted order.
    std::iota(rows.begin(), rows.end(), 0);
    const bool descending = order == Qt::DescendingOrder;
    std::stable_sort(rows.begin(), rows.end(), [&](int left, int right) {
        const QVariant& a = keys[static_cast<std::size_t>(left)];
        const QVariant& b = keys[static_cast<std::size_t>(right)];
        // NULL is the highest value: last going up, first going down.
        if (a.isNull() || b.isNull())
            return descending ? (a.isNull() && !b.isNull()) : (!a.isNull() && b.isNull());
        const int c = compareValues(a, b);
        // Going down tests c > 0 instead of reversing the result, so equal keys still keep their
        // input order.
        return descending ? c > 0 : c < 0;
    });
    return rows;
}

} // namespace ui
