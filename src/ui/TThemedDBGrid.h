// The data grid of every window: a table view over a DataSetModel with themed title cells (hot and
// pressed), an indicator column, the program's own mouse-wheel steps and column widths written back.
#pragma once

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "ui/DataSetModel.h"
#include "ui/GridColumn.h"
#include "ui/GridCopy.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QStyleOptionHeader>
#include <QTableView>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QToolButton;

namespace ui {

class BackgroundWork;
class RowFetcher;
class ThemedGridHeader;
struct GridSnapshot;

// Mouse and paint state of the title cells. Columns are grid columns: the index in the column
// definitions plus one when the indicator column shows; rows count the title row as row 0.
struct TPaintInfo {
    int MouseInCol = 0;        // the hot title cell; -1 when none
    bool ColPressed = false;   // a title cell is pressed
    int ColPressedIdx = 0;     // the pressed title cell; -1 when none
    bool ColSizing = false;    // a column border is being dragged
    bool ColMoving = false;    // a column is being dragged to another place
};

// How a window declares its grid. A grid declared as the plain data grid of the class library
// has hot title cells, the wheel steps and the width write-back, but no pressed title cells and no
// edit, insert or multi-select symbols (the current-row arrow is drawn); its state starts at zero,
// so the title cell of grid column 0 counts as hot until the mouse first moves over the grid.
enum class GridDeclaration { Themed, PlainDataGrid };

class TThemedDBGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(bool AllowTitleClick READ AllowTitleClick WRITE setAllowTitleClick)

public:
    explicit TThemedDBGrid(QWidget* parent = nullptr, GridDeclaration declared = GridDeclaration::Themed);
    ~TThemedDBGrid() override;

    // The grid's own model; windows reach the fields of a row and the current row through it.
    DataSetModel* dataModel() const { return model_; }
    // A Fetch all under way stops when the grid is given another data set (or none).
    void setDataSet(dbaccess::DataSet* dataSet);
    dbaccess::DataSet* dataSet() const { return model_->dataSet(); }
    void setColumns(QList<GridColumn> columns) { model_->setColumns(std::move(columns)); }
    // The data set's current record, which follows the grid's current row and the other way round.
    int currentRow() const { return model_->currentRow(); }

    bool AllowTitleClick() const { return FAllowTitleClick; }
    void setAllowTitleClick(bool on) { FAllowTitleClick = on; }
    // The indicator column and the title row (the grid's options for them).
    void setShowIndicator(bool on);
    bool showIndicator() const;
    void setShowTitles(bool on);
    bool showTitles() const;
    // Several rows can be selected (Ctrl, Shift); the selected rows show the multi-select dot.
    void setMultiSelect(bool on);
    bool multiSelect() const;
    void setRowSelect(bool on);
    void setReadOnly(bool on) { model_->setReadOnly(on); }
    // The record keys of the class library's grid: Insert inserts, Down on the last row appends,
    // and Ctrl+Delete deletes once `confirm` says yes (the window asks through its dialogs);
    // without a confirmation the key deletes nothing.
    void setDeleteConfirmation(std::function<bool()> confirm) { confirmDelete_ = std::move(confirm); }

    // Fully visible data rows; a page of the Ctrl wheel is one less.
    int visibleRowCount() const;
    // The width a column's definition stands for (its own, or the field's display width).
    int definedWidth(int column) const;

