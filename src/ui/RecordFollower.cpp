// Keeps a data-aware control showing the current record of a grid's model.
#include "ui/RecordFollower.h"

namespace ui {

void RecordFollower::stop() {
    for (const QMetaObject::Connection& connection : std::as_const(connections_))
        QObject::disconnect(connection);
    connections_.clear();
}

void RecordFollower::follow(DataSetModel* model, QObject* receiver, const std::function<void()>& show) {
    stop();
    if (!model)
        return;
    connections_ << QObject::connect(model, &DataSetModel::currentRowChanged, receiver, show)
                 << QObject::connect(model, &DataSetModel::dataSetStateChanged, receiver, show)
                 << QObject::connect(model, &QAbstractItemModel::modelReset, receiver, show)
                 << QObject::connect(model, &QAbstractItemModel::dataChanged, receiver, show)
                 << QObject::connect(model, &QAbstractItemModel::rowsRemoved, receiver, show);
}

} // namespace ui
