// GridSnapshot: the values of a grid's rows copied by reference, and their texts.
#include "ui/GridSnapshot.h"

#include "access/DataSet.h"
#include "access/Field.h"
#include "ui/DataSetModel.h"
#include "ui/FieldText.h"

namespace ui {

QString GridSnapshot::display(int row, int column) const {
    // The copied value is read through a FieldView with its field definition, so the text follows
    // the same rules as the grid's; row and column are not checked against the snapshot's size.
    return FieldText::display(dbaccess::FieldView(fields[column], rows[static_cast<std::size_t>(row)][column], dateFormat));
}

QString GridSnapshot::full(int row, int column) const {
    return FieldText::edit(dbaccess::FieldView(fields[column], rows[static_cast<std::size_t>(row)][column], dateFormat));
}

GridSnapshot takeSnapshot(const DataSetModel& model, const std::vector<int>& rows, const QList<int>& columns) {
    GridSnapshot snapshot;
    snapshot.dateFormat = model.dateFormat();
    QList<int> fieldOf;
    const dbaccess::DataSet* dataSet = model.dataSet();
    for (int column : columns) {
        snapshot.titles << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        // A negative index means the column has no field; such a column, like every column when
        // there is no data set, gets an empty FieldDef and NULL values.
        const int fieldAt = model.fieldIndex(column);
        snapshot.fields << (dataSet && fieldAt >= 0 ? dataSet->fieldDefs()[fieldAt] : dbaccess::FieldDef{});
        fieldOf << fieldAt;
    }
    // Every listed row and column is copied, in the order given, so a repeated row appears twice.
    snapshot.rows.reserve(rows.size());
    for (int row : rows) {
        QVariantList values;
        values.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            values << (fieldOf[i] >= 0 ? model.fieldView(row, columns[i]).value() : QVariant());
        snapshot.rows.push_back(std::move(values));
    }
    return snapshot;
}

GridSnapshot takeSnapshot(const DataSetModel& model) {
    // Row numbers 0 to rowCount - 1, as many as the model reports.
    std::vector<int> rows(static_cast<std::size_t>(model.rowCount()));
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row] = static_cast<int>(row);
    QList<int> columns;
    for (int column = 0; column < model.columnCount(); ++column)
        columns << column;
    return takeSnapshot(model, rows, columns);
}

} // namespace ui
