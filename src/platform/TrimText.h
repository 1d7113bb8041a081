// Trim and TrimLeft as the Windows class library does them: every character up to the space
// (blanks and control characters alike) goes, whatever the text's encoding made of it.
#pragma once

#include <QString>

namespace platform {

bool isBlankOrControl(QChar c);

QString trimmed(const QString& text);
QString trimmedLeft(const QString& text);

} // namespace platform
