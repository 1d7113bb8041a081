// The worksheet's database work apart from Execute: its opening reads, the stored history and the plan, each run on a worker while the window shows the outcome.
#pragma once

#include "access/OracleError.h"
#include "sqltools/CommandRing.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sqltools {

class WorkSheetStatements;

// Every function makes its calls on the statements' session and is meant for a worker that
// holds that session; none touches a widget.
class WorkSheetTasks {
public:
    struct HistoryLoad {
        bool failed = false;               // the rows could not be read
        std::vector<HistoryRow> commands;  // the rows after the pointer row, in slot order
        int pointer = 0;                   // the stored pointer, or the one mended from the commands
    };
    // The stored ring of `owner`. A pointer that is no number is mended from the commands; the
    // stored row is written only for the session's own user and only outside an open
    // transaction, which the repair's commit would otherwise take along.
    static HistoryLoad loadHistory(WorkSheetStatements& statements, const QString& owner);

    // The session id of the statistics; -1 when it cannot be read.
    static int sessionId(WorkSheetStatements& statements);

    // What a new worksheet reads when it opens: its history, the server output switched on
    // (a server without DBMS_OUTPUT runs statements all the same) and its session id.
    struct Opening {
        HistoryLoad history;
        int sid = -1;
    };
    static Opening open(WorkSheetStatements& statements, const QString& owner);

    // Switches the session's server output; a session that is not connected takes the setting
    // at its next Execute.
    static void setServerOutput(WorkSheetStatements& statements, bool on);

    // Opens the History page's rows of `owner`, every row fetched, so that the grid never
    // reads from the session.
    static void openHistoryPage(WorkSheetStatements& statements, const QString& owner);

    // Save: the editor's text into the user's ring, committed. Refused (false) while the
    // session holds a transaction, which the commit would take along.
    static bool saveToHistory(WorkSheetStatements& statements, const QString& text);
    // Update and Delete of a slot of the History page; they wait for Commit.
    static void updateHistory(WorkSheetStatements& statements, qint64 slot, const QString& text);
    static void deleteFromHistory(WorkSheetStatements& statements, qint64 slot);

    struct Plan {
        bool refusedInTransaction = false;  // the plan's statements commit: not with open work
        QString failedStatement;             // the plan statement that failed, when one did
        std::optional<dbaccess::OracleError> error;   // reading the plan failed
        QStringList lines;
    };
    // The plan of the editor's statement, read from the plan table and committed.
    static Plan explain(WorkSheetStatements& statements, const QStringList& editorLines);
};

} // namespace sqltools
