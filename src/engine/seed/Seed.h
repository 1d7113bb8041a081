// The seeds of a new database: the system part in plain SQLite, then the schemas through the engine.
#pragma once

#include "engine/catalog/seed/SystemSeed.h"

namespace engine {
class Session;
}

namespace engine::seed {

// Creates the tool's, the application's and the audit schemas' tables with their demo rows,
// running each statement on the session of SYS as a client would. Commits. Throws OraError
// naming the failing statement.
void seedSchemas(Session& sys);

// On a file an earlier version made: creates the types Oracle supplies in SYS that the file
// lacks, with their public synonyms and grants. Commits when it added any.
void seedMissingSuppliedTypes(Session& sys);

} // namespace engine::seed
