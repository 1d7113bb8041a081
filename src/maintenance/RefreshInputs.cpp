/*
 * Builds the OWNER.TABLE names the refresh shows and uses, with @LINK added to the source name
 * only when a link is set.
 */
#include "maintenance/RefreshInputs.h"

namespace maintenance {

QString RefreshInputs::sourceName() const {
    QString name = sourceOwner + QLatin1Char('.') + sourceTable;
    if (!link.isEmpty()) name += QLatin1Char('@') + link;
    return name;
}

QString RefreshInputs::destName() const { return destOwner + QLatin1Char('.') + destTable; }

} // namespace maintenance
