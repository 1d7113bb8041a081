// The dictionary lookups of the reference and dependants trees, answered on one session.
#pragma once

#include "sqltools/ReferenceWalk.h"

#include <QStringList>

namespace dbaccess {
class Session;
}

namespace sqltools {

// The five statements a walk reads with, as lines. The owner goes into the variable
// `ownerVariable`; the table into :tabela, a constraint into :cons, a key into :pk.
struct ReferenceStatements {
    QStringList foreignKeys;       // R_OWNER, R_CONSTRAINT_NAME
    QStringList constraintTable;   // owner, table
    QStringList constraintColumns; // column name
    QStringList primaryKeys;       // owner, constraint name
    QStringList dependants;        // owner, table
    QString ownerVariable;
};

// The statements of the References window.
ReferenceStatements treeReferenceStatements();

// Each lookup reads with a data set of its own, so the walk may run on a worker thread.
ReferenceLookup sessionReferenceLookup(dbaccess::Session& session, const ReferenceStatements& statements);
ReferenceLookup sessionReferenceLookup(dbaccess::Session& session);

} // namespace sqltools