    // --- What every grid offers besides the class library's (its context menus and keys) -----
    // Fetches every row still to come on a worker, the grid growing as batches arrive; `then`
    // runs once all rows are in (at once when they are), not after a Cancel or an error.
    // False when there is no data set.
    bool fetchAll(std::function<void()> then = {});
    // Stops a Fetch all, and breaks a refresh or query the model reads (the same Cancel shows
    // under the grid for both).
    void cancelFetch();
    bool fetching() const;
    // "N rows fetched" while more rows follow, "N rows (all)" when none do; empty without an
    // open data set. The status line under the grid shows it.
    QString rowCountText() const;
    // Sorts the rows by a column (every row is fetched first); the plain title click keeps its
    // own meaning, Ctrl+click sorts.
    void sortRows(int column, Qt::SortOrder order);
    // The selected cells (whole rows when rows are selected; the current cell when nothing is)
    // to the clipboard; copied() follows once the text is there.
    void copySelection(CopyFormat format, bool withNames);
    // Every row fetched, copied and turned into text off the window thread by `build`; `done`
    // gets the text on the window thread (not after a Cancel, an error or a new query).
    void textOfAllRows(std::function<QString(const GridSnapshot&)> build, std::function<void(const QString&)> done);
    // The same for any work on every row: `work` runs on a worker, `done` after it on the window thread.
    void workOnAllRows(std::function<void(const GridSnapshot&)> work, std::function<void()> done);
    // Nothing of the above is under way.
    bool idle() const;
    // The grid's context menu (on the cells) and the title row's (on the title of `column`).
    QMenu* createContextMenu(QWidget* parent);
    QMenu* createTitleMenu(int column, QWidget* parent);

    const TPaintInfo& paintInfo() const { return FPaintInfo; }
    QPoint cell() const { return FCell; }   // (column, row); (-1, -1) when none
    bool hasIndicatorImages() const { return !FOurIndicators.isEmpty(); }

    // Drawing of one title cell and one indicator cell, for the grid's header views.
    void paintTitleCell(QPainter& painter, QStyleOptionHeader option, int column) const;
    void paintIndicatorCell(QPainter& painter, QStyleOptionHeader option, int row) const;

signals:
    void currentRowChanged(int row);
    void titleClicked(int column);
    // A change the data set refused (a post, a lock, a typed value), for the window to show.
    void errorOccurred(const dbaccess::OracleError& error);
    // A copy's text is on the clipboard.
    void copied();
    // A Fetch all has ended; `all` when every row is in.
    void fetchFinished(bool all);
    // The background work of the grid (fetch, sort, copy, text) has all ended.
    void becameIdle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int indicatorOffset() const;
    int titleOffset() const;
    QPoint cellOfViewport(const QPoint& pos) const;
    QPoint cellOfTitles(const QPoint& pos) const;
    QPoint cellOfIndicators(const QPoint& pos) const;
    bool onColumnBorder(const QPoint& titlePos) const;
    bool isDataTitleCell(const QPoint& cell) const;
    void invalidateCell(const QPoint& cell);
    void invalidateGrid();

    void gridMouseDown(Qt::MouseButton button, const QPoint& cell, bool onBorder);
    void gridMouseMove(const QPoint& cell, Qt::MouseButtons buttons, bool inTitles);
    void gridMouseUp();
    void titleClick(int column);
    bool wheelDown(Qt::KeyboardModifiers modifiers);
    bool wheelUp(Qt::KeyboardModifiers modifiers);
    bool takeWheelFocus();
    void columnWidthsChanged();
    void applyColumnDefinitions();
    void followModelRow(int row);
    // Insert, Ctrl+Delete and Down on the last row; true when the key was one of them.
    bool recordKey(QKeyEvent* event);
    // Ctrl+C, Ctrl+Shift+C and Ctrl+End; true when the key was one of them.
    bool commandKey(QKeyEvent* event);
    void buildRowStatus();
    void updateRowStatus();
    void fetchEnded(bool all, const std::optional<dbaccess::OracleError>& error);
    void checkIdle();
    void paintSortIndicator(QPainter& painter, const QRect& rect, int column) const;

    DataSetModel* model_;
    ThemedGridHeader* titles_;
    ThemedGridHeader* indicators_;

    QList<QPixmap> FOurIndicators;   // 0 arrow, 1 edit, 2 insert, 3 multi-select dot, 4 multi-select arrow
    TPaintInfo FPaintInfo;
    QPoint FCell;
    bool FAllowTitleClick = false;

    bool applyingWidths_ = false;
    bool syncingRow_ = false;
    bool forwardingRelease_ = false;
    bool titlePressed_ = false;
    int wheelRemainder_ = 0;
    std::function<bool()> confirmDelete_;

    RowFetcher* fetcher_;
    BackgroundWork* background_;
    std::function<void()> afterFetch_;
    QLabel* rowStatus_ = nullptr;
    QToolButton* cancelFetch_ = nullptr;
    Qt::KeyboardModifiers titleModifiers_;
};

} // namespace ui
