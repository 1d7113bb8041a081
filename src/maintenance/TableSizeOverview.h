// The table-size panel's overview: the row counts of the measurement runs walked table by table
// into text rows of its result grid.
#pragma once

#include <QString>
#include <QStringList>
#include <QList>

namespace maintenance {

// One row of the counts, in the order of the statement (by table, then run).
struct TableCount {
    QString table;       // tableOfDT
    qint64 records = 0;  // recOfDT
    QString formatted;   // cRrecOfDT
};

class TableSizeOverview {
public:
    // `summary`: "*" or "X" (one row per table, with the average and the threshold), otherwise
    // detail mode (a row per further run of each table).
    TableSizeOverview(bool summary, qint64 threshold) : summary_(summary), threshold_(threshold) {}

    void add(const TableCount& row);
    // Ends the walk; the rows of the grid below its title row, five cells each.
    QList<QStringList> finish();

    // One table's result row: nothing for the name "*", nor, with the average, for a growth below
    // the threshold.
    void addResultRow(const QString& name, qint64 runs, qint64 growth, const QString& formatted, bool average, qint64 threshold);

    const QList<QStringList>& rows() const { return rows_; }

private:
    bool summary_;
    qint64 threshold_;
    QString table_ = QStringLiteral("*");
    qint64 runs_ = 0, first_ = 0, previous_ = 0, growth_ = 0;
    QString formatted_;
    QList<QStringList> rows_;
};

} // namespace maintenance
