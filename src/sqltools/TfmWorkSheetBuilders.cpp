// The worksheet's statement builders: the procedure browser writes a call block, the select builder a query.
#include "sqltools/TfmWorkSheet.h"

#include "access/OracleError.h"
#include "sqltools/BuilderDictionary.h"
#include "sqltools/CallBlockBuilder.h"
#include "sqltools/SelectBuilder.h"
#include "ui/CodeEditor.h"
#include "ui/NamedWidgets.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace sqltools {

namespace {

QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void setCell(QTableWidget* grid, int row, int column, const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, column, item);
}

constexpr int kValueColumn = 3;
constexpr int kShowColumn = 0;
constexpr int kFilterColumn = 8;

} // namespace

void TfmWorkSheet::buildProcedurePage() {
    tabProcFunc = ui::named(new QWidget(pcResp), "tabProcFunc");
    auto* page = new QVBoxLayout(tabProcFunc);
    page->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    edUser = ui::upperCaseEdit(tabProcFunc, "edUser");
    edUser->setText(QStringLiteral("PLOM"));
    edFilter = ui::upperCaseEdit(tabProcFunc, "edFilter");
    btRefresh = ui::named(new QPushButton(QStringLiteral("&Refresh"), tabProcFunc), "btRefresh");
    btInsert = ui::named(new QPushButton(QStringLiteral("&Prepare Statement"), tabProcFunc), "btInsert");
    bar->addWidget(new QLabel(QStringLiteral("User:"), tabProcFunc));
    bar->addWidget(edUser);
    bar->addWidget(new QLabel(QStringLiteral("Name:"), tabProcFunc));
    bar->addWidget(edFilter);
    bar->addWidget(btRefresh);
    bar->addWidget(btInsert);
    bar->addStretch();
    page->addLayout(bar);

    auto* body = new QHBoxLayout;
    tvSQL = ui::named(new QTreeWidget(tabProcFunc), "tvSQL");
    tvSQL->setHeaderHidden(true);
    tvSQL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tnProc = new QTreeWidgetItem(tvSQL, {QStringLiteral("Procedures")});
    tnFunc = new QTreeWidgetItem(tvSQL, {QStringLiteral("Functions")});
    tnPck = new QTreeWidgetItem(tvSQL, {QStringLiteral("Packages")});
    sgParams = ui::named(new QTableWidget(0, 4, tabProcFunc), "sgParams");
    sgParams->setHorizontalHeaderLabels(
        {QStringLiteral("Parameter"), QStringLiteral("Data_Type"), QStringLiteral("In/Out"), QStringLiteral("Value")});
    sgParams->verticalHeader()->hide();
    sgParams->horizontalHeader()->setStretchLastSection(true);
    sgParams->hide();
    body->addWidget(tvSQL, 1);
    body->addWidget(sgParams, 1);
    page->addLayout(body, 1);
    pcResp->addWidget(tabProcFunc);
}

void TfmWorkSheet::buildTablePage() {
    tabTabela = ui::named(new QWidget(pcResp), "tabTabela");
    auto* page = new QVBoxLayout(tabTabela);
    page->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    edUserTabela = ui::upperCaseEdit(tabTabela, "edUserTabela");
    edFilterTabela = ui::named(new QLineEdit(QStringLiteral("%"), tabTabela), "edFilterTabela");
    cbTabela = ui::named(new QComboBox(tabTabela), "cbTabela");
    cbTabela->setMinimumContentsLength(24);
    cbLive = ui::named(new QCheckBox(QStringLiteral("Live query"), tabTabela), "cbLive");
    cbLive->setChecked(true);
    btStavek = ui::named(new QPushButton(QStringLiteral("Statement"), tabTabela), "btStavek");
    bar->addWidget(new QLabel(QStringLiteral("User:"), tabTabela));
    bar->addWidget(edUserTabela);
    bar->addWidget(new QLabel(QStringLiteral("Filter:"), tabTabela));
    bar->addWidget(edFilterTabela);
    bar->addWidget(new QLabel(QStringLiteral("Table:"), tabTabela));
    bar->addWidget(cbTabela);
    bar->addWidget(cbLive);
    bar->addWidget(btStavek);
    bar->addStretch();
    page->addLayout(bar);
    sgColumns = ui::named(new QTableWidget(0, 9, tabTabela), "sgColumns");
    sgColumns->setHorizontalHeaderLabels({QStringLiteral("Show"), QStringLiteral("Column name"), QStringLiteral("Type"),
                                          QStringLiteral("Len"), QStringLiteral("Prec"), QStringLiteral("Scale"),
                                          QStringLiteral("Null"), QStringLiteral("Default"), QStringLiteral("Filter")});
    sgColumns->verticalHeader()->hide();
    sgColumns->horizontalHeader()->setStretchLastSection(true);
    sgColumns->hide();
    page->addWidget(sgColumns, 1);
    // Keeps the bar at the top while the column grid is hidden.
    page->addStretch(0);
    pcResp->addWidget(tabTabela);
    cbTabela->installEventFilter(this);
}

