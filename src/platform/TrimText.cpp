// Trimming by the class library's rule rather than QString's, whose idea of white space differs.
#include "platform/TrimText.h"

namespace platform {

bool isBlankOrControl(QChar c) {
    return c.unicode() <= u' ';
}

QString trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString trimmedLeft(const QString& text) {
    qsizetype begin = 0;
    while (begin < text.size() && isBlankOrControl(text[begin]))
        ++begin;
    return text.mid(begin);
}

} // namespace platform
