// What the program prints about itself for --help and --version, before any window or logon.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace shell {

// The text for an information option among the arguments (--help, -h, --version), or nothing when
// the arguments ask for a run instead.
std::optional<QString> informationRequest(const QStringList& arguments);

// Said on standard error when the program starts without a display and without a command:
// nobody could use the window it would open.
QString noCommandWithoutDisplay();

} // namespace shell
