// Switches a list of triggers on or off, one ALTER TRIGGER after another.
#pragma once

#include <QString>
#include <QStringList>

namespace dbaccess {
class Query;
}

namespace maintenance {

// Runs in `dyn`, in the list's order, "alter trigger" of each of `owner`'s triggers `names`
// (dictionary names) with `mode` ("ENABLE" or "DISABLE"). A failing ALTER ends the run with its
// error; the triggers not yet reached stay as they were.
void alterTriggers(dbaccess::Query& dyn, const QString& owner, const QStringList& names, const QString& mode);

} // namespace maintenance
