// Rows and columns of a grid copied, so that texts and sorts can be made off the window thread.
#pragma once

#include "access/FieldDef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace ui {

class DataSetModel;

// Values are implicitly shared: taking a snapshot of 200,000 rows costs the window thread a copy
// of references, and the snapshot is read on a worker while the grid goes on.
struct GridSnapshot {
    QStringList titles;
    QList<dbaccess::FieldDef> fields;   // the field of each column; a column without one shows nothing
    std::vector<QVariantList> rows;     // the columns' values, row by row
    QString dateFormat;

    int columnCount() const { return static_cast<int>(titles.size()); }
    // A cell as the grid shows it (a memo's start on one line).
    QString display(int row, int column) const;
    // A cell in full, as a cell editor starts with it (a memo whole).
    QString full(int row, int column) const;
};

// The given rows (record numbers from 0) and columns of `model`, in the order given.
GridSnapshot takeSnapshot(const DataSetModel& model, const std::vector<int>& rows, const QList<int>& columns);
// Every fetched row and every column of `model`.
GridSnapshot takeSnapshot(const DataSetModel& model);

} // namespace ui
