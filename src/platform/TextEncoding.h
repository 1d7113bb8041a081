// The encodings in which the program reads and writes text files.
#pragma once

namespace platform {

enum class TextEncoding {
    Windows1250, // no byte-order mark
    Utf8,        // no byte-order mark
    Utf8Bom,
    Utf16LeBom,
    Utf16BeBom,
    Utf16Le,     // no byte-order mark, as some of the program's exports are written
};

} // namespace platform
