// Line and position of a byte offset in UTF-8 statement text.
#include "access/ErrorLocation.h"

#include <algorithm>

namespace dbaccess {

ErrorLocation locateOffset(const QByteArray& utf8Text, int byteOffset) {
    if (byteOffset < 0)
        return {};
    const int end = std::min<int>(byteOffset, utf8Text.size());
    int line = 1;
    int lineStart = 0;
    for (int i = 0; i < end; ++i) {
        const char c = utf8Text[i];
        if (c == '\r') {
            if (i + 1 < end && utf8Text[i + 1] == '\n')
                ++i;
            ++line;
            lineStart = i + 1;
        } else if (c == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    // Count characters, not bytes: continuation bytes of a multi-byte character do not move the caret.
    int position = 1;
    for (int i = lineStart; i < end; ++i)
        if ((static_cast<unsigned char>(utf8Text[i]) & 0xC0) != 0x80)
            ++position;
    return {line, position};
}

} // namespace dbaccess
