// Whether the connected user may save application parameters, as the application decides it.
#pragma once

#include "access/Query.h"

namespace dbaccess {
class Session;
}

namespace maintenance {

// Runs its statements where it is called: the windows call it on their worker.
class TdmUsers {
public:
    explicit TdmUsers(dbaccess::Session& session);

    // True for a session the application's parameter package knows a user of, or for a user of
    // ISEC_USERS, whom it then registers with that package. Errors reach the caller.
    bool CanSaveParam();

    dbaccess::Query quUser;
    dbaccess::Query quUserLogin;
    dbaccess::Query quExistsISEC_USERS;
    dbaccess::Query quExistUserInISEC_USERS;

private:
    dbaccess::Session& session_;
};

} // namespace maintenance