void TfmWorkSheet::connectBuilderHandlers() {
    connect(ExecuteFunction1, &QAction::triggered, this, &TfmWorkSheet::ExecuteFunction1Click);
    connect(PrepareSelectStatement1, &QAction::triggered, this, &TfmWorkSheet::PrepareSelectStatement1Click);
    connect(btRefresh, &QPushButton::clicked, this, &TfmWorkSheet::btRefreshClick);
    // Leaving the owner field reads its objects.
    connect(edUser, &QLineEdit::editingFinished, this, [this] {
        if (!edUser->hasFocus())
            btRefreshClick();
    });
    connect(btInsert, &QPushButton::clicked, this, &TfmWorkSheet::btInsertClick);
    connect(tvSQL, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tvSQLClick(node); });
    connect(cbTabela, &QComboBox::activated, this, &TfmWorkSheet::cbTabelaChange);
    connect(sgColumns, &QTableWidget::cellClicked, this, &TfmWorkSheet::sgColumnsClick);
    connect(btStavek, &QPushButton::clicked, this, &TfmWorkSheet::btStavekClick);
    connect(&builderRunner_, &ui::StatementRunner::succeeded, this, [this](quint64) {
        if (builderShow_)
            builderShow_();
    });
    connect(&builderRunner_, &ui::StatementRunner::failed, this,
            [this](quint64, const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); });
    connect(&builderRunner_, &ui::StatementRunner::finished, this, [this](quint64) {
        builderShow_ = nullptr;
        setBuilderBusy(false);
        emit builderReadFinished();
    });
}

bool TfmWorkSheet::builderBusy() const {
    return builderRunner_.isRunning();
}

void TfmWorkSheet::setBuilderBusy(bool busy) {
    // The table box keeps its focus and its open list: its items arrive while the user is in it.
    for (QWidget* control : {static_cast<QWidget*>(btRefresh), static_cast<QWidget*>(btInsert),
                             static_cast<QWidget*>(tvSQL), static_cast<QWidget*>(btStavek),
                             static_cast<QWidget*>(sgColumns)})
        control->setEnabled(!busy);
}

void TfmWorkSheet::readForBuilder(std::function<void()> read, std::function<void()> show) {
    builderShow_ = std::move(show);
    setBuilderBusy(true);
    builderRunner_.run(*currDataBase, std::move(read));
}

// --- Procedure browser ---------------------------------------------------------------------------

void TfmWorkSheet::ExecuteFunction1Click() {
    if (firstTimeFunc) {
        edUser->setText(main_.currOwner.toUpper());
        btRefreshClick();
        firstTimeFunc = false;
    }
    btRefresh->setDefault(true);
    pcResp->setCurrentWidget(tabProcFunc);
}

void TfmWorkSheet::btRefreshClick() {
    if (builderBusy())
        return;
    auto objects = std::make_shared<StoredObjects>();
    WorkSheetStatements* statements = statements_.get();
    const QString owner = edUser->text();
    const QString filter = edFilter->text();
    readForBuilder(
        [objects, statements, owner, filter] {
            *objects = BuilderDictionary::storedObjects(statements->quObjekti, statements->quPackages, owner, filter);
        },
        [this, objects] {
            for (QTreeWidgetItem* top : {tnProc, tnFunc, tnPck})
                qDeleteAll(top->takeChildren());
            // The chosen object is gone: its arguments must not reach a call built from the new list.
            sgParams->setRowCount(0);
            sgParams->hide();
            const auto nodeText = [](const QPair<QString, QString>& object) {
                return object.first.toLower() + u'.' + object.second;
            };
            for (const auto& procedure : objects->procedures)
                new QTreeWidgetItem(tnProc, {nodeText(procedure)});
            for (const auto& function : objects->functions)
                new QTreeWidgetItem(tnFunc, {nodeText(function)});
            for (const StoredPackage& package : objects->packages) {
                auto* node = new QTreeWidgetItem(tnPck, {package.owner.toLower() + u'.' + package.name.toUpper()});
                for (const QString& member : package.members)
                    new QTreeWidgetItem(node, {member});
            }
        });
}

void TfmWorkSheet::tvSQLClick(QTreeWidgetItem* node) {
    if (!node || builderBusy())
        return;
    tvSQL->setCurrentItem(node);
    // A new object starts from an empty grid: the previous object's values must not reach its call.
    sgParams->setRowCount(0);
    QString owner;
    QString object;
    QString package;
    const QString text = node->text(0);
    QTreeWidgetItem* parent = node->parent();
    if (parent && parent->parent()) {
        const QString packageText = parent->text(0);
        const qsizetype dot = packageText.indexOf(u'.');
        object = text.toUpper();
        owner = packageText.left(dot);
        package = packageText.mid(dot + 1, 100);
    } else if (text.contains(u'.')) {
        const qsizetype dot = text.indexOf(u'.');
        owner = text.left(dot).toUpper();
        object = text.mid(dot + 1, 100);
        package = QStringLiteral("A");
    } else {
        sgParams->hide();
        return;
    }
    auto arguments = std::make_shared<QList<CallArgument>>();
    WorkSheetStatements* statements = statements_.get();
    readForBuilder(
        [arguments, statements, owner, object, package] {
            *arguments = BuilderDictionary::arguments(statements->quInOut, owner.toUpper(), object, package);
        },
        [this, arguments] {
            sgParams->setRowCount(static_cast<int>(arguments->size()));
            for (int row = 0; row < arguments->size(); ++row) {
                const CallArgument& argument = arguments->at(row);
                setCell(sgParams, row, 0, argument.name, false);
                setCell(sgParams, row, 1, argument.dataType, false);
                setCell(sgParams, row, 2, argument.inOut, false);
                setCell(sgParams, row, kValueColumn, QString(), true);
            }
            sgParams->setVisible(!arguments->isEmpty());
        });
}

