// The table structure browser: the D A T A page, show flags, saved selections and the foreign-key scripts.
#include "sqltools/TfmTableStru.h"

#include "access/Query.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "platform/WindowsPath.h"
#include "sqltools/DataFilter.h"
#include "sqltools/TableStruReads.h"
#include "sqltools/RunQueue.h"
#include "sqltools/SavedSelections.h"
#include "ui/DataMemo.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace sqltools {

namespace {

// Substring test against the list, so "CLOB", "BLOB" and "LOB" match and "VARCHAR2" does not; the
// empty type is excluded because an empty string is contained in any string.
bool isLargeObject(const QString& type) {
    return !type.isEmpty() && QStringLiteral("CLOB,BLOB,LOB").contains(type);
}

// Builds a new handle on MONITOR.INI in the program folder at each call, so reads and writes of
// saved selections always go to that one file.
platform::IniFile settingsFile() { return platform::IniFile(platform::ProgramFolder::filePath(QStringLiteral("MONITOR.INI"))); }

} // namespace

// --- Data query and filter ----------------------------------------------------------------------

QStringList TfmTableStru::tickedColumns() const {
    // Collects column names (grid column 1) of rows whose flag cell (column 0) is "+", in grid row
    // order; a row missing either cell is skipped.
    QStringList names;
    for (int row = 0; row < sgColumns->rowCount(); ++row) {
        const QTableWidgetItem* flag = sgColumns->item(row, 0);
        const QTableWidgetItem* name = sgColumns->item(row, 1);
        if (flag && name && flag->text() == QLatin1String("+"))
            names << name->text();
    }
    return names;
}

// Both buttons lose default so Enter no longer fires them; ctData records the table even when it
// is empty, before the early return.
void TfmTableStru::buildDataQuery() {
    btStru->setDefault(false);
    btWhere->setDefault(false);
    ctData = currTableName;
    if (currTableName.isEmpty())
        return;
    // The query is built from owner, table, link and ticked columns; the data set is reopened only
    // when setQuery reports true.
    const QString query = DataQueryBuilder::query(currOwner, currTableName, statements_.link(), tickedColumns());
    if (dataQuery_.setQuery(query))
        btWhereClick();
    dbgData->setFocus();
}

// Without a query item there is nothing to filter, so the call is a no-op until buildDataQuery has
// set one.
void TfmTableStru::btWhereClick() {
    if (dataQuery_.queryItem().isEmpty())
        return;
    // The filter is normalized first and written back, so the field shows exactly the text that is
    // run and later saved to the selection.
    const QString filter = upperOutsideQuotes(singleWhere(edFilter->text()));
    edFilter->setText(filter);
    bool largeObjects = false;
    for (const QString& type : columnTypes_)
        largeObjects = largeObjects || isLargeObject(type);

    // The grid is detached and the old set closed before the SQL changes, so the grid never holds
    // a set that is being reopened.
    hideCellMemo();
    dbgData->setDataSet(nullptr);
    quData.close();
    // A blank or whitespace-only filter becomes a null string, so no filter is applied.
    dataQuery_.setFilter(filter.trimmed().isEmpty() ? QString() : filter);
    quData.setSqlText(dataQuery_.sql());
    // Without a ROWID (through a link) the rows cannot be written back.
    dbgData->setReadOnly(statements_.hasLink());
    RunQueue::Piece piece;
    piece.slot = QStringLiteral("data");
    piece.work = [this] { quData.open(); };
    piece.done = [this, filter] {
        dbgData->setDataSet(&quData);
        setSelectionFilter(filter);
    };
    // largeObjects was computed when the piece was added, so the retry below follows the column
    // types seen then.
    piece.failed = [this, filter, largeObjects](const dbaccess::OracleError& error) {
        main_.dialogs().messageBox(platform::message(
            QStringLiteral("SQL :\n") + quData.sqlText() + QStringLiteral("\n\n") + error.message() +
                QStringLiteral("\nLine : ") + QString::number(error.errorLine()) + QStringLiteral("  Pos:") +
                QString::number(error.errorPosition()),
            platform::MessageKind::Error));
        setSelectionFilter(filter);
        if (!largeObjects)
            return;
        // Large objects may not come through a link: show every other column instead.
        for (int row = 0; row < sgColumns->rowCount() && row < columnTypes_.size(); ++row)
            if (!isLargeObject(columnTypes_[row]))
                sgColumns->setItem(row, 0, new QTableWidgetItem(QStringLiteral("+")));
        // After re-ticking, the query is rebuilt and reopened.
        buildDataQuery();
    };
    runs_->add(std::move(piece));
}

