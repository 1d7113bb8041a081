// The users' installation parameters window's statement: its rows, read whole for a worker holding the main session.
#pragma once

#include <QString>

namespace dbaccess {
class DataSet;
}

namespace deployment {

class InstallationUsers {
public:
    // The statement and variable of the rows; every post is read back.
    static void prepare(dbaccess::DataSet& quInstUsers);
    // The rows whose user is like `filter` (empty: every one), every row fetched and the first
    // current, so that the window's controls never read from the session.
    static void read(dbaccess::DataSet& quInstUsers, const QString& filter);
};

} // namespace deployment
