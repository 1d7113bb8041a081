// Which windows' statements made the main session's open transaction, so that only they settle it.
#include "workspace/MainTransaction.h"

#include <QVariant>

#include <algorithm>

namespace workspace {

void MainTransaction::forgetGone() {
    std::erase_if(holders_, [](const QPointer<QObject>& w) { return w.isNull(); });
}

void MainTransaction::joined(QObject* window) {
    forgetGone();
    if (window && !holds(window))
        holders_.emplace_back(window);
}

// Living holders are gathered before the list is cleared, so the signal still names them, while a
// slot that calls holds() already finds no holder.
void MainTransaction::settle() {
    QList<QObject*> former;
    for (const QPointer<QObject>& holder : holders_)
        if (holder)
            former << holder.data();
    holders_.clear();
    emit settled(former);
}

bool MainTransaction::holds(const QObject* window) const {
    return std::any_of(holders_.begin(), holders_.end(), [window](const QPointer<QObject>& w) { return w.data() == window; });
}

// A null `window` matches no holder, so every living holder is listed; a window with an empty
// caption is named by its objectName instead.
QStringList MainTransaction::otherHolders(const QObject* window) const {
    QStringList captions;
    for (const QPointer<QObject>& holder : holders_) {
        if (holder && holder.data() != window) {
            // A window's caption, read without knowing widgets.
            const QString caption = holder->property("windowTitle").toString();
            captions << (caption.isEmpty() ? holder->objectName() : caption);
        }
    }
    return captions;
}

} // namespace workspace
