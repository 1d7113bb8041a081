// The audit window's runs over its tables and triggers, on the window's own statements.
#include "maintenance/AuditTriggers.h"

#include "access/Query.h"
#include "maintenance/AuditQueries.h"

namespace maintenance {

// mid(4, 10) skips four characters and keeps at most ten: "AUD_ORDERS" gives "ORDERS", and a name
// of four characters or fewer gives "".
QString auditedTable(const QString& auditTable) { return auditTable.mid(4, 10); }

QString auditLine(const QString& owner, const QString& table, const QString& triggerName, const QString& status) {
    // Without a trigger the line is only owner.table, and the status is ignored. Otherwise the
    // fields are tab-separated, e.g. ORVI_AUDIT, AUD_ORDERS, AUDIT_ORDERS, ENABLED gives
    // "ORVI_AUDIT.AUD_ORDERS\t\tORDERS\t\ttrigger:AUDIT_ORDERS (ENABLED)".
    if (triggerName.isEmpty()) return owner + u'.' + table;
    return owner + u'.' + table + QStringLiteral("\t\t") + auditedTable(table) + QStringLiteral("\t\ttrigger:") + triggerName +
           QStringLiteral(" (") + status + u')';
}

QStringList readAuditTableLines(dbaccess::Query& tables, dbaccess::Query& trigger) {
    QStringList lines;
    tables.execute();
    for (; !tables.eof(); tables.next()) {
        const QString owner = tables.field(QStringLiteral("OWNER")).asString();
        const QString table = tables.field(QStringLiteral("TABLE_NAME")).asString();
        // The trigger query is bound to the audited table's name, not the audit table's, so it
        // finds the triggers of the source table.
        trigger.setVariable(QStringLiteral("tabela"), auditedTable(table));
        trigger.execute();
        // Only the first trigger of a table is shown.
        const bool found = !trigger.eof();
        lines << auditLine(owner, table, found ? trigger.field(QStringLiteral("TRIGGER_NAME")).asString() : QString(),
                           found ? trigger.field(QStringLiteral("STATUS")).asString() : QString());
        // Closed on every pass so that the next table can rebind :tabela and execute it again.
        trigger.close();
    }
    tables.close();
    return lines;
}

QList<QPair<QString, QString>> readAuditTriggerCounts(dbaccess::Query& counts) {
    QList<QPair<QString, QString>> read;
    counts.execute();
    for (; !counts.eof(); counts.next())
        read.append({counts.field(QStringLiteral("STATUS")).asString(), counts.field(QStringLiteral("STEVILO")).asString()});
    counts.close();
    return read;
}

void switchAuditTriggers(dbaccess::Query& triggers, dbaccess::Query& dyn, const QString& action) {
    // The dictionary status is the action plus 'D' ("ENABLE" becomes "ENABLED"), so only triggers
    // not already in the wanted state are listed.
    triggers.setVariable(QStringLiteral("triggStatus"), action + u'D');
    triggers.execute();
    QList<QPair<QString, QString>> found;
    for (; !triggers.eof(); triggers.next())
        found.append({triggers.field(QStringLiteral("OWNER")).asString(), triggers.field(QStringLiteral("TRIGGER_NAME")).asString()});
    // The whole list is read and the query closed before the first ALTER runs on `dyn`.
    triggers.close();
    for (const auto& [owner, name] : found) {
        dyn.setSqlText(auditqueries::alterTrigger(owner, name, action));
        dyn.execute();
    }
}

} // namespace maintenance
