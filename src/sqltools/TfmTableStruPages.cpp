// The table structure browser: search, the current table, the cached pages, the constraint and index commands and the link switch.
#include "sqltools/TfmTableStru.h"

#include "access/OracleName.h"
#include "platform/Dialogs.h"
#include "sqltools/RunQueue.h"
#include "sqltools/TableStruQueries.h"
#include "sqltools/TableStruReads.h"
#include "ui/WindowMessages.h"
#include "workspace/TypedName.h"
#include "ui/DataMemo.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace sqltools {

namespace {

QTableWidgetItem* cell(const QString& text) { return new QTableWidgetItem(text); }

void writeGrid(QTableWidget* grid, const std::vector<QStringList>& rows) {
    grid->clearContents();
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < rows[static_cast<std::size_t>(r)].size() && c < grid->columnCount(); ++c)
            grid->setItem(r, c, cell(rows[static_cast<std::size_t>(r)][c]));
    grid->resizeColumnsToContents();
}

} // namespace

bool TfmTableStru::isActive(QWidget* page) const { return pcTable->currentWidget() == page; }

bool TfmTableStru::namesAreSafe() {
    // The owner, table and column are patterns bound as values, and the names taken from the
    // dictionary are quoted; only the link goes into statement texts as typed.
    const QString link = cbDBLink->currentText().trimmed();
    if (link.isEmpty() || dbaccess::isOracleNamePath(link))
        return true;
    main_.dialogs().messageBox(platform::message(
        workspace::typedNameRefusal(QString(Label2->text()).remove(QLatin1Char('&')).remove(QLatin1Char(':')),
                                    main_.currLanguage == QStringLiteral("SLO")) +
            QStringLiteral(" ") + link,
        platform::MessageKind::Warning));
    return false;
}

void TfmTableStru::openDataSet(dbaccess::DataSet& dataSet, ui::TThemedDBGrid* grid, const QString& slot,
                               std::function<void()> done) {
    grid->setDataSet(nullptr);
    RunQueue::Piece piece;
    piece.slot = slot;
    piece.work = [&dataSet] { dataSet.open(); };
    piece.done = [grid, &dataSet, done] {
        grid->setDataSet(&dataSet);
        if (done)
            done();
    };
    piece.failed = [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); };
    runs_->add(std::move(piece));
}

// --- Search -------------------------------------------------------------------------------------

void TfmTableStru::btStruClick() {
    if (!namesAreSafe())
        return;
    const QString owner = cbUser->currentText();
    const QString table = edTabela->text();
    const QString column = edKolona->text();
    pcTable->setCurrentWidget(tabTables);
    quTables.close();
    quTables.setSqlText(statements_.tables());
    bindText(quTables, {{QStringLiteral("upor"), owner + QLatin1Char('%')},
                           {QStringLiteral("tabela"), table + QLatin1Char('%')}});
    openDataSet(quTables, dbgTables, QStringLiteral("tables"), [this] {
        dsTablesDataChange();
        if (!cbCol->isChecked())
            dbgTables->setFocus();
    });
    if (cbCol->isChecked()) {
        dbmCol->bind(nullptr, {});
        quColumns.close();
        quColumns.setSqlText(statements_.columns());
        bindText(quColumns, {{QStringLiteral("upor"), owner},
                                {QStringLiteral("tabela"), table + QLatin1Char('%')},
                                {QStringLiteral("kolona"), column + QLatin1Char('%')}});
        openDataSet(quColumns, dbgKolone, QStringLiteral("columns"), [this] {
            dbmCol->bind(dbgKolone->dataModel(), QStringLiteral("DATA_DEFAULT"));
            dbgKolone->setFocus();
        });
    }
}

void TfmTableStru::cbColClick() {
    const bool columns = cbCol->isChecked();
    edKolona->setEnabled(columns);
    dbgKolone->setVisible(columns);
    dbmCol->setVisible(columns);
    dbgTables->setVisible(!columns);
    if (!columns)
        edKolona->clear();
}

// --- The current table --------------------------------------------------------------------------

void TfmTableStru::newCurrentTable(const QString& table) {
    if (table != currTableName)
        hideCellMemo();
    currTableName = table;
    laCurrTable->setText(table);
    btPrepare->setEnabled(true);
}

void TfmTableStru::dsTablesDataChange() {
    if (!quTables.isOpen() || quTables.isEmpty())
        return;
    newCurrentTable(quTables.field(QStringLiteral("TABLE_NAME")).asString());
    edFilter->clear();
    refreshColumnsTab();
    if (!isActive(TabColumns))
        pcTableChange();
}

