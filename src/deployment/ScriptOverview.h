// The overview of executed and missing scripts per installation: its statements from the order item, the status boxes and the mode.
#pragma once

#include <QString>
#include <QStringList>

namespace dbaccess {
class SqlStatement;
}

namespace deployment {

// What the bottom panel of the overview page chose, read at each refresh.
struct OverviewChoice {
    QString order = QStringLiteral("INDEX");   // an item of "Zaporedje:"; another text orders by nothing
    bool executed = false;                     // "izvedeno": X
    bool withErrors = true;                    // "z napakami": E
    bool notExecuted = true;                   // "neizvedeno": N
    bool missing = false;                      // "manjkajoče skripte"
    QString since;                             // "Izvedeno OD:", a date as the session shows it
    QString dateFormat;                        // the session's client date format (Session::dateFormat)
    QString names = QStringLiteral("%");       // "Skripte", a LIKE pattern that gets a final "%"
};

class ScriptOverview {
public:
    // The grid column of an order item; empty for a text that is none of the four items, which
    // leaves the ORDER BY without a column for the server to refuse.
    static QString orderColumn(const QString& item);
    // "X", "E", "N" in this order as chosen; an empty set matches no row.
    static QString statusSet(const OverviewChoice& choice);

    // The installations of the upper grid, and the variables they need.
    static QStringList installations(const OverviewChoice& choice);
    static void bindInstallations(dbaccess::SqlStatement& statement, const OverviewChoice& choice);
    // The detail of the installation `owner`: its rows, or in the missing mode the scripts it lacks.
    static QStringList detail(const OverviewChoice& choice);
    static void bindDetail(dbaccess::SqlStatement& statement, const OverviewChoice& choice, const QString& owner);
    // Every script name stored for some installation since the date.
    static void bindStoredScripts(dbaccess::SqlStatement& statement, const OverviewChoice& choice);
};

} // namespace deployment
