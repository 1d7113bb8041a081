// The structure validation's statements, each for a worker holding the main session.
#include "maintenance/TableValidation.h"

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Query.h"
#include "maintenance/IntegrityQueries.h"

namespace maintenance {

// Any Oracle error from the truncate is taken to mean the table is missing, and the create runs
// instead. An error from the create leaves the function.
void TableValidation::prepare(dbaccess::Session& session) {
    dbaccess::Query prepare(session);
    try {
        prepare.setSqlText(queries::truncateInvalidRows());
        prepare.execute();
    } catch (const dbaccess::OracleError&) {
        prepare.setSqlText(queries::createInvalidRows());
        prepare.execute();
    }
}

// The statement and its variables are replaced on every call, so the same data set can be reopened
// for another owner or filter. `owner` drives the search, while `typedOwner` is used only for the
// existence check.
bool TableValidation::openTables(dbaccess::DataSet& quTables, const QString& owner, const QString& filter,
                                 const QString& typedOwner) {
    quTables.close();
    quTables.setSql(queries::tables());
    quTables.deleteVariables();
    quTables.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    quTables.declareVariable(QStringLiteral("tabFilter"), dbaccess::VariableType::String);
    quTables.setVariable(QStringLiteral("upor"), owner);
    quTables.setVariable(QStringLiteral("tabFilter"), filter);
    quTables.open();
    quTables.fetchAll();
    quTables.first();
    // An owner who exists but has no matching tables still gets true, with the data set left open
    // and empty.
    if (quTables.isEmpty() && !ownerExists(quTables.session(), typedOwner)) {
        quTables.close();
        return false;
    }
    return true;
}

bool TableValidation::ownerExists(dbaccess::Session& session, const QString& owner) {
    dbaccess::Query check(session);
    check.setSql(queries::ownerExists());
    check.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    check.setVariable(QStringLiteral("upor"), owner);
    check.execute();
    // No row, or a NUM of 0, means there is no such user.
    return !check.eof() && check.field(QStringLiteral("NUM")).asInteger() > 0;
}

void TableValidation::analyse(dbaccess::Session& session, const QString& owner, const QString& table, bool cascade) {
    dbaccess::Query analyse(session);
    // Owner and table go into the statement text itself, not into bind variables.
    analyse.setSqlText(queries::analyzeTable(owner, table, cascade));
    analyse.execute();
}

int TableValidation::openInvalidRows(dbaccess::DataSet& quNapake) {
    quNapake.close();
    quNapake.setSqlText(queries::invalidRows());
    // This is set before open, so the count returned covers every row, not only those fetched so
    // far.
    quNapake.setQueryAllRecords(true);
    quNapake.open();
    return quNapake.recordCount();
}

} // namespace maintenance
