// The lock window's counts: one count read, the old server's count read until it settles, and the locks per connection.
#include "maintenance/LockCounts.h"

#include "access/Query.h"

#include <QElapsedTimer>
#include <QThread>

namespace maintenance {

namespace {

// The pause between two readings of the count.
constexpr int kPollPauseMs = 100;
// The limit is checked after each reading, so the last reading is returned even if it has not
// settled.
constexpr qint64 kPollLimitMs = 30000;

} // namespace

qint64 countOf(dbaccess::Query& query) {
    query.execute();
    // With no row the result is 0. The query is closed so that it can be executed again.
    const qint64 count = query.eof() ? 0 : query.field(0).asInteger();
    query.close();
    return count;
}

qint64 settledCount(dbaccess::Query& query) {
    QElapsedTimer waited;
    waited.start();
    qint64 reading = 0;
    // `previous` starts at 0, so a first reading of 0 returns at once. Readings of 5, 9 and 9
    // return 9 after two pauses.
    for (qint64 previous = 0;; previous = reading) {
        reading = countOf(query);
        if (reading == previous || waited.elapsed() > kPollLimitMs) break;
        QThread::msleep(kPollPauseMs);
    }
    return reading;
}

QStringList connectionCounts(dbaccess::Query& prepare, dbaccess::Query& counts) {
    // prepare runs first so that counts reads what it filled. prepare is not closed here.
    prepare.execute();
    QStringList lines;
    counts.execute();
    for (; !counts.eof(); counts.next())
        lines << QStringLiteral("conn:") + counts.field(QStringLiteral("CONN")).asString() + QStringLiteral(" : ") +
                     counts.field(QStringLiteral("STEVILO")).asString();
    counts.close();
    return lines;
}

} // namespace maintenance
