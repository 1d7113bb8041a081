// Keeps a data-aware control showing the current record of a grid's model.
#pragma once

#include "ui/DataSetModel.h"

#include <QList>
#include <QObject>

#include <functional>

namespace ui {

// Calls `show` whenever what the model's current record shows may have changed: another record
// became current, the data set changed state, was opened or closed, or values or rows changed.
class RecordFollower {
public:
    // Follows `model` (none: stops), for as long as `receiver` lives.
    void follow(DataSetModel* model, QObject* receiver, const std::function<void()>& show);
    ~RecordFollower() { stop(); }

private:
    void stop();

    QList<QMetaObject::Connection> connections_;
};

} // namespace ui
