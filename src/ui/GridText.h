// A result grid as text: its titles, a rule, and one line per row with the columns joined by a separator.
#pragma once

#include <QString>
#include <QStringList>

namespace ui {

class DataSetModel;

// The titles each followed by three blanks, a line of 80 "-", then every row of the result
// (all rows are fetched; the data set ends on its last record) with the display texts of the
// columns joined by `separator`.
QStringList gridText(DataSetModel& model, const QString& separator);

} // namespace ui
