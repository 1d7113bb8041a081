// Whether the sessions of the login log's rows still exist, and the marking of those that ended unseen.
#pragma once

#include <QList>
#include <QStringList>

namespace dbaccess {
class Query;
}

namespace maintenance {

// `exists` asks the server for a session of the row's connection and OS user logged in since its
// login time (a grid row of LoginLogRows).
bool isSessionAlive(dbaccess::Query& exists, const QStringList& cells);

// For each row with a user whose session no longer exists, `logOut` marks its log entry "K"; the
// indexes of those rows, in order. A failure ends the run; the rows marked before it stay marked.
QList<int> markEndedLogins(dbaccess::Query& exists, dbaccess::Query& logOut, const QList<QStringList>& rows);

} // namespace maintenance
