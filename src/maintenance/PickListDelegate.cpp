// An editable combo box as the cell editor, filled with the column's pick list.
#include "maintenance/PickListDelegate.h"

#include <QComboBox>

namespace maintenance {

// The list is kept and reused for every editor this delegate creates.
PickListDelegate::PickListDelegate(QStringList items, QObject* parent) : QStyledItemDelegate(parent), items_(std::move(items)) {}

QWidget* PickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    // A new combo box is created for each edit and parented to the view's widget.
    auto* editor = new QComboBox(parent);
    editor->setEditable(true);
    editor->addItems(items_);
    return editor;
}

void PickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // setEditText shows the cell's value even when it is not in the list.
    static_cast<QComboBox*>(editor)->setEditText(index.data(Qt::EditRole).toString());
}

void PickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // In an editable combo box, currentText returns whatever was typed, listed or not.
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}

} // namespace maintenance
