// TThemedDBGrid: what every grid offers besides the class library's: Fetch all on a worker, the row
// count under the grid, sorting by a column, copying cells, and texts of every row made off the window thread.
#include "ui/TThemedDBGrid.h"

#include "access/DataSet.h"
#include "ui/BackgroundWork.h"
#include "ui/GridSnapshot.h"
#include "ui/GridSort.h"
#include "ui/RowFetcher.h"
#include "ui/SessionQueue.h"
#include "ui/ThemedGridHeader.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolButton>

#include <memory>

namespace ui {

using dbaccess::DataSetState;

// --- The row count under the grid ------------------------------------------------------------

void TThemedDBGrid::buildRowStatus() {
    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("pnRowStatus"));
    auto* layout = new QHBoxLayout(status);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    rowStatus_ = new QLabel(status);
    rowStatus_->setObjectName(QStringLiteral("lbRowCount"));
    cancelFetch_ = new QToolButton(status);
    cancelFetch_->setObjectName(QStringLiteral("btCancelFetch"));
    cancelFetch_->setText(QStringLiteral("Cancel"));
    cancelFetch_->setAutoRaise(true);
    cancelFetch_->hide();
    layout->addWidget(rowStatus_);
    layout->addWidget(cancelFetch_);
    // The status sits left of the horizontal scroll bar, which therefore always shows.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    addScrollBarWidget(status, Qt::AlignLeft);
    connect(cancelFetch_, &QToolButton::clicked, this, &TThemedDBGrid::cancelFetch);

    connect(fetcher_, &RowFetcher::progress, this, &TThemedDBGrid::updateRowStatus);
    connect(fetcher_, &RowFetcher::finished, this, &TThemedDBGrid::fetchEnded);
    connect(background_, &BackgroundWork::idle, this, &TThemedDBGrid::checkIdle);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model_, signal, this, &TThemedDBGrid::updateRowStatus);
    connect(model_, &QAbstractItemModel::modelReset, this, &TThemedDBGrid::updateRowStatus);
    connect(model_, &DataSetModel::commandWaitingChanged, this, &TThemedDBGrid::updateRowStatus);
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // A new query: a sort or a text of the old rows comes too late.
        background_->forget();
        afterFetch_ = nullptr;
    });
    updateRowStatus();
}

QString TThemedDBGrid::rowCountText() const {
    const dbaccess::DataSet* data = model_->dataSet();
    if (!data || !data->isOpen())
        return QString();
    const bool more = data->canFetchMore() || fetching();
    return (more ? QStringLiteral("%1 rows fetched") : QStringLiteral("%1 rows (all)")).arg(model_->rowCount());
}

void TThemedDBGrid::updateRowStatus() {
    const bool running = fetching();
    QString text = rowCountText();
    if (running)
        text = (fetcher_->cancelling() ? QStringLiteral("Cancelling: ") : QStringLiteral("Fetching all: ")) + text;
    // A refresh or query reads on the model's worker; the same Cancel breaks it.
    const bool reading = model_->reading();
    if (reading)
        text = QStringLiteral("Reading: ") + text;
    rowStatus_->setText(text);
    cancelFetch_->setVisible(running || reading);
    cancelFetch_->setEnabled((running && !fetcher_->cancelling()) || reading);
}

// --- Fetch all -------------------------------------------------------------------------------

void TThemedDBGrid::setDataSet(dbaccess::DataSet* dataSet) {
    if (dataSet != model_->dataSet()) {
        fetcher_->letGo();
        fetcher_->takeBack(dataSet);
    }
    model_->setDataSet(dataSet);
    updateRowStatus();
}

bool TThemedDBGrid::fetchAll(std::function<void()> then) {
    dbaccess::DataSet* data = model_->dataSet();
    if (!data)
        return false;
    if (fetching()) {
        if (then)
            afterFetch_ = std::move(then);
        return true;
    }
    // The fetch of a data set the grid no longer shows is still ending.
    if (fetcher_->isRunning())
        return false;
    if (!data->canFetchMore()) {
        if (then)
            then();
        return true;
    }
    afterFetch_ = std::move(then);
    fetcher_->start(*data, SessionQueue::holderName(*window()));
    updateRowStatus();
    return true;
}

void TThemedDBGrid::cancelFetch() {
    model_->cancelRead();
    afterFetch_ = nullptr;
    fetcher_->cancel();
    updateRowStatus();
}

