// The first row of a table that cannot be read, found by asking whether the first k rows can be.
#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

namespace maintenance {

class UnreadableRowSearch {
public:
    // True when the first `k` rows (in the order a scan reads them) can be read.
    using Probe = std::function<bool(qint64 k)>;

    // The smallest k of 1..n whose probe fails, or none when all n rows read. Reading k rows
    // fails for every k from the first unreadable row on, so a binary search finds it with at
    // most ceil(log2 n) + 1 probes.
    static std::optional<qint64> firstUnreadable(qint64 n, const Probe& readable);
};

} // namespace maintenance
