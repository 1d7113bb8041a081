// What the benchmarks of large results share: a five-column table of many rows made in seconds, and
// the resident memory of the process.
#pragma once

#include "access/Query.h"
#include "access/Session.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <fstream>

#include <malloc.h>
#include <unistd.h>

namespace bench {

// Resident memory of this process in kilobytes, after giving freed memory back to the system,
// so that the growth between two readings is what the work between them still holds.
inline long residentKb() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Numbers 1 to `rows` (a power of ten) as rows: the ten-row table `digits` crossed with itself,
// `id` the number of each row of `from`.
struct CountedRows {
    QString id;
    QString from;
};

inline CountedRows countedRows(dbaccess::Session& session, int rows) {
    const auto run = [&session](const QString& sql) {
        dbaccess::Query q(session);
        q.setSqlText(sql);
        q.execute();
    };
    run(QStringLiteral("create table digits (n number(1))"));
    for (int i = 0; i < 10; ++i)
        run(QStringLiteral("insert into digits values (%1)").arg(i));
    const int digits = static_cast<int>(std::lround(std::log10(rows)));
    QStringList terms;
    QStringList tables;
    for (int d = 0; d < digits; ++d) {
        terms << QStringLiteral("d%1.n * %2").arg(d).arg(static_cast<qlonglong>(std::pow(10, digits - 1 - d)));
        tables << QStringLiteral("digits d%1").arg(d);
    }
    return {QStringLiteral("(") + terms.join(QStringLiteral(" + ")) + QStringLiteral(" + 1)"),
            tables.join(QStringLiteral(", "))};
}

// The table `big` (id, name, qty, price, at) with `rows` rows (a power of ten), written by one
// INSERT ... SELECT over a cross join of a ten-row table, and committed.
inline void makeBigTable(dbaccess::Session& session, int rows) {
    const auto run = [&session](const QString& sql) {
        dbaccess::Query q(session);
        q.setSqlText(sql);
        q.execute();
    };
    run(QStringLiteral("create table big (id number(10) primary key, name varchar2(40), qty number(10), "
                       "price number(12,2), at date)"));
    const CountedRows counted = countedRows(session, rows);
    run(QStringLiteral("insert into big select %1, 'item ' || %1, mod(%1, 100), %1 * 0.25, "
                       "to_date('01.01.2020', 'DD.MM.YYYY') + mod(%1, 1000) from %2")
            .arg(counted.id, counted.from));
    session.commit();
}

} // namespace bench
