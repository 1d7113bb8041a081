// The script window's changes to its statement list apart from any widget: the deleted toggle, the edited statement, the delete of the listed rows, and going to a found statement.
#pragma once

#include "deployment/ScriptLoader.h"

#include <QString>

namespace dbaccess {
class DataSet;
}

namespace deployment {

class ScriptStore;

// The list functions run on the worker that holds the session, while the list's grid has let go
// of the list; each change is committed with its row. A failure (OracleError) leaves the record
// as it was.
namespace ScriptListEdits {

// A statement as the table keeps it: every line ended by CR LF, as the loader stores them.
QString withCrLf(const QString& text);
// The memo's text differs from the statement it was given (line ends aside).
bool statementEdited(const QString& memo, const QString& shown);
// "D" becomes "N", any other status "D".
QString toggledStatus(const QString& status);

// Toggles list row `row` between deleted and not executed; returns its new status.
QString toggleDeleted(dbaccess::DataSet& list, int row);
// Writes the memo's text, with CR LF line ends, into list row `row`; returns the text written.
QString writeStatement(dbaccess::DataSet& list, int row, const QString& memo);
// The fetched list row whose ScriptRow key is `key`, or -1: the row a memo shows, wherever a
// refresh queued before its write has put it.
int rowOf(const dbaccess::DataSet& list, const QString& key);
// Deletes every row the list shows, fetched to its end, and commits; returns how many went.
qint64 deleteListedRows(dbaccess::DataSet& list, ScriptStore& store);
// The found row `counter` of a freshly opened list: forward by the counter from its first row,
// then back while past it, so the filters' nearest row before it when they hide it.
void goToCounter(dbaccess::DataSet& list, qint64 counter);

// What the automatic mode does with its script, from the rows already stored of it.
enum class AutomaticStep {
    LoadAndRun,   // nothing stored: load the file and run every row
    Unfinished,   // rows left "N" or "E": not run again, and the run has failed
    Done,         // every row done: the window closes
};
AutomaticStep automaticStep(const ScriptStatuses& stored);

} // namespace ScriptListEdits

} // namespace deployment