void TfmTableStru::dsColumnsDataChange() {
    if (!dbgKolone->hasFocus() || !quColumns.isOpen() || quColumns.isEmpty())
        return;
    newCurrentTable(quColumns.field(QStringLiteral("TABLE_NAME")).asString());
}

void TfmTableStru::takeCurrentTable() {
    if (quTables.isOpen() && !quTables.isEmpty())
        currTableName = quTables.field(QStringLiteral("TABLE_NAME")).asString();
    currOwner = cbUser->currentText();
    meBrisi->clear();
    meNazaj->clear();
}

void TfmTableStru::cbUserChange() {
    if (cbUser->currentText() == currOwner)
        return;
    clearTabCache();
    currOwner = cbUser->currentText();
}

void TfmTableStru::clearTabCache() {
    for (QString* key : {&ctConstraints, &ctIndexes, &ctTriggers, &ctViews, &ctReferences, &ctDependencies, &ctTabCol,
                         &ctData})
        key->clear();
}

void TfmTableStru::btRefreshClick() {
    clearTabCache();
    dataQuery_.clear();
    pcTableChange();
}

void TfmTableStru::pcTableChange() {
    QWidget* page = pcTable->currentWidget();
    if (currTableName.isEmpty() && page != tabView)
        return;
    btStru->setDefault(true);
    btWhere->setDefault(false);
    if (page == tabIndexs)
        fillIndexes();
    else if (page == tabTrigg)
        fillTriggers();
    else if (page == tabRef)
        fillReferences();
    else if (page == tabDep)
        fillDependencies();
    else if (page == tabConstr)
        fillConstraints();
    else if (page == tabData)
        buildDataQuery();
    else if (page == TabColumns)
        refreshColumnsTab();
    else if (page == tabView)
        fillViews();
}

// --- Columns ------------------------------------------------------------------------------------

void TfmTableStru::refreshColumnsTab() {
    if (ctTabCol == currTableName)
        return;
    ctTabCol = currTableName;
    fillColumns(QStringLiteral("Column_id"));
}

void TfmTableStru::fillColumns(const QString& sortColumn) {
    auto read = std::make_shared<TableColumnRows>();
    dbaccess::Session& session = main_.osOracle;
    RunQueue::Piece piece;
    piece.slot = QStringLiteral("tabcol");
    piece.work = [read, &session, statements = statements_, sortColumn, owner = currOwner, table = currTableName] {
        *read = readTableColumns(session, statements, sortColumn, owner, table);
    };
    piece.done = [this, read] {
        columnTypes_ = read->types;
        writeColumnsGrid(read->rows);
    };
    piece.failed = [this](const dbaccess::OracleError& error) {
        ctTabCol.clear();
        ui::showError(main_.dialogs(), error);
    };
    piece.superseded = [this] { ctTabCol.clear(); };
    runs_->add(std::move(piece));
}

void TfmTableStru::writeColumnsGrid(const std::vector<QStringList>& rows) {
    writeGrid(sgColumns, rows);
    flagFromSelection();
}

// --- Indexes and constraints ---------------------------------------------------------------------

void TfmTableStru::fillIndexes() {
    if (ctIndexes == currTableName)
        return;
    ctIndexes = currTableName;
    auto rows = std::make_shared<std::vector<QStringList>>();
    dbaccess::Session& session = main_.osOracle;
    RunQueue::Piece piece;
    piece.slot = QStringLiteral("indexes");
    piece.work = [rows, &session, statements = statements_, owner = currOwner, table = currTableName] {
        *rows = readIndexes(session, statements, owner, table);
    };
    piece.done = [this, rows] { writeGrid(sgIndex, *rows); };
    piece.failed = [this](const dbaccess::OracleError& error) {
        ctIndexes.clear();
        ui::showError(main_.dialogs(), error);
    };
    piece.superseded = [this] { ctIndexes.clear(); };
    runs_->add(std::move(piece));
}

void TfmTableStru::fillConstraints() {
    if (ctConstraints == currTableName)
        return;
    ctConstraints = currTableName;
    auto rows = std::make_shared<std::vector<QStringList>>();
    dbaccess::Session& session = main_.osOracle;
    RunQueue::Piece piece;
    piece.slot = QStringLiteral("constraints");
    piece.work = [rows, &session, statements = statements_, owner = currOwner, table = currTableName] {
        *rows = readConstraints(session, statements, owner, table);
    };
    piece.done = [this, rows] { writeGrid(sgConstraint, *rows); };
    piece.failed = [this](const dbaccess::OracleError& error) {
        ctConstraints.clear();
        ui::showError(main_.dialogs(), error);
    };
    piece.superseded = [this] { ctConstraints.clear(); };
    runs_->add(std::move(piece));
}

