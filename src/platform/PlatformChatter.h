// Keeps the windowing platform's own notices off standard error where a scheduler reads the run's report.
#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// Without a display, standard error is the run's report: a line there must be one of the run's
// own. The platform plugin's notices ("This plugin does not support propagateSizeHints()") say
// nothing about the run.
bool isPlatformChatter(QtMsgType type, const char* category, const QString& message);

// Installs a message handler that drops the platform's notices and passes everything else on to
// the handler that was installed before.
void silencePlatformChatter();

} // namespace platform
