// Whether the sessions of the login log's rows still exist, and the marking of those that ended unseen.
#include "maintenance/LoginSessionCheck.h"

#include "access/Query.h"
#include "maintenance/LoginLogRows.h"

namespace maintenance {

bool isSessionAlive(dbaccess::Query& exists, const QStringList& cells) {
    exists.setVariable(QStringLiteral("povezava"), cells[LoginLogRows::kConnection]);
    exists.setVariable(QStringLiteral("osUser"), cells[LoginLogRows::kOsUser]);
    exists.setVariable(QStringLiteral("datum"), cells[LoginLogRows::kLoginFrom]);
    exists.execute();
    // A query with no row counts as a session that no longer exists, just like OBSTAJA of 0.
    const bool alive = !exists.eof() && exists.field(QStringLiteral("OBSTAJA")).asInteger() > 0;
    exists.close();
    return alive;
}

QList<int> markEndedLogins(dbaccess::Query& exists, dbaccess::Query& logOut, const QList<QStringList>& rows) {
    QList<int> ended;
    for (int r = 0; r < rows.size(); ++r) {
        // Rows with an empty user cell are skipped: per-station sums and the placeholder empty row
        // never reach the server.
        if (rows[r][1].isEmpty() || isSessionAlive(exists, rows[r])) continue;
        ended.append(r);
        // The counter cell goes in as a number; a text that is not one converts to 0.
        logOut.setVariable(QStringLiteral("stevec"), rows[r][LoginLogRows::kCounter].toLongLong());
        logOut.setVariable(QStringLiteral("status"), QStringLiteral("K"));
        logOut.execute();
    }
    return ended;
}

} // namespace maintenance