void TfmTableStru::pmConstraintsPopup() {
    const int row = sgConstraint->currentRow();
    const QTableWidgetItem* status = row >= 0 ? sgConstraint->item(row, 3) : nullptr;
    pmEnDis->setText(status && status->text() == QLatin1String("ENABLED") ? QStringLiteral("Disable")
                                                                          : QStringLiteral("Enable"));
}

void TfmTableStru::pmEnDisClick() {
    const int row = sgConstraint->currentRow();
    if (row < 0 || !sgConstraint->item(row, 0))
        return;
    pmConstraintsPopup();
    const QString command = pmEnDis->text().toLower();
    const QString name = sgConstraint->item(row, 0)->text();
    execDyn(tablestru::switchConstraint(dbaccess::quotedName(currOwner, currTableName), command, dbaccess::quotedName(name)),
            [this, row, name, command] {
                if (row < sgConstraint->rowCount() && sgConstraint->item(row, 0) &&
                    sgConstraint->item(row, 0)->text() == name)
                    sgConstraint->setItem(row, 3,
                                          new QTableWidgetItem(command == QLatin1String("enable") ? QStringLiteral("ENABLED")
                                                                                                  : QStringLiteral("DISABLED")));
            });
}

void TfmTableStru::pmDeleteClick() {
    const int row = sgConstraint->currentRow();
    if (row < 0 || !sgConstraint->item(row, 0))
        return;
    execDyn(tablestru::dropConstraint(dbaccess::quotedName(currOwner, currTableName),
                                      dbaccess::quotedName(sgConstraint->item(row, 0)->text())),
            [this] { btRefreshClick(); });
}

void TfmTableStru::pmDropClick() {
    const int row = sgIndex->currentRow();
    if (statements_.hasLink() || row < 0 || !sgIndex->item(row, 0))
        return;
    execDyn(tablestru::dropIndex(dbaccess::quotedName(currOwner, sgIndex->item(row, 0)->text())),
            [this] { btRefreshClick(); });
}

void TfmTableStru::execDyn(const QString& text, std::function<void()> succeeded) {
    dbaccess::Session& session = main_.osOracle;
    RunQueue::Piece piece;
    piece.work = [text, &session] { executeStatement(session, text); };
    piece.done = std::move(succeeded);
    piece.failed = [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); };
    runs_->add(std::move(piece));
}

