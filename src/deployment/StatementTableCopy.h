// The copy of an installation's own statement table (ORVI_EXS of its export) into ORVI_UTIL.ORVI_EXS under the installation's name.
#pragma once

#include <QString>

namespace dbaccess {
class Session;
}

namespace deployment {

// On the second session, logged on as the installation's PLOM owner.
class StatementTableCopy {
public:
    // ORVI_UTIL.ORVI_EXS already holds rows of the installation `userName`.
    static bool exists(dbaccess::Session& session, const QString& userName);
    // Copies every row with the installation's name and the current time, commits, then drops
    // the owner's own table. Throws the server's error; rows written before it stay committed
    // only when the block got to its first commit.
    static void copy(dbaccess::Session& session, const QString& userName);
};

} // namespace deployment
