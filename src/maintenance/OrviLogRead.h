// Reads one month of the server's log through the window's reading call, piece by piece.
#pragma once

#include "maintenance/OrviLogParser.h"

#include <optional>

namespace dbaccess {
class Query;
}

namespace maintenance {

struct OrviLogRequest {
    QString year;
    QString month;
    QString kind;
    QString filter;
    int duration = 0;
};

// Calls `reader` (its variables set from `request`) until the server answers "END", and parses
// the pieces before it; nothing when the server answers "NOK" (too much to read).
std::optional<QList<OrviLogEntry>> readOrviLog(dbaccess::Query& reader, const OrviLogRequest& request);

} // namespace maintenance
