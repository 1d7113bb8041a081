// The script window's changes to its statement list apart from any widget: the deleted toggle, the edited statement, the delete of the listed rows, and going to a found statement.
#include "deployment/ScriptListEdits.h"

#include "access/DataSet.h"
#include "deployment/ListRowWriter.h"
#include "deployment/ScriptRun.h"
#include "deployment/ScriptStore.h"

#include <QStringList>

namespace deployment::ScriptListEdits {

// Line ends are first folded to a bare LF, with CR LF replaced before a lone CR so one pair does
// not become two LFs. Then every LF becomes CR LF. For example, "a\rb\nc" gives "a\r\nb\r\nc".
QString withCrLf(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return result.replace(u'\n', QStringLiteral("\r\n"));
}

// Both texts go through withCrLf, so a memo that differs from the shown text only in LF versus CR
// LF line ends counts as unedited.
bool statementEdited(const QString& memo, const QString& shown) {
    return withCrLf(memo) != withCrLf(shown);
}

QString toggledStatus(const QString& status) {
    return status == QStringLiteral("D") ? QStringLiteral("N") : QStringLiteral("D");
}

QString toggleDeleted(dbaccess::DataSet& list, int row) {
    const QString status = toggledStatus(ScriptRun::rowAt(list, row).stat);
    writeListRow(list, row, {{QStringLiteral("SCRIPT_STAT"), status}});
    return status;
}

QString writeStatement(dbaccess::DataSet& list, int row, const QString& memo) {
    const QString text = withCrLf(memo);
    writeListRow(list, row, {{QStringLiteral("SCRIPT_CONT"), text}});
    return text;
}

// Scans the rows fetched so far, in order, and returns the first row whose key matches. A closed
// list gives -1 without touching any record.
int rowOf(const dbaccess::DataSet& list, const QString& key) {
    if (!list.isOpen())
        return -1;
    for (int row = 0; row < list.recordCount(); ++row)
        if (ScriptRun::rowAt(list, row).key() == key)
            return row;
    return -1;
}

qint64 deleteListedRows(dbaccess::DataSet& list, ScriptStore& store) {
    QStringList rowids;
    if (list.isOpen()) {
        // Fetching everything first makes recordCount cover every row the query returns, not only
        // those fetched so far; otherwise rows beyond them would not be deleted.
        list.fetchAll();
        for (int row = 0; row < list.recordCount(); ++row)
            rowids << ScriptRun::rowAt(list, row).rowid;
    }
    return store.deleteRows(rowids);
}

void goToCounter(dbaccess::DataSet& list, qint64 counter) {
    if (!list.isOpen() || list.isEmpty())
        return;
    list.first();
    // When nothing is filtered and counters run 1, 2, 3…, this lands on the row itself: counter 7
    // moves 6 from the first row. recNo is 1-based, hence the -1. When filters hide earlier rows
    // it overshoots, and the loop steps back until the row's counter is at most `counter`.
    list.moveBy(static_cast<int>(counter - 1));
    while (!list.bof() && ScriptRun::rowAt(list, list.recNo() - 1).counter > counter)
        list.prior();
}

// No stored row means the script was never loaded. Otherwise any "N" or "E" row makes it
// Unfinished, even when other rows are "X".
AutomaticStep automaticStep(const ScriptStatuses& stored) {
    if (stored.total() == 0)
        return AutomaticStep::LoadAndRun;
    return stored.unfinished() ? AutomaticStep::Unfinished : AutomaticStep::Done;
}

} // namespace deployment::ScriptListEdits
