// Reads one month of the server's log through the window's reading call, piece by piece.
#include "maintenance/OrviLogRead.h"

#include "access/Query.h"

namespace maintenance {

// All five binds are set once, before the loop; each execute reuses them and returns the next
// piece in retNiz.
std::optional<QList<OrviLogEntry>> readOrviLog(dbaccess::Query& reader, const OrviLogRequest& request) {
    reader.setVariable(QStringLiteral("leto"), request.year);
    reader.setVariable(QStringLiteral("mesec"), request.month);
    reader.setVariable(QStringLiteral("tip"), request.kind);
    reader.setVariable(QStringLiteral("flt"), request.filter);
    reader.setVariable(QStringLiteral("cas"), request.duration);
    QString text;
    for (;;) {
        reader.execute();
        const QString piece = reader.getVariable(QStringLiteral("retNiz")).toString();
        // A "NOK" at any point discards every piece already gathered.
        if (piece == QLatin1String("NOK")) return std::nullopt;
        if (piece == QLatin1String("END")) break;
        // Pieces are joined with nothing between them, so an entry may be split across pieces.
        text += piece;
    }
    return OrviLogParser::parse(text, request.month, request.year);
}

} // namespace maintenance
