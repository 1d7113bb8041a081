// Switches a list of triggers on or off, one ALTER TRIGGER after another.
#include "maintenance/TriggerSwitch.h"

#include "access/OracleName.h"
#include "access/Query.h"
#include "maintenance/PipeQueries.h"

namespace maintenance {

void alterTriggers(dbaccess::Query& dyn, const QString& owner, const QStringList& names, const QString& mode) {
    for (const QString& name : names) {
        dyn.setSqlText(pipequeries::alterTrigger(dbaccess::quotedName(owner, name), mode));
        dyn.execute();
    }
}

} // namespace maintenance
