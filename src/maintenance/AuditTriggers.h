// The audit window's runs over its tables and triggers, on the window's own statements.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace dbaccess {
class Query;
}

namespace maintenance {

// The audited table's name in an audit table's name: the characters 5 to 14.
QString auditedTable(const QString& auditTable);

// One line of the audit table list: the table, and its first audit trigger when it has one.
QString auditLine(const QString& owner, const QString& table, const QString& triggerName, const QString& status);

// One line per audit table (`tables`), with the first trigger `trigger` finds for its audited table.
QStringList readAuditTableLines(dbaccess::Query& tables, dbaccess::Query& trigger);

// How many audit triggers are in each status (`counts` lists status and number).
QList<QPair<QString, QString>> readAuditTriggerCounts(dbaccess::Query& counts);

// Switches (`action` "ENABLE" or "DISABLE") every audit trigger that `triggers` lists as not yet
// switched, each by an ALTER TRIGGER in `dyn`. A failure stops at that trigger; the ones already
// changed stay changed.
void switchAuditTriggers(dbaccess::Query& triggers, dbaccess::Query& dyn, const QString& action);

} // namespace maintenance