bool TThemedDBGrid::fetching() const {
    return fetcher_->fetches(model_->dataSet());
}

void TThemedDBGrid::fetchEnded(bool all, const std::optional<dbaccess::OracleError>& error) {
    updateRowStatus();
    std::function<void()> then = std::move(afterFetch_);
    afterFetch_ = nullptr;
    if (error)
        emit errorOccurred(*error);
    emit fetchFinished(all);
    if (all && !error && then)
        then();
    checkIdle();
}

bool TThemedDBGrid::idle() const {
    return !fetcher_->isRunning() && !background_->isRunning();
}

void TThemedDBGrid::checkIdle() {
    if (idle())
        emit becameIdle();
}

// --- Sorting ---------------------------------------------------------------------------------

void TThemedDBGrid::sortRows(int column, Qt::SortOrder order) {
    const dbaccess::DataSet* data = model_->dataSet();
    if (!data || !data->isOpen() || model_->fieldIndex(column) < 0)
        return;
    // Every row takes part: the rows still to come are fetched first.
    if (data->canFetchMore() || fetching()) {
        fetchAll([this, column, order] { sortRows(column, order); });
        return;
    }
    if (!model_->postOrRetry([this, column, order] { sortRows(column, order); }))
        return;
    const int rows = model_->rowCount();
    auto keys = std::make_shared<std::vector<QVariant>>();
    keys->reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        keys->push_back(model_->field(row, column).value());
    auto sorted = std::make_shared<std::vector<int>>();
    background_->run([keys, sorted, order] { *sorted = sortOrder(*keys, order); },
                     [this, sorted, rows, column, order] {
                         // Rows inserted or deleted meanwhile: the order no longer fits them.
                         if (model_->rowCount() == rows)
                             model_->applySortOrder(column, order, *sorted);
                         titles_->viewport()->update();
                     });
}

void TThemedDBGrid::paintSortIndicator(QPainter& painter, const QRect& rect, int column) const {
    Q_UNUSED(column);
    const int size = 4;
    const int x = rect.right() - 2 * size - 2;
    const int y = rect.center().y();
    QPainterPath path;
    if (model_->sortOrder() == Qt::AscendingOrder) {
        path.moveTo(x, y + size / 2);
        path.lineTo(x + 2 * size, y + size / 2);
        path.lineTo(x + size, y - size / 2 - 1);
    } else {
        path.moveTo(x, y - size / 2);
        path.lineTo(x + 2 * size, y - size / 2);
        path.lineTo(x + size, y + size / 2 + 1);
    }
    path.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, palette().color(QPalette::ButtonText));
    painter.restore();
}

// --- Copying and texts -----------------------------------------------------------------------

void TThemedDBGrid::copySelection(CopyFormat format, bool withNames) {
    const int rowCount = model_->rowCount();
    std::vector<bool> rowTaken(static_cast<std::size_t>(rowCount), false);
    std::vector<bool> columnTaken(static_cast<std::size_t>(model_->columnCount()), false);
    const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom() && row < rowCount; ++row)
            rowTaken[static_cast<std::size_t>(row)] = true;
        for (int column = range.left(); column <= range.right() && column < model_->columnCount(); ++column)
            columnTaken[static_cast<std::size_t>(column)] = true;
    }
    if (selection.isEmpty() && currentIndex().isValid()) {
        rowTaken[static_cast<std::size_t>(currentIndex().row())] = true;
        columnTaken[static_cast<std::size_t>(currentIndex().column())] = true;
    }
    std::vector<int> rows;
    for (int row = 0; row < rowCount; ++row)
        if (rowTaken[static_cast<std::size_t>(row)])
            rows.push_back(row);
    // Columns as the user sees them: in their shown order, hidden ones left out.
    QList<int> columns;
    for (int visual = 0; visual < titles_->count(); ++visual) {
        const int column = titles_->logicalIndex(visual);
        if (column >= 0 && columnTaken[static_cast<std::size_t>(column)] && !isColumnHidden(column))
            columns << column;
    }
    if (rows.empty() || columns.isEmpty())
        return;
    auto snapshot = std::make_shared<GridSnapshot>(takeSnapshot(*model_, rows, columns));
    auto text = std::make_shared<QString>();
    background_->run([snapshot, text, format, withNames] { *text = copyText(*snapshot, format, withNames); },
                     [this, text] {
                         QApplication::clipboard()->setText(*text);
                         emit copied();
                     });
}

