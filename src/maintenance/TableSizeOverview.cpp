/*
 * Walks the count rows into text rows of five cells for the grid: name, formatted count, run
 * count, growth and mean. Rows must come grouped by table. A table's result row is written only
 * when the next table starts or when finish ends the walk, so finish must be called once, after
 * the last add. In detail mode each further run of a table also adds a row with its change from
 * the run before.
 */
#include "maintenance/TableSizeOverview.h"

namespace maintenance {

// Example: table A read as 100, 110, 130. The first row resets the state: first=previous=100, runs
// 1. The second row gives growth 10 and the detail row {A, fmt, "1", "10", ""}. The third row
// gives growth 30 and the row {"", fmt, "2", "20", ""}. The result row is A, "3", "30", and in
// summary mode the mean is 30/3=10.
void TableSizeOverview::add(const TableCount& row) {
    if (row.table != table_) {
        // The first call flushes the starting name "*", which addResultRow drops. In detail mode
        // the threshold passed is 0, so no table is hidden.
        addResultRow(table_, runs_, growth_, formatted_, summary_, summary_ ? threshold_ : 0);
        table_ = row.table;
        runs_ = 0;
        growth_ = 0;
        first_ = previous_ = row.records;
        formatted_ = row.formatted;
    } else {
        growth_ = row.records - first_;
        formatted_ = row.formatted;
        if (!summary_)
            rows_.append({runs_ == 1 ? table_ : QString(), formatted_, QString::number(runs_), QString::number(row.records - previous_), QString()});
        previous_ = row.records;
    }
    ++runs_;
}

QList<QStringList> TableSizeOverview::finish() {
    // A row of five empty cells separates the detail rows from the last result row.
    if (!summary_) rows_.append(QStringList(5));
    // The last table always gets the average and the threshold, in either mode.
    addResultRow(table_, runs_, growth_, formatted_, true, threshold_);
    return rows_;
}

void TableSizeOverview::addResultRow(const QString& name, qint64 runs, qint64 growth, const QString& formatted, bool average,
                                     qint64 threshold) {
    if (name == QLatin1String("*")) return;
    if (average && growth < threshold) return;
    // The average of a table with one run: no growth over no weeks.
    const QString mean = average ? QString::number(runs > 0 ? growth / runs : 0) : QString();
    rows_.append({name, formatted, QString::number(runs), QString::number(growth), mean});
}

} // namespace maintenance
