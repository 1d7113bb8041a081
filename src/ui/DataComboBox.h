// A data-aware combo box: shows one field of a grid's current record as one of its items and writes the chosen item's value.
#pragma once

#include "ui/DataSetModel.h"
#include "ui/RecordFollower.h"

#include <QComboBox>
#include <QPointer>

namespace ui {

// Each item carries the value it stores (addItem(text, value)); a field whose value no item
// carries shows no item. Choosing an item starts an edit through the model, so the window's row
// handlers run as for any edit.
class DataComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DataComboBox(QWidget* parent = nullptr);

    // Null or an empty name unbinds.
    void bind(DataSetModel* model, const QString& fieldName);
    DataSetModel* model() const { return model_; }
    const QString& fieldName() const { return fieldName_; }

    // Chooses the item at `index` as the user does.
    void choose(int index);

private:
    void showField();

    QPointer<DataSetModel> model_;
    QString fieldName_;
    bool showing_ = false;
    RecordFollower follower_;
};

} // namespace ui