// While the cell memo is open, a title click only closes it; the next click acts on the title.
void TfmTableStru::dbgDataTitleClick(int column) {
    if (!dbCelMemo->isHidden()) {
        hideCellMemo();
        return;
    }
    const auto& columns = dbgData->dataModel();
    // The header's display text is taken as the field name; a column without one is ignored.
    const QString field = columns->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    if (field.isEmpty())
        return;
    // titleClick decides from the current filter and the field whether the click edits the filter
    // text or opens the memo on that field.
    const TitleClick click = titleClick(edFilter->text(), field);
    if (!click.showMemo) {
        edFilter->setText(click.filter);
        return;
    }
    dbCelMemo->bind(dbgData->dataModel(), field);
    dbCelMemo->show();
}

void TfmTableStru::hideCellMemo() {
    // The memo is unbound before hiding, so a hidden memo keeps no reference to the data model.
    dbCelMemo->bind(nullptr, {});
    dbCelMemo->hide();
}

void TfmTableStru::dbCelMemoDblClick() { hideCellMemo(); }

void TfmTableStru::edFilterEnter() {
    // An empty filter is seeded with "WHERE " and Enter is handed to the Where button instead of
    // Structure.
    if (edFilter->text().isEmpty())
        edFilter->setText(QStringLiteral("WHERE "));
    btWhere->setDefault(true);
    btStru->setDefault(false);
}

void TfmTableStru::dbgTablesCellClick() {
    takeCurrentTable();
    laCurrTable->setText(currTableName);
    pcTable->setCurrentWidget(tabData);
    // The title reads table, two spaces and user@server in brackets, e.g. "EMP  (U@S)".
    setWindowTitle(currTableName + QStringLiteral("  (") + main_.connUser + QLatin1Char('@') + main_.connServer +
                   QLatin1Char(')'));
    buildDataQuery();
}

// --- Show flags ---------------------------------------------------------------------------------

void TfmTableStru::sgColumnsClick(int row, int column) {
    // A non-space key sets "NE", so the click that follows is swallowed once and the flag cleared;
    // any other state is cleared and the click proceeds.
    if (statTastGrCol == QLatin1String("NE")) {
        statTastGrCol.clear();
        return;
    }
    statTastGrCol.clear();
    if (column != 0 || row < 0 || row >= sgColumns->rowCount())
        return;
    const QTableWidgetItem* flag = sgColumns->item(row, 0);
    // Only a blank " " flag turns into "+"; "+" or a missing cell becomes " ", so an empty cell
    // needs two clicks to tick.
    const bool ticked = flag && flag->text() == QLatin1String(" ");
    sgColumns->setItem(row, 0, new QTableWidgetItem(ticked ? QStringLiteral("+") : QStringLiteral(" ")));
}

void TfmTableStru::sgColumnsKeyDown(int key) {
    // Space toggles the current row's flag whatever column holds focus, by the same rule as a
    // click.
    if (key == Qt::Key_Space) {
        statTastGrCol = QStringLiteral("SPACE");
        const int row = sgColumns->currentRow();
        if (row >= 0) {
            const QTableWidgetItem* flag = sgColumns->item(row, 0);
            const bool ticked = flag && flag->text() == QLatin1String(" ");
            sgColumns->setItem(row, 0, new QTableWidgetItem(ticked ? QStringLiteral("+") : QStringLiteral(" ")));
        }
    } else {
        statTastGrCol = QStringLiteral("NE");
    }
}

// On leaving the grid the ticked names, comma-joined like "A,B", are stored as the current
// selection's columns.
void TfmTableStru::sgColumnsExit() { setSelectionColumns(tickedColumns().join(QLatin1Char(','))); }

void TfmTableStru::flagFromSelection() {
    QTreeWidgetItem* selection = selectedSelection();
    // Flags are set only when the chosen selection names the current table.
    if (!selection || splitSelectionName(selection->text(0)).table != currTableName)
        return;
    // Child 0 holds the comma-separated columns; e.g. "A,B" ticks rows A and B and blanks every
    // other row; with no child every row is blanked.
    const QStringList names =
        selection->childCount() > 0 ? selection->child(0)->text(0).split(QLatin1Char(',')) : QStringList();
    for (int row = 0; row < sgColumns->rowCount(); ++row) {
        const QTableWidgetItem* name = sgColumns->item(row, 1);
        const bool ticked = name && names.contains(name->text());
        sgColumns->setItem(row, 0, new QTableWidgetItem(ticked ? QStringLiteral("+") : QStringLiteral(" ")));
    }
}

// --- Saved selections ---------------------------------------------------------------------------

void TfmTableStru::readSelections() {
    // Saved selections are appended to the tree; existing nodes are not removed first.
    for (const SavedSelection& selection : sqltools::readSelections(settingsFile()))
        addSelection(selection.table, selection.filter, selection.columns);
}

