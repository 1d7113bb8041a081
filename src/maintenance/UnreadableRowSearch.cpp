// The first row of a table that cannot be read, found by asking whether the first k rows can be.
#include "maintenance/UnreadableRowSearch.h"

namespace maintenance {

std::optional<qint64> UnreadableRowSearch::firstUnreadable(qint64 n, const Probe& readable) {
    // Rows below `low` read; row `high` is the first known not to (n + 1: none known).
    qint64 low = 1;
    qint64 high = n + 1;
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        if (readable(middle))
            low = middle + 1;
        else
            high = middle;
    }
    if (high > n)
        return std::nullopt;
    return high;
}

} // namespace maintenance
