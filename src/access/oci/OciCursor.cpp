// Fetching through the Oracle client library.
#include "access/oci/OciCursor.h"

#include "access/OracleError.h"

namespace dbaccess {

bool OciCursor::fetch(QVariantList& row) {
    row.clear();
    throw OracleError::fromCode(1012, QStringLiteral("not logged on"));
}

} // namespace dbaccess
