// The users' installation parameters window's statement, for a worker holding the main session.
#include "deployment/InstallationUsers.h"

#include "access/DataSet.h"
#include "deployment/InstallationQueries.h"

namespace deployment {

// Meant to run once before read(); read() only changes the variable's value.
void InstallationUsers::prepare(dbaccess::DataSet& quInstUsers) {
    quInstUsers.setSql(InstallationQueries::instUsers());
    quInstUsers.declareVariable(QStringLiteral("uporabnik"), dbaccess::VariableType::String);
    quInstUsers.setReadBuffer(1000);
    quInstUsers.setRefreshAfterPost(true);
}

void InstallationUsers::read(dbaccess::DataSet& quInstUsers, const QString& filter) {
    quInstUsers.close();
    // Closed first so the new value takes effect; an empty filter becomes % so the LIKE matches
    // every user.
    quInstUsers.setVariable(QStringLiteral("uporabnik"), filter.isEmpty() ? QStringLiteral("%") : filter);
    quInstUsers.open();
    // fetchAll then first leaves the set on its first row with nothing left to read.
    quInstUsers.fetchAll();
    quInstUsers.first();
}

} // namespace deployment
