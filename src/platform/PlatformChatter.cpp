// Keeps the windowing platform's own notices off standard error where a scheduler reads the run's report.
#include "platform/PlatformChatter.h"

#include <QMessageLogContext>

#include <cstring>

namespace platform {

namespace {

// Qt takes a plain function as its message handler; the one it replaced is kept for it.
QtMessageHandler previousHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (isPlatformChatter(type, context.category, message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

bool isPlatformChatter(QtMsgType type, const char* category, const QString& message) {
    // A fatal message ends the program and must be seen.
    if (type == QtFatalMsg || type == QtCriticalMsg)
        return false;
    if (category && std::strncmp(category, "qt.qpa", 6) == 0)
        return true;
    // The run-time folder Qt would like to have is of no use to a run without a display.
    return message.startsWith(QStringLiteral("This plugin does not support"))
        || message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void silencePlatformChatter() {
    previousHandler = qInstallMessageHandler(quietHandler);
}

} // namespace platform
