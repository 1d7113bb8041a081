// A wait that serves events until a condition holds, for tests of work that ends on its own.
#pragma once

#include "UiTestApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace uitest {

// Serves the event loop until `done` holds; false when it did not within `timeoutMs`.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

// A post or deletion of a data-set model, which the model sends to the server from a worker, has
// been answered (`model` is a ui::DataSetModel or anything with writing()).
template <class Model>
bool written(const Model& model) {
    return waitUntil([&model] { return !model.writing(); }, 60000);
}

// A refresh, query or detail's reopen of a data-set model, which the model reads on a worker, has
// brought its rows (`model` is a ui::DataSetModel or anything with reading()).
template <class Model>
bool read(const Model& model) {
    return waitUntil([&model] { return !model.reading(); }, 60000);
}

} // namespace uitest
