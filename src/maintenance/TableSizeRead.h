// Reads the table-size panel's overview: the measurement runs between two dates, then their counts.
#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

namespace dbaccess {
class Query;
}

namespace maintenance {

struct TableSizeRequest {
    QDate from, to;
    bool summary = false;   // see TableSizeOverview
    qint64 threshold = 0;
    QString tables;         // the tables asked for (cTabele)
    QString all;            // "*" for every table, else empty (cVse)
};

// `counter` gives the first (VRSTA "1") and last run between the dates; `values` the counts of
// the tables in those runs, walked into the grid's rows.
QList<QStringList> readTableSizes(dbaccess::Query& counter, dbaccess::Query& values, const TableSizeRequest& request);

} // namespace maintenance
