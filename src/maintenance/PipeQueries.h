// The statements of the pipes and disabled-triggers windows.
#pragma once

#include <QString>
#include <QStringList>

namespace maintenance::pipequeries {

// The application's pipes not owned by SYS; the last line orders them and is set before each refresh.
inline QStringList pipes(const QString& order) {
    // The binds :upor and :pipa are owner and name patterns, where '*' matches all. The outer join
    // keeps pipes whose owner is not a user, and the nvl keeps those pipes past the SYS filter.
    // With :allPipes other than '*', only pipes whose owner id matches no user are listed.
    return {QStringLiteral("select pi.ownerid,us.username,pi.type,pi.pipe_size,pi.name  "),
            QStringLiteral("from V$DB_PIPES pi, all_USERS us"),
            QStringLiteral("where    (name like 'LOCK%' or name like 'ALARM%'  or name='AUDIT'    or "),
            QStringLiteral("                name='SEMAPHOR' or name like 'IZAS%') and"),
            QStringLiteral("              us.user_id(+)=pi.ownerid and"),
            QStringLiteral("              (:upor='*' or us.username like :upor) and"),
            QStringLiteral("              (:pipa='*' or pi.name like :pipa) and"),
            QStringLiteral("             nvl(us.username,'XXX')<>'SYS'   and"),
            QStringLiteral("             (:allPipes='*' or pi.ownerid not in  (select user_id  from all_users))"),
            QStringLiteral("order by ") + order};
}

// :ret receives the value returned by DBMS_PIPE.REMOVE_PIPE for the pipe named by :pipa.
inline QStringList closePipe() {
    return {QStringLiteral("DECLARE"), QStringLiteral("BEGIN"), QStringLiteral("    :ret :=DBMS_PIPE.REMOVE_PIPE(:pipa);"), QStringLiteral("END;")};
}

// The triggers of the owner bound as :upor whose status equals :status; trigger_body comes back as
// the fourth column.
inline QStringList triggers() {
    return {QStringLiteral("select table_owner,table_name ,trigger_name,trigger_body"), QStringLiteral(" from all_triggers"),
            QStringLiteral("where owner=:upor and  status=:status")};
}

// Example: alterTrigger("T1", "ENABLE") gives "alter trigger T1 ENABLE". Nothing is bound, so the
// name must be usable as written.
inline QString alterTrigger(const QString& name, const QString& mode) { return QStringLiteral("alter trigger ") + name + u' ' + mode; }

} // namespace maintenance::pipequeries