void TfmTableStru::writeSelections() {
    std::vector<SavedSelection> selections;
    for (int i = 0; i < tvSelected->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = tvSelected->topLevelItem(i);
        // A node missing a child saves an empty string for it.
        selections.push_back({node->text(0), node->childCount() > 0 ? node->child(0)->text(0) : QString(),
                              node->childCount() > 1 ? node->child(1)->text(0) : QString()});
    }
    platform::IniFile ini = settingsFile();
    if (!sqltools::writeSelections(ini, selections))
        main_.dialogs().messageBox(
            platform::message(QStringLiteral("Cannot write ") + ini.path(), platform::MessageKind::Error));
}

// Each node always gets two children, columns first and filter second, even when both are empty.
void TfmTableStru::addSelection(const QString& table, const QString& filter, const QString& columns) {
    auto* node = new QTreeWidgetItem(tvSelected, {table});
    new QTreeWidgetItem(node, {columns});
    new QTreeWidgetItem(node, {filter});
}

QTreeWidgetItem* TfmTableStru::selectedSelection() const {
    // Walks up from the current item, so picking a columns or filter child counts as choosing its
    // top-level selection.
    QTreeWidgetItem* item = tvSelected->currentItem();
    while (item && item->parent())
        item = item->parent();
    return item;
}

void TfmTableStru::setSelectionColumns(const QString& columns) { setSelectionChild(0, columns); }

void TfmTableStru::setSelectionFilter(const QString& filter) { setSelectionChild(1, filter); }

// Only a selection of the current table takes the text; another selected one keeps its own and
// does not lend the current table its owner.
void TfmTableStru::setSelectionChild(int child, const QString& text) {
    QTreeWidgetItem* node = selectedSelection();
    if (!node)
        return;
    const SelectionName name = splitSelectionName(node->text(0));
    if (name.table != currTableName)
        return;
    // The owner comes from the selection's name, built as table, dot, owner (see spInsertClick).
    currOwner = name.owner;
    // Tops up to two children so that index 1, the filter, always exists before it is written.
    while (node->childCount() < 2)
        new QTreeWidgetItem(node, {QString()});
    node->child(child)->setText(0, text);
}

void TfmTableStru::tvSelectedClick(QTreeWidgetItem* item) {
    // Only top-level items switch the table; a click on a child is ignored.
    if (!item || item->parent())
        return;
    tvSelected->setCurrentItem(item);
    const SelectionName name = splitSelectionName(item->text(0));
    currOwner = name.owner;
    newCurrentTable(name.table);
    edFilter->setText(item->childCount() > 1 ? item->child(1)->text(0) : QString());
    // Clearing ctTabCol makes refreshColumnsTab reload the columns for the new table.
    ctTabCol.clear();
    refreshColumnsTab();
    // When another page is showing, the page-change handler fills it for the new table too.
    if (!isActive(TabColumns))
        pcTableChange();
}

void TfmTableStru::tvSelectedChange() { spDelete->setEnabled(tvSelected->currentItem() != nullptr); }

void TfmTableStru::spDeleteClick() {
    // Deleting a null item does nothing; deleting a child removes only that line of the selection.
    delete tvSelected->currentItem();
    tvSelectedChange();
}

void TfmTableStru::spInsertClick() {
    if (!quTables.isOpen() || quTables.isEmpty())
        return;
    const QString table = quTables.field(QStringLiteral("TABLE_NAME")).asString();
    if (table.isEmpty())
        return;
    // The owner is the user box's text, e.g. table ORDERS and user SALES give "ORDERS.SALES".
    addSelection(table + QLatin1Char('.') + cbUser->currentText(), {}, {});
    paSelected->show();
}

void TfmTableStru::dbgKoloneDblClick() {
    if (!quColumns.isOpen() || quColumns.isEmpty())
        return;
    // Here the owner is currOwner, not the user box, since the column list belongs to the current
    // table.
    addSelection(quColumns.field(QStringLiteral("TABLE_NAME")).asString() + QLatin1Char('.') + currOwner, {}, {});
}

void TfmTableStru::SpeedButton1Click() {
    paSelected->setVisible(!paSelected->isVisible());
    SpeedButton1->setChecked(paSelected->isVisible());
    // The panel's visibility is kept in the workspace as "D" (shown) or "N" (hidden).
    main_.CurrStructureSelected = paSelected->isVisible() ? QStringLiteral("D") : QStringLiteral("N");
}

// --- Foreign-key scripts ------------------------------------------------------------------------

QString TfmTableStru::restoreFileName() const { return main_.currCommentsFile + currTableName + QStringLiteral(".SQL"); }

