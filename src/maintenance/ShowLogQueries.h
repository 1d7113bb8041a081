// The statements of the login log window.
#pragma once

#include <QStringList>

namespace maintenance::showlogqueries {

inline QStringList getTerminate() {
    return {QStringLiteral("begin"),
            QStringLiteral("plom.pckOrviLog.getTerminate(:terminate,:dateFrom,:userIpl,:postaja,:modul,:notEQ,:ord,:curs);"),
            QStringLiteral("end;")};
}

// The log row's user is the OS user the application wrote at logon: it is compared with the
// session's OS user, never with its database user, which the log does not hold.
inline QStringList jeLogiran() {
    return {QStringLiteral("select count(*) obstaja from v$session"),
            QStringLiteral("where sid=:povezava and  osUser=:osUser and"),
            QStringLiteral("           logon_time=to_date(:datum,'DD.MM.YYYY HH24:MI:SS')")};
}

inline QStringList logOut() {
    return {QStringLiteral("declare"), QStringLiteral("  rez VARCHAR2(100);"), QStringLiteral("begin"),
            QStringLiteral("  rez:=plom.pckOrviLog.logOut(:stevec,:status);"), QStringLiteral("end;")};
}

} // namespace maintenance::showlogqueries
