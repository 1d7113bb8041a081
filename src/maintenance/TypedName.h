// Names typed into a window's edits go into statement texts: a quote there is refused at once.
#pragma once

#include <QString>

namespace workspace {
class Workspace;
}

namespace maintenance {

// True when `value` holds no quote; otherwise the user is told which field (`english` or
// `slovenian`, as the language asks) holds one, and nothing may be built from it.
bool acceptTypedName(workspace::Workspace& main, const QString& value, const QString& english, const QString& slovenian);

} // namespace maintenance
