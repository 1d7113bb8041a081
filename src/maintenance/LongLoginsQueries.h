// The statement of the long-standing sessions window.
#pragma once

#include <QStringList>

namespace maintenance::longloginsqueries {

// Sessions with a user and an OS user that logged on before :datum, given as DD.MM.YYYY HH24:MI.
// The pieces are consecutive lines of one statement, and the user name is cut to 15 characters.
inline QStringList longLogins() {
    return {QStringLiteral("select substr(username,1,15) username,logon_time ,"), QStringLiteral("  sid, status,osUser,program "),
            QStringLiteral("  from v$session"), QStringLiteral("where username is not null and osUser is NOT NULL and"),
            QStringLiteral("    logon_time<to_date(:datum,'DD.MM.YYYY HH24:MI')")};
}

} // namespace maintenance::longloginsqueries
