// A result grid as text: its titles, a rule, and one line per row with the columns joined by a separator.
#pragma once

#include <QString>
#include <QStringList>

namespace ui {

class DataSetModel;
struct GridSnapshot;

// The titles each followed by three blanks, a line of 80 "-", then every row of the snapshot
// with the display texts of the columns joined by `separator`. Made on any thread.
QStringList gridText(const GridSnapshot& snapshot, const QString& separator);
// The same of every row of `model`, on the calling thread: all rows are fetched first and the
// data set ends on its last record.
QStringList gridText(DataSetModel& model, const QString& separator);

} // namespace ui