void TfmWorkSheet::btInsertClick() {
    QTreeWidgetItem* node = tvSQL->currentItem();
    // Only a procedure, a function or a package member is called; the folders and a package are no call.
    if (!node || !node->parent() || node->parent() == tnPck)
        return;
    QString calledName = node->text(0);
    QTreeWidgetItem* parent = node->parent();
    if (parent && parent->parent())
        calledName = parent->text(0) + u'.' + node->text(0);
    QList<CallArgument> arguments;
    for (int row = 0; row < sgParams->rowCount(); ++row) {
        arguments << CallArgument{cell(sgParams, row, 0), cell(sgParams, row, 1), cell(sgParams, row, 2),
                                  cell(sgParams, row, kValueColumn)};
    }
    meWork->clear();
    meWork->insertAtCaret(CallBlockBuilder::build(calledName, arguments, !sgParams->isHidden(), main_.p_newLine.at(0)));
}

// --- Select builder ------------------------------------------------------------------------------

void TfmWorkSheet::PrepareSelectStatement1Click() {
    pcResp->setCurrentWidget(tabTabela);
}

void TfmWorkSheet::cbTabelaEnter() {
    if (builderBusy())
        return;
    auto names = std::make_shared<QStringList>();
    WorkSheetStatements* statements = statements_.get();
    const QString owner = edUserTabela->text();
    const QString filter = edFilterTabela->text();
    readForBuilder([names, statements, owner, filter] { *names = BuilderDictionary::tables(statements->quTables, owner, filter); },
                   [this, names] {
                       const QString chosen = cbTabela->currentText();
                       cbTabela->clear();
                       cbTabela->addItems(*names);
                       cbTabela->setCurrentIndex(cbTabela->findText(chosen));
                   });
}

void TfmWorkSheet::cbTabelaChange() {
    if (builderBusy())
        return;
    auto columns = std::make_shared<QList<TableColumn>>();
    WorkSheetStatements* statements = statements_.get();
    const QString owner = edUserTabela->text();
    const QString table = cbTabela->currentText();
    readForBuilder(
        [columns, statements, owner, table] { *columns = BuilderDictionary::columns(statements->quTabCol, owner, table); },
        [this, columns, key = owner.toUpper() + u'.' + table.toUpper()] {
            // The filters typed for another table would narrow this one's query by its columns' places.
            const bool sameTable = key == columnsTable_;
            columnsTable_ = key;
            QStringList filters;
            for (int row = 0; sameTable && row < sgColumns->rowCount(); ++row)
                filters << cell(sgColumns, row, kFilterColumn);
            sgColumns->setRowCount(static_cast<int>(columns->size()));
            for (int row = 0; row < columns->size(); ++row) {
                const TableColumn& column = columns->at(row);
                const QStringList values{QStringLiteral(" "), column.name,      column.dataType,   column.length,
                                         column.precision,    column.scale,     column.nullable,   column.dataDefault};
                for (int at = 0; at < values.size(); ++at)
                    setCell(sgColumns, row, at, values[at], false);
                setCell(sgColumns, row, kFilterColumn, row < filters.size() ? filters[row] : QString(), true);
            }
            sgColumns->setVisible(!columns->isEmpty());
        });
}

void TfmWorkSheet::sgColumnsClick(int row, int column) {
    if (column != kShowColumn || row < 0 || row >= sgColumns->rowCount())
        return;
    setCell(sgColumns, row, kShowColumn, cell(sgColumns, row, kShowColumn) == QStringLiteral(" ") ? QStringLiteral("+") : QStringLiteral(" "), false);
}

void TfmWorkSheet::btStavekClick() {
    QList<SelectColumn> columns;
    for (int row = 0; row < sgColumns->rowCount(); ++row) {
        columns << SelectColumn{cell(sgColumns, row, 1), cell(sgColumns, row, 2), cell(sgColumns, row, kFilterColumn),
                                cell(sgColumns, row, kShowColumn) == QStringLiteral("+")};
    }
    meWork->clear();
    meWork->setTextLines(SelectBuilder::build(edUserTabela->text(), cbTabela->currentText(), columns, cbLive->isChecked()));
}

} // namespace sqltools
