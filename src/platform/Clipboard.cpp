// The system clipboard's text, for the services that fill templates from it.
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

std::optional<QString> Clipboard::text() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return std::nullopt;
    return clipboard->text();
}

} // namespace platform
