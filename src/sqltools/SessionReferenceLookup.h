// The dictionary lookups of the reference and dependants trees, answered on one session.
#pragma once

#include "sqltools/ReferenceWalk.h"

namespace dbaccess {
class Session;
}

namespace sqltools {

// Each lookup reads with a data set of its own, so the walk may run on a worker thread.
ReferenceLookup sessionReferenceLookup(dbaccess::Session& session);

} // namespace sqltools