void TfmTableStru::btPrepareClick() {
    if (currTableName.isEmpty())
        return;
    // Disable stays off until a fresh restore file has been written.
    meBrisi->clear();
    meNazaj->clear();
    btDisable->setEnabled(false);
    auto rows = std::make_shared<std::vector<ForeignKeyColumn>>();
    const QString owner = currOwner;
    const QString table = currTableName;
    dbaccess::Session& session = main_.osOracle;
    RunQueue::Piece piece;
    // Owner, table and the statements are copied into the worker; only the session is shared by
    // reference.
    piece.work = [rows, &session, statements = statements_, owner, table] {
        *rows = readForeignKeyColumns(session, statements, owner, table);
    };
    piece.done = [this, rows, owner, table] {
        // The drop checkbox is read when the rows arrive, not when Prepare was clicked.
        const ForeignKeyScript script = foreignKeyScript(*rows, cbDrop->isChecked(), owner, table);
        meBrisi->setPlainText(script.off.join(QLatin1Char('\n')));
        meNazaj->setPlainText(script.restore.join(QLatin1Char('\n')));
        const QString fileName = restoreFileName();
        QSaveFile file(platform::WindowsPath::fromEnvironment().toLocal(fileName));
        // Restore lines are joined with CRLF and end with one, e.g. two lines give "L1\r\nL2\r\n".
        const QByteArray text = script.restore.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
        // QSaveFile replaces the file only on commit; any failure leaves Disable off, so the keys
        // cannot be removed without a saved restore copy.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
            main_.dialogs().messageBox(platform::message(
                QStringLiteral("Cannot write ") + fileName + QStringLiteral(": ") + file.errorString(),
                platform::MessageKind::Error));
            return;
        }
        btDisable->setEnabled(true);
        ui::showMessage(main_.dialogs(), nizBack + fileName + QLatin1Char('!'));
    };
    piece.failed = [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); };
    runs_->add(std::move(piece));
}

void TfmTableStru::cbDropClick() {
    // Captions follow the checkbox: drop and create when checked, disable and enable otherwise.
    btDisable->setText(cbDrop->isChecked() ? nizDrop : nizDisable);
    btEnable->setText(cbDrop->isChecked() ? nizCreate : nizEnable);
}

void TfmTableStru::btDisableClick() {
    // Prepare is locked while keys are off, so the restore script cannot be overwritten from the
    // altered table.
    btDisable->setEnabled(false);
    btPrepare->setEnabled(false);
    runScriptMemo(meBrisi, [this](const QString& result, const QStringList&) {
        ui::showMessage(main_.dialogs(), btDisable->text() + QStringLiteral("  ") + result);
        // Enable opens after the run whatever its result, so the restore can always be tried.
        btEnable->setEnabled(true);
    });
}

void TfmTableStru::btEnableClick() {
    btEnable->setEnabled(false);
    runScriptMemo(meNazaj, [this](const QString& result, const QStringList& failedLines) {
        ui::showMessage(main_.dialogs(), btEnable->text() + QStringLiteral("  ") + result);
        // Only a fully successful restore unlocks Prepare again.
        if (failedLines.isEmpty()) {
            btPrepare->setEnabled(true);
            return;
        }
        // The keys that could not be restored are the only copy of their definition left (the
        // restore file keeps them too): Prepare Script, which would write the file again from the
        // keys that exist now, waits until they are restored, and Create References runs them again.
        meNazaj->setPlainText(failedLines.join(QLatin1Char('\n')));
        btEnable->setEnabled(true);
    });
}

void TfmTableStru::runScriptMemo(QPlainTextEdit* memo,
                                 std::function<void(const QString& result, const QStringList& failedLines)> result) {
    auto outcome = std::make_shared<ScriptRunResult>();
    // Each newline-separated line of the memo is handed to runScriptLines as one entry.
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    dbaccess::Session& session = main_.osOracle;
    RunQueue::Piece piece;
    piece.work = [outcome, lines, &session] { *outcome = runScriptLines(session, lines); };
    piece.done = [this, outcome, result] {
        // All statement errors of the run come together in one box before the result callback
        // runs.
        if (!outcome->errors.isEmpty())
            main_.dialogs().messageBox(platform::message(outcome->errors, platform::MessageKind::Error));
        result(outcome->anyFailed ? nizUnSucc : nizSucc, outcome->failedLines);
    };
    // When the whole piece fails, every line is reported as failed, so after Enable the memo keeps
    // all of them for another try.
    piece.failed = [this, result, lines](const dbaccess::OracleError& error) {
        ui::showError(main_.dialogs(), error);
        result(nizUnSucc, lines);
    };
    runs_->add(std::move(piece));
}

} // namespace sqltools
