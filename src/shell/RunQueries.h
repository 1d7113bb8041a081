// The statements the unattended run sends, in one place.
#pragma once

#include <QString>
#include <QStringList>

namespace shell::RunQueries {

// Both halves of the audit database link must exist: the link itself and its parameter row.
inline QString auditLinkCheck() {
    return QStringLiteral(
        "SELECT SUM(NUM) NUM FROM (SELECT COUNT(*) AS NUM FROM DBA_DB_LINKS WHERE owner = 'PLOM' AND DB_LINK = "
        "'ORVIAUDT' UNION ALL SELECT COUNT(*) AS NUM FROM plom.audit_params WHERE dblink_n IS NOT NULL)");
}

// :dovoljeno is the list with a comma before and after every item, so that only whole names match.
inline QStringList lastVersionCheck() {
    return {QStringLiteral("select count(*) nasel from"),
            QStringLiteral(" (select script_name  from orvi_util.orvi_exs where script_stat='X' group by script_name) aa"),
            QStringLiteral("where instr(:dovoljeno,','||script_name||',')>0")};
}

inline QStringList scriptRowsOfOwner() {
    return {QStringLiteral("select count(*)  stevilo "),
            QStringLiteral("  from orvi_util.orvi_exs "),
            QStringLiteral("where script_name=:skripta and script_owner=:upor")};
}

// The date travels as a date value, not as text in the program's date format.
inline QStringList installationStatus() {
    return {QStringLiteral("update orvi_util.orvi_instalations"),
            QStringLiteral("   set  lastScriptStatus=:status, lastScriptDate=:datum"),
            QStringLiteral("where userIndex=:upor")};
}

} // namespace shell::RunQueries
