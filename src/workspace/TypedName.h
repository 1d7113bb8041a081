// Names typed into a window's edits go into statement texts: one that is no Oracle name is refused at once.
#pragma once

#include <QString>

namespace workspace {

class Workspace;

// True when `value` is a name by the one rule for typed names (dbaccess::isOracleName);
// otherwise the user is told which field (`english` or `slovenian`, as the language asks) holds
// it, and nothing may be built from it.
bool acceptTypedName(Workspace& main, const QString& value, const QString& english, const QString& slovenian);

// The text that refuses a typed name, in the program's language, naming the field.
QString typedNameRefusal(const QString& field, bool slovenian);

} // namespace workspace
