// What the client tells the server about itself at logon, shown in V$SESSION.
#pragma once

#include <QString>

namespace dbaccess {

struct ClientIdentity {
    QString osUser;
    QString terminal;
    QString program;
};

} // namespace dbaccess
