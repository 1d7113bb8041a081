// The lock window's counts: one count read, the old server's count read until it settles, and the locks per connection.
#pragma once

#include <QStringList>

namespace dbaccess {
class Query;
}

namespace maintenance {

// The first field of the first row; 0 when there is none.
qint64 countOf(dbaccess::Query& query);

// The old server fills its count table while it prepares: the count is read again, after a short
// pause, until two readings agree or half a minute has passed. Runs on a worker.
qint64 settledCount(dbaccess::Query& query);

// Runs `prepare`, then lists `counts` as "conn:" connection " : " number, one line per connection.
QStringList connectionCounts(dbaccess::Query& prepare, dbaccess::Query& counts);

} // namespace maintenance
