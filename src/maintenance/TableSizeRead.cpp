// Reads the table-size panel's overview: the measurement runs between two dates, then their counts.
#include "maintenance/TableSizeRead.h"

#include "access/Query.h"
#include "maintenance/TableSizeOverview.h"

#include <QDateTime>

namespace maintenance {

QList<QStringList> readTableSizes(dbaccess::Query& counter, dbaccess::Query& values, const TableSizeRequest& request) {
    // Both dates are bound at midnight, so `to` stands for 00:00 of that day.
    counter.setVariable(QStringLiteral("DatOD"), QDateTime(request.from, QTime(0, 0)));
    counter.setVariable(QStringLiteral("DatDO"), QDateTime(request.to, QTime(0, 0)));
    counter.execute();
    qint64 start = 0, end = 0;
    // VRSTA "1" sets start and any other value sets end. When a kind occurs more than once, the
    // last row read wins. A kind that never occurs leaves its index at 0.
    for (; !counter.eof(); counter.next()) {
        const qint64 index = counter.field(QStringLiteral("STEVEC")).asInteger();
        if (counter.field(QStringLiteral("VRSTA")).asString() == QLatin1String("1")) start = index;
        else end = index;
    }
    // The counter is closed before the second query runs, and both queries end the function
    // closed.
    counter.close();
    values.setVariable(QStringLiteral("cTabele"), request.tables);
    values.setVariable(QStringLiteral("iZacetek"), start);
    values.setVariable(QStringLiteral("iKonec"), end);
    values.setVariable(QStringLiteral("cVse"), request.all);
    values.execute();
    TableSizeOverview walk(request.summary, request.threshold);
    // Rows go into the walk in the statement's order, which must keep each table's rows together.
    for (; !values.eof(); values.next())
        walk.add({values.field(QStringLiteral("TABLEOFDT")).asString(), values.field(QStringLiteral("RECOFDT")).asInteger(),
                  values.field(QStringLiteral("CRRECOFDT")).asString()});
    values.close();
    return walk.finish();
}

} // namespace maintenance
