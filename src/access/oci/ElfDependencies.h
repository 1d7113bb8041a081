// The shared libraries an ELF library names as its own dependencies (DT_NEEDED), read from the file.
#pragma once

#include <QString>
#include <QStringList>

namespace dbaccess::oci {

// The names as the file records them ("libnnz19.so"), in order; empty for a file that is not a
// 64-bit ELF shared object or cannot be read.
QStringList neededLibraries(const QString& file);

} // namespace dbaccess::oci
