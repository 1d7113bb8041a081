// The system clipboard's text, for the services that fill templates from it.
#pragma once

#include <QString>

#include <optional>

namespace platform {

class Clipboard {
public:
    // Empty when there is no clipboard to read (no graphical application).
    static std::optional<QString> text();
};

} // namespace platform
