// A result grid as text: its titles, a rule, and one line per row with the columns joined by a separator.
#include "ui/GridText.h"

#include "access/DataSet.h"
#include "ui/DataSetModel.h"

namespace ui {

QStringList gridText(DataSetModel& model, const QString& separator) {
    QStringList lines;
    const int columns = model.columnCount();
    QString titles;
    for (int column = 0; column < columns; ++column)
        titles += model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() + QStringLiteral("   ");
    lines << titles << QString(80, u'-');
    dbaccess::DataSet* dataSet = model.dataSet();
    if (!dataSet || !dataSet->isOpen())
        return lines;
    dataSet->first();
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            cells << model.data(model.index(row, column), Qt::DisplayRole).toString();
        lines << cells.join(separator);
    }
    dataSet->last();
    return lines;
}

} // namespace ui
