// A grid column whose cell editor offers a pick list, and still takes any text typed.
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace maintenance {

class PickListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    PickListDelegate(QStringList items, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QStringList items_;
};

} // namespace maintenance
