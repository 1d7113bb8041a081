// A result grid as text: its titles, a rule, and one line per row with the columns joined by a separator.
#include "ui/GridText.h"

#include "access/DataSet.h"
#include "ui/DataSetModel.h"
#include "ui/GridSnapshot.h"

namespace ui {

QStringList gridText(const GridSnapshot& snapshot, const QString& separator) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(snapshot.rows.size()) + 2);
    QString titles;
    for (const QString& title : snapshot.titles)
        titles += title + QStringLiteral("   ");
    lines << titles << QString(80, u'-');
    QStringList cells;
    for (int row = 0; row < static_cast<int>(snapshot.rows.size()); ++row) {
        cells.clear();
        for (int column = 0; column < snapshot.columnCount(); ++column)
            cells << snapshot.display(row, column);
        lines << cells.join(separator);
    }
    return lines;
}

QStringList gridText(DataSetModel& model, const QString& separator) {
    dbaccess::DataSet* dataSet = model.dataSet();
    const bool open = dataSet && dataSet->isOpen();
    if (open) {
        dataSet->first();
        model.fetchAllNow();
    }
    const QStringList lines = gridText(takeSnapshot(model), separator);
    if (open)
        dataSet->last();
    return lines;
}

} // namespace ui
