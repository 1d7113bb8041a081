// How the activity log viewer reads the text the server returns: entry heads begin with "##",
// every other line is a detail of the head above it. Nothing is capped: every entry and every
// detail line is kept, however long the month's log.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace maintenance {

struct OrviLogEntry {
    QString date;   // " DD.MM.YYYY  time", as the grid's first column shows it
    QString user;   // "  user"
    QString action; // "  action"
    QStringList details; // in their order in the log text
};

class OrviLogParser {
public:
    // The entries of a log text, newest (the last in the text) first. The month and year are
    // the viewer's edits: a head carries only the day. Details above the first head belong to
    // no entry and are dropped.
    static QList<OrviLogEntry> parse(const QString& text, const QString& month, const QString& year);

    // The details as the viewer's memo shows them: each line ended by CR LF.
    static QString detailText(const OrviLogEntry& entry);

    // The lines of a saved log: the titles, then each row with its non-empty details indented
    // by a tab. Without entries the grid still has its one empty row, and so has the file.
    static QStringList savedLines(const QStringList& titles, const QList<OrviLogEntry>& entries);
};

} // namespace maintenance