void TfmTableStru::spUpdateClick() {
    const bool rows = sgIndex->selectionBehavior() == QAbstractItemView::SelectRows;
    for (QTableWidget* grid : {sgIndex, sgConstraint}) {
        grid->setSelectionBehavior(rows ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
        grid->setEditTriggers(rows ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
    }
}

// --- Triggers -----------------------------------------------------------------------------------

void TfmTableStru::fillTriggers() {
    if (ctTriggers == currTableName) {
        if (!dbgTrigger->dataModel()->dataSet() && quTrigg.isOpen())
            dbgTrigger->setDataSet(&quTrigg);
        return;
    }
    ctTriggers = currTableName;
    quTrigg.close();
    quTrigg.setSqlText(statements_.triggers());
    bindText(quTrigg, {{QStringLiteral("upor"), currOwner}, {QStringLiteral("tabela"), currTableName}});
    openDataSet(quTrigg, dbgTrigger, QStringLiteral("triggers"));
}

void TfmTableStru::mmDisableTriggerClick() {
    if (statements_.hasLink() || !quTrigg.isOpen() || quTrigg.isEmpty())
        return;
    execDyn(tablestru::switchTrigger(dbaccess::quotedName(currOwner, quTrigg.field(QStringLiteral("TRIGGER_NAME")).asString()),
                                     false),
            [this] { btRefreshClick(); });
}

void TfmTableStru::mmEnableTriggerClick() {
    if (statements_.hasLink() || !quTrigg.isOpen() || quTrigg.isEmpty())
        return;
    execDyn(tablestru::switchTrigger(dbaccess::quotedName(currOwner, quTrigg.field(QStringLiteral("TRIGGER_NAME")).asString()),
                                     true),
            [this] { btRefreshClick(); });
}

// --- References and dependants ------------------------------------------------------------------

void TfmTableStru::showTree(QTreeWidget* tree, const std::vector<TreeNode>& nodes) {
    std::function<void(QTreeWidgetItem*, const TreeNode&)> add = [&add](QTreeWidgetItem* item, const TreeNode& node) {
        item->setText(0, node.text);
        for (const TreeNode& child : node.children)
            add(new QTreeWidgetItem(item), child);
    };
    tree->clear();
    for (const TreeNode& node : nodes)
        add(new QTreeWidgetItem(tree), node);
    tree->expandAll();
}

void TfmTableStru::fillReferences() {
    if (ctReferences == currTableName)
        return;
    ctReferences = currTableName;
    tvRef->clear();
    auto nodes = std::make_shared<std::vector<TreeNode>>();
    RunQueue::Piece piece;
    piece.slot = QStringLiteral("references");
    piece.work = [nodes, lookup = tableStruReferenceLookup(main_.osOracle, statements_), owner = currOwner, table = currTableName] {
        *nodes = referenceTree(lookup, owner, table);
    };
    piece.done = [this, nodes] { showTree(tvRef, *nodes); };
    piece.failed = [this](const dbaccess::OracleError& error) {
        ctReferences.clear();
        ui::showError(main_.dialogs(), error);
    };
    piece.superseded = [this] { ctReferences.clear(); };
    runs_->add(std::move(piece));
}

void TfmTableStru::fillDependencies() {
    if (ctDependencies == currTableName)
        return;
    ctDependencies = currTableName;
    tvDep->clear();
    auto nodes = std::make_shared<std::vector<TreeNode>>();
    RunQueue::Piece piece;
    piece.slot = QStringLiteral("dependencies");
    piece.work = [nodes, lookup = tableStruReferenceLookup(main_.osOracle, statements_), owner = currOwner, table = currTableName] {
        *nodes = dependencyTree(lookup, owner, table);
    };
    piece.done = [this, nodes] { showTree(tvDep, *nodes); };
    piece.failed = [this](const dbaccess::OracleError& error) {
        ctDependencies.clear();
        ui::showError(main_.dialogs(), error);
    };
    piece.superseded = [this] { ctDependencies.clear(); };
    runs_->add(std::move(piece));
}

// --- Views --------------------------------------------------------------------------------------

void TfmTableStru::fillViews() {
    if (!ctViews.isEmpty() && ctViews == currTableName)
        return;
    if (!currTableName.isEmpty())
        ctViews = currTableName;
    const bool materialized = cbMaterlaizedView->isChecked();
    dbaccess::DataSet& views = materialized ? quMViews : quViews;
    views.close();
    views.setSqlText(statements_.views(materialized, p_viewAll));
    QList<QPair<QString, QString>> binds{{QStringLiteral("upor"), currOwner + QLatin1Char('%')}};
    if (p_viewAll)
        binds.append({QStringLiteral("tabela"), edTabela->text().isEmpty() ? QStringLiteral("*") : edTabela->text()});
    bindText(views, binds);
    DBMemo2->bind(nullptr, {});
    openDataSet(views, dbgViews, QStringLiteral("views"), [this, materialized] {
        DBMemo2->bind(dbgViews->dataModel(), materialized ? QStringLiteral("QUERY") : QStringLiteral("TEXT"));
    });
}

void TfmTableStru::cbMaterlaizedViewClick() {
    dbgViews->setDataSet(nullptr);
    btRefreshClick();
}

// --- Database link ------------------------------------------------------------------------------

void TfmTableStru::cbDBLinkChange() {
    const QString link = cbDBLink->currentText().trimmed();
    if (!namesAreSafe())
        return;
    statements_ = TableStruStatements(link);
    const bool local = link.isEmpty();
    for (QWidget* page : {tabConstr, tabDep, tabEnDis, tabRef, tabView})
        pcTable->setTabVisible(pcTable->indexOf(page), local);
    // These act on the local database whatever the link.
    pmDrop->setEnabled(local);
    mmDisableTrigger->setEnabled(local);
    mmEnableTrigger->setEnabled(local);
    quTrigg.close();
    dbgTrigger->setDataSet(nullptr);
    clearTabCache();
    if (local) {
        cbUser->setEditText(QString());
    } else {
        const int listed = cbDBLink->findText(link);
        if (listed >= 0 && listed < bDbaLinks_user.size())
            cbUser->setEditText(bDbaLinks_user[listed]);
    }
}

} // namespace sqltools