void TThemedDBGrid::textOfAllRows(std::function<QString(const GridSnapshot&)> build, std::function<void(const QString&)> done) {
    auto text = std::make_shared<QString>();
    workOnAllRows([text, build = std::move(build)](const GridSnapshot& rows) { *text = build(rows); },
                  [text, done = std::move(done)] { done(*text); });
}

void TThemedDBGrid::workOnAllRows(std::function<void(const GridSnapshot&)> work, std::function<void()> done) {
    fetchAll([this, work = std::move(work), done = std::move(done)] {
        auto snapshot = std::make_shared<GridSnapshot>(takeSnapshot(*model_));
        background_->run([snapshot, work] { work(*snapshot); }, done);
    });
}

// --- Keys and menus --------------------------------------------------------------------------

bool TThemedDBGrid::commandKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_C && (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
        copySelection(CopyFormat::Tabs, modifiers == Qt::ControlModifier);
        return true;
    }
    // Ctrl+End goes to the last row of the query, not of the rows fetched so far.
    if (event->key() == Qt::Key_End && modifiers == Qt::ControlModifier && model_->dataSet()
        && (model_->dataSet()->canFetchMore() || fetching())) {
        fetchAll([this] {
            const int column = std::max(0, currentIndex().column());
            const int last = model_->rowCount() - 1;
            if (last >= 0 && model_->setCurrentRow(last)) {
                setCurrentIndex(model_->index(last, column));
                scrollTo(model_->index(last, column));
            }
        });
        return true;
    }
    return false;
}

QMenu* TThemedDBGrid::createTitleMenu(int column, QWidget* parent) {
    auto* menu = new QMenu(parent);
    const bool sortable = model_->dataSet() && model_->dataSet()->isOpen() && model_->fieldIndex(column) >= 0;
    QAction* up = menu->addAction(QStringLiteral("Sort ascending"), this, [this, column] { sortRows(column, Qt::AscendingOrder); });
    QAction* down = menu->addAction(QStringLiteral("Sort descending"), this, [this, column] { sortRows(column, Qt::DescendingOrder); });
    up->setObjectName(QStringLiteral("actSortAscending"));
    down->setObjectName(QStringLiteral("actSortDescending"));
    up->setEnabled(sortable);
    down->setEnabled(sortable);
    return menu;
}

QMenu* TThemedDBGrid::createContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const bool rows = model_->rowCount() > 0;
    auto add = [&](const char* name, const QString& text, const QKeySequence& keys, bool enabled, auto handler) {
        QAction* action = menu->addAction(text, this, handler);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        action->setShortcutVisibleInContextMenu(true);
        action->setEnabled(enabled);
        return action;
    };
    add("actCopy", QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), rows,
        [this] { copySelection(CopyFormat::Tabs, true); });
    add("actCopyWithoutNames", QStringLiteral("Copy without column names"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), rows,
        [this] { copySelection(CopyFormat::Tabs, false); });
    add("actCopyCsv", QStringLiteral("Copy as CSV"), QKeySequence(), rows, [this] { copySelection(CopyFormat::Csv, true); });
    menu->addSeparator();
    const int column = currentIndex().isValid() ? currentIndex().column() : -1;
    const bool sortable = column >= 0 && model_->fieldIndex(column) >= 0 && model_->dataSet()->isOpen();
    add("actSortAscending", QStringLiteral("Sort ascending"), QKeySequence(), sortable,
        [this, column] { sortRows(column, Qt::AscendingOrder); });
    add("actSortDescending", QStringLiteral("Sort descending"), QKeySequence(), sortable,
        [this, column] { sortRows(column, Qt::DescendingOrder); });
    menu->addSeparator();
    const bool more = model_->dataSet() && model_->dataSet()->canFetchMore();
    add("actFetchAll", QStringLiteral("Fetch all"), QKeySequence(Qt::CTRL | Qt::Key_End), more && !fetching(), [this] { fetchAll(); });
    add("actCancelFetch", QStringLiteral("Cancel fetch"), QKeySequence(), fetching(), [this] { cancelFetch(); });
    return menu;
}

void TThemedDBGrid::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

} // namespace ui
