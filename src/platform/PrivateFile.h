// Files that hold secrets (saved logins, stored passwords) are readable by their owner only.
#pragma once

#include <QString>

namespace platform {

class PrivateFile {
public:
    // Makes `path` readable and writable by its owner only, creating it empty when it does not
    // exist yet, so that what is written into it next is never readable by others. Later
    // writes that replace the file (QSaveFile) keep the mode. False when that cannot be done.
    static bool restrict(const QString& path);
};

} // namespace platform
