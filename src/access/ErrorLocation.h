// Turns the offset of a failing token into the line and position a user sees in the editor.
#pragma once

#include <QByteArray>

namespace dbaccess {

struct ErrorLocation {
    int line = 0;       // 1-based; 0 when there is no place to show
    int position = 0;   // 1-based, in characters of that line
};

// `utf8Text` is the statement exactly as sent and `byteOffset` the server's 0-based offset into
// it. Lines end at CR LF, LF or a lone CR, because statements come from files and editors of
// every origin. A negative offset means the server named no place.
ErrorLocation locateOffset(const QByteArray& utf8Text, int byteOffset);

} // namespace dbaccess
