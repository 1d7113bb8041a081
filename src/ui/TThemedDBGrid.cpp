// TThemedDBGrid: title and indicator drawing, mouse state, wheel steps, width write-back, current row.
#include "ui/TThemedDBGrid.h"

#include "ui/BackgroundWork.h"
#include "ui/FieldText.h"
#include "ui/RowFetcher.h"
#include "ui/ThemedGridHeader.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace ui {

using dbaccess::DataSetState;

namespace {

// The indicator symbols are square pixmaps of this many pixels on each side, the size that
// paintIndicatorCell centres in a row.
constexpr int kImageSize = 11;
// An arrow drawn by drawArrow is this many pixels wide and twice this less one tall: with 5, a
// triangle 5 wide and 9 tall.
constexpr int kArrowSize = 5;
constexpr int kBorderSlack = 3;   // pixels either side of a title border that start a resize

// Every symbol starts transparent, so only the strokes drawn on it show over the header's ground.
QPixmap blankImage() {
    QPixmap image(kImageSize, kImageSize);
    image.fill(Qt::transparent);
    return image;
}

// The arrow points right. Its left edge runs from (x, y) down to (x, y + 8) and its tip is at (x +
// 4, y + 4) when kArrowSize is 5.
void drawArrow(QPainter& painter, int x, int y, const QColor& colour) {
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x, y + 2 * (kArrowSize - 1));
    path.lineTo(x + kArrowSize - 1, y + kArrowSize - 1);
    path.closeSubpath();
    painter.fillPath(path, colour);
}

// The five symbols of the indicator column, drawn black on a transparent ground.
QList<QPixmap> indicatorImages() {
    // The order of the list is what paintIndicatorCell's indices rely on: 1 is the edit bar, 2 the
    // insert star and 3 the dot.
    QList<QPixmap> images;
    QPixmap arrow = blankImage();
    {
        // Each painter lives in its own block, so it has finished drawing before the pixmap is put
        // in the list.
        QPainter p(&arrow);
        drawArrow(p, 3, 1, Qt::black);
    }
    QPixmap edit = blankImage();
    {
        QPainter p(&edit);
        p.setPen(Qt::black);
        // A vertical bar with two short strokes at the top and two at the bottom, leaving column 5
        // open between them.
        p.drawLine(5, 1, 5, 9);
        p.drawLine(3, 0, 4, 0);
        p.drawLine(6, 0, 7, 0);
        p.drawLine(3, 10, 4, 10);
        p.drawLine(6, 10, 7, 10);
    }
    QPixmap insert = blankImage();
    {
        QPainter p(&insert);
        // Three antialiased 1.5-pixel strokes crossing near the centre: one upright and two
        // diagonals, on half-pixel coordinates.
        p.setPen(QPen(Qt::black, 1.5));
        p.setRenderHint(QPainter::Antialiasing);
        p.drawLine(QPointF(5.5, 1), QPointF(5.5, 10));
        p.drawLine(QPointF(1.5, 3), QPointF(9.5, 8));
        p.drawLine(QPointF(1.5, 8), QPointF(9.5, 3));
    }
    QPixmap dot = blankImage();
    {
        QPainter p(&dot);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        // A 5-pixel dot, centred because 3 + 5 + 3 fills the 11-pixel square.
        p.drawEllipse(QRectF(3, 3, 5, 5));
    }
    QPixmap dotArrow = blankImage();
    {
        QPainter p(&dotArrow);
        // The arrow is moved right to x = 5, so that a 3-pixel dot fits at the left edge.
        drawArrow(p, 5, 1, Qt::black);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0, 4, 3, 3));
    }
    images << arrow << edit << insert << dot << dotArrow;
    return images;
}

} // namespace

TThemedDBGrid::TThemedDBGrid(QWidget* parent, GridDeclaration declared)
    : QTableView(parent),
      model_(new DataSetModel(this)),
      titles_(new ThemedGridHeader(Qt::Horizontal, this)),
      indicators_(new ThemedGridHeader(Qt::Vertical, this)),
      fetcher_(new RowFetcher(this)),
      background_(new BackgroundWork(this)) {
    // The grid's own headers replace the default ones before the model is set, so the model's
    // sections are shown and painted by them.
    setHorizontalHeader(titles_);
    setVerticalHeader(indicators_);
    setModel(model_);
    titles_->setSectionsClickable(true);
    titles_->setSectionsMovable(true);
    titles_->setHighlightSections(false);
    indicators_->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is as tall as the font plus 4 pixels; visibleRowCount divides by this same size.
    indicators_->setDefaultSectionSize(fontMetrics().height() + 4);
    indicators_->setFixedWidth(ThemedGridHeader::indicatorWidth);
    // Mouse events on the titles and the indicator column reach eventFilter first, which keeps the
    // grid's hot and pressed state.
    titles_->viewport()->installEventFilter(this);
    indicators_->viewport()->installEventFilter(this);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    setWordWrap(false);
    // A block of cells or of whole rows (from the indicator column) can be selected and copied.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);

    // A grid declared as the plain data grid never runs this part: its state stays zero.
    if (declared == GridDeclaration::Themed) {
        // The plain grid leaves FOurIndicators empty, so paintIndicatorCell draws only the
        // current-row arrow for it.
        FOurIndicators = indicatorImages();
        FPaintInfo.ColPressed = false;
        FPaintInfo.MouseInCol = -1;
        FPaintInfo.ColPressedIdx = -1;
        FPaintInfo.ColMoving = false;
        FPaintInfo.ColSizing = false;
        FCell = QPoint(-1, -1);
        FAllowTitleClick = true;
    }

    // Widths set by applyColumnDefinitions are not written back; only a resize made by the user
    // reaches columnWidthsChanged.
    connect(titles_, &QHeaderView::sectionResized, this, [this] {
        if (!applyingWidths_)
            columnWidthsChanged();
    });
    connect(titles_, &QHeaderView::sectionClicked, this, &TThemedDBGrid::titleClick);
    // A finished column move ends the moving state that gridMouseMove set, so hot tracking resumes
    // and the titles repaint.
    connect(titles_, &QHeaderView::sectionMoved, this, [this] {
        FPaintInfo.ColMoving = false;
        invalidateGrid();
    });
    // The columns' visibility and widths are applied again whenever the columns change or the
    // model is reset.
    connect(model_, &DataSetModel::columnsChanged, this, &TThemedDBGrid::applyColumnDefinitions);
    connect(model_, &QAbstractItemModel::modelReset, this, &TThemedDBGrid::applyColumnDefinitions);
    connect(model_, &DataSetModel::currentRowChanged, this, &TThemedDBGrid::followModelRow);
    // The indicator symbol depends on the data set's state (edit, insert or browse), so the column
    // repaints whenever the state changes.
    connect(model_, &DataSetModel::dataSetStateChanged, indicators_->viewport(), qOverload<>(&QWidget::update));
    connect(model_, &DataSetModel::errorOccurred, this, &TThemedDBGrid::errorOccurred);
    // An edit waiting for the session to lock its row, a record on its way to the server and a
    // refresh waiting for the session show as the busy cursor over the rows.
    const auto showBusy = [this] {
        // The busy cursor stays while any one of the three waits lasts, and each of the three
        // change signals checks all three.
        if (model_->editWaiting() || model_->writing() || model_->commandWaiting())
            viewport()->setCursor(Qt::BusyCursor);
        else
            viewport()->unsetCursor();
    };
    connect(model_, &DataSetModel::editWaitingChanged, this, showBusy);
    connect(model_, &DataSetModel::writingChanged, this, showBusy);
    connect(model_, &DataSetModel::commandWaitingChanged, this, showBusy);
    buildRowStatus();
    titles_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(titles_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A click to the right of the last title falls on no section and opens no menu.
        const int column = titles_->logicalIndexAt(at);
        if (column < 0)
            return;
        QMenu* menu = createTitleMenu(column, this);
        // popup does not wait for the menu, so the menu deletes itself once it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(titles_->mapToGlobal(at));
    });
}

TThemedDBGrid::~TThemedDBGrid() = default;

// --- Options -------------------------------------------------------------------------------

void TThemedDBGrid::setShowIndicator(bool on) {
    // isHidden is read back rather than isVisible, so the setting holds even before the grid is
    // shown.
    indicators_->setHidden(!on);
}

bool TThemedDBGrid::showIndicator() const {
    return !indicators_->isHidden();
}

void TThemedDBGrid::setShowTitles(bool on) {
    titles_->setHidden(!on);
}

bool TThemedDBGrid::showTitles() const {
    return !titles_->isHidden();
}

void TThemedDBGrid::setMultiSelect(bool on) {
    // Turning multi-select on also selects whole rows; turning it off returns to blocks but leaves
    // the selection behaviour as it was.
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::ContiguousSelection);
    if (on)
        setSelectionBehavior(QAbstractItemView::SelectRows);
}

bool TThemedDBGrid::multiSelect() const {
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void TThemedDBGrid::setRowSelect(bool on) {
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// The grid's cell coordinates count the indicator column as column 0 while it is shown: model
// column 2 is then grid column 3.
int TThemedDBGrid::indicatorOffset() const {
    return showIndicator() ? 1 : 0;
}

// Likewise the title row is row 0 while titles are shown, and model row r is grid row r + 1.
int TThemedDBGrid::titleOffset() const {
    return showTitles() ? 1 : 0;
}

int TThemedDBGrid::visibleRowCount() const {
    // The floor of 1 keeps a zero row height from dividing by zero. A 200-pixel viewport with
    // 20-pixel rows gives 10 rows.
    const int rowHeight = std::max(1, indicators_->defaultSectionSize());
    return std::max(0, viewport()->height() / rowHeight);
}

// --- Drawing -------------------------------------------------------------------------------

void TThemedDBGrid::paintTitleCell(QPainter& painter, QStyleOptionHeader option, int column) const {
    // FPaintInfo holds grid columns, so the model column is shifted before it is compared.
    const int gridColumn = column + indicatorOffset();
    const bool hot = FPaintInfo.MouseInCol == gridColumn && FPaintInfo.MouseInCol != -1;
    const bool pressedHere = FPaintInfo.ColPressed && FPaintInfo.ColPressedIdx == gridColumn;
    // The style's own hover, sunken and on marks are cleared; only the grid's mouse state decides
    // how a title looks.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On);
    QRect textRect = option.rect;
    if (pressedHere && FAllowTitleClick) {
        option.state |= QStyle::State_Sunken;
        // A pressed title's text box loses a pixel on each side and grows a pixel upward and
        // downward, so the caption shifts by one pixel.
        textRect.adjust(1, -1, -1, 1);
    } else if (hot) {
        option.state |= QStyle::State_MouseOver;
    }
    style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, titles_);
    // Not every style marks a hot header; the grid always does.
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken)) {
        QColor tint = option.palette.color(QPalette::Highlight);
        // The tint is stronger on a pressed title (70) than on a hot one (35).
        tint.setAlpha(option.state & QStyle::State_Sunken ? 70 : 35);
        painter.fillRect(option.rect, tint);
    }

    const QString caption = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const Qt::Alignment align = model_->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
    painter.setFont(titles_->font());
    const QFontMetrics metrics(titles_->font());
    const int textWidth = metrics.horizontalAdvance(caption);
    // Left-aligned text starts 2 pixels in. Centred with a left edge of 100, a width of 80 and
    // text 40 wide gives x = 120.
    int x = textRect.left() + 2;
    if (align & Qt::AlignRight)
        x = textRect.right() - textWidth - 2;
    else if (align & Qt::AlignHCenter)
        x = textRect.left() + (textRect.width() - textWidth) / 2;
    // The baseline centres the font's full height in the box: top + (height - font height) / 2 +
    // ascent.
    const int y = textRect.top() + (textRect.height() - metrics.height()) / 2 + metrics.ascent();
    painter.save();
    // The clip keeps a long caption from running into the next title.
    painter.setClipRect(option.rect);
    painter.setPen(option.palette.color(QPalette::ButtonText));
    painter.drawText(QPoint(x, y), caption);
    painter.restore();
    if (model_->sortColumn() == column)
        paintSortIndicator(painter, option.rect, column);
}

void TThemedDBGrid::paintIndicatorCell(QPainter& painter, QStyleOptionHeader option, int row) const {
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On);
    option.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, indicators_);
    const dbaccess::DataSet* dataSet = model_->dataSet();
    // Without a data set, or while it is inactive, the indicator column shows only its header
    // ground.
    if (!dataSet || model_->state() == DataSetState::Inactive)
        return;
    const QRect& r = option.rect;
    int image = -1;
    if (row == model_->currentRow()) {
        if (model_->state() == DataSetState::Edit)
            image = 1;
        else if (model_->state() == DataSetState::Insert)
            image = 2;
        else {
            // The arrow is drawn white one pixel right, then black over it, which leaves a white
            // edge. Taking 4 from the centre centres the 9-pixel arrow.
            const int y = r.center().y() - (kArrowSize - 1);
            drawArrow(painter, r.left() + 4, y, Qt::white);
            drawArrow(painter, r.left() + 3, y, Qt::black);
            return;
        }
    } else if (multiSelect() && selectionModel() && selectionModel()->isRowSelected(row, QModelIndex())) {
        image = 3;
    }
    // A plain grid has no symbols loaded, so it gets no edit, insert or dot marks.
    if (image < 0 || FOurIndicators.isEmpty())
        return;
    const QPixmap& symbol = FOurIndicators[image];
    int x = r.left() + (r.width() - symbol.width()) / 2;
    // The edit and insert symbols sit one pixel right of centre, and one more under right-to-left
    // layout.
    if (image == 1 || image == 2)
        x += 1;
    if (layoutDirection() == Qt::RightToLeft)
        x += 1;
    painter.drawPixmap(x, r.top() + (r.height() - symbol.height()) / 2, symbol);
}

// Takes a grid cell. A title cell repaints the whole title strip, an indicator cell the whole
// indicator column, and a data cell only its index. Negative coordinates and the corner above the
// indicators repaint nothing.
void TThemedDBGrid::invalidateCell(const QPoint& cell) {
    if (cell.x() < 0 || cell.y() < 0)
        return;
    if (cell.y() < titleOffset()) {
        if (cell.x() >= indicatorOffset())
            titles_->viewport()->update();
        return;
    }
    const int row = cell.y() - titleOffset();
    if (cell.x() < indicatorOffset())
        indicators_->viewport()->update();
    else
        update(model_->index(row, cell.x() - indicatorOffset()));
}

void TThemedDBGrid::invalidateGrid() {
    titles_->viewport()->update();
    indicators_->viewport()->update();
    viewport()->update();
}

// --- Mouse ---------------------------------------------------------------------------------

QPoint TThemedDBGrid::cellOfViewport(const QPoint& pos) const {
    // columnAt and rowAt give -1 outside the cells, and that -1 is kept rather than shifted.
    const int column = columnAt(pos.x());
    const int row = rowAt(pos.y());
    return QPoint(column < 0 ? -1 : column + indicatorOffset(), row < 0 ? -1 : row + titleOffset());
}

QPoint TThemedDBGrid::cellOfTitles(const QPoint& pos) const {
    // A position in the titles is always in the title row, row 0.
    const int column = titles_->logicalIndexAt(pos);
    return QPoint(column < 0 ? -1 : column + indicatorOffset(), 0);
}

QPoint TThemedDBGrid::cellOfIndicators(const QPoint& pos) const {
    const int row = indicators_->logicalIndexAt(pos);
    // A position in the indicator column is always in column 0.
    return QPoint(0, row < 0 ? -1 : row + titleOffset());
}

bool TThemedDBGrid::onColumnBorder(const QPoint& titlePos) const {
    const int column = titles_->logicalIndexAt(titlePos);
    if (column < 0)
        return false;
    const int start = titles_->sectionViewportPosition(column);
    const int end = start + titles_->sectionSize(column);
    // A press within 3 pixels of a section's right edge counts, and so does one near its left edge
    // unless it is the first section shown, which has no border to its left. A section at 100 with
    // size 80 counts for x >= 177 or x <= 103.
    return titlePos.x() >= end - kBorderSlack || (titles_->visualIndex(column) > 0 && titlePos.x() <= start + kBorderSlack);
}

bool TThemedDBGrid::isDataTitleCell(const QPoint& cell) const {
    return cell.y() >= 0 && cell.y() < titleOffset() && cell.x() >= indicatorOffset();
}

void TThemedDBGrid::gridMouseDown(Qt::MouseButton button, const QPoint& cell, bool onBorder) {
    // A press on a border only starts sizing: the pressed and hot state stays as it was until the
    // mouse is released.
    FPaintInfo.ColSizing = onBorder;
    if (FPaintInfo.ColSizing)
        return;
    FPaintInfo.ColPressedIdx = -1;
    FPaintInfo.ColPressed = false;
    if (FAllowTitleClick)
        FPaintInfo.MouseInCol = -1;
    // Only a left press, right of the indicator column and with title clicks allowed, moves the
    // tracked cell. A press on a data row clears any pressed title.
    if (button == Qt::LeftButton && cell.x() >= indicatorOffset() && cell.y() >= 0 && FAllowTitleClick) {
        FPaintInfo.ColPressed = cell.y() < titleOffset();
        if (FPaintInfo.ColPressed)
            FPaintInfo.ColPressedIdx = cell.x();
        invalidateCell(FCell);
        FCell = cell;
        invalidateCell(FCell);
    }
}

// Moves do nothing while a column is being sized or moved, or while the mouse stays in the tracked
// cell.
void TThemedDBGrid::gridMouseMove(const QPoint& cell, Qt::MouseButtons buttons, bool inTitles) {
    // A title pressed and dragged further than a click is the header's column move.
    if (inTitles && titlePressed_ && (buttons & Qt::LeftButton) && !FPaintInfo.ColSizing && titles_->sectionsMovable()
        && cell != FCell)
        FPaintInfo.ColMoving = true;
    if (FPaintInfo.ColSizing || FPaintInfo.ColMoving)
        return;
    // The hot cell stays hot while the mouse moves inside it.
    if (cell == FCell)
        return;
    // Only a title over a data column becomes hot. The old cell repaints so that its hot look goes
    // away.
    FPaintInfo.MouseInCol = -1;
    if (isDataTitleCell(cell)) {
        invalidateCell(cell);
        FPaintInfo.MouseInCol = cell.x();
    }
    invalidateCell(FCell);
    FCell = cell;
}

void TThemedDBGrid::gridMouseUp() {
    // MouseInCol is left as it is, so the title under the mouse stays hot after the release.
    FPaintInfo.ColSizing = false;
    FPaintInfo.ColMoving = false;
    FPaintInfo.ColPressedIdx = -1;
    FCell = QPoint(-1, -1);
    titlePressed_ = false;
    invalidateGrid();
}

void TThemedDBGrid::titleClick(int column) {
    // Ctrl+click sorts; the plain click keeps the window's meaning.
    if (titleModifiers_ & Qt::ControlModifier) {
        // Cleared so that a later click not seen pressed by the filter is not taken for a
        // Ctrl+click.
        titleModifiers_ = Qt::NoModifier;
        const bool up = model_->sortColumn() == column && model_->sortOrder() == Qt::AscendingOrder;
        sortRows(column, up ? Qt::DescendingOrder : Qt::AscendingOrder);
    } else {
        emit titleClicked(column);
    }
    if (!FAllowTitleClick)
        return;
    FPaintInfo.ColPressed = false;
    FPaintInfo.ColPressedIdx = -1;
    invalidateCell(FCell);
}

bool TThemedDBGrid::eventFilter(QObject* watched, QEvent* event) {
    const bool inTitles = watched == titles_->viewport();
    const bool inIndicators = watched == indicators_->viewport();
    // While the release is sent on to the header, the filter sees that event again and lets it
    // pass straight through.
    if ((!inTitles && !inIndicators) || forwardingRelease_)
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        if (inTitles) {
            titlePressed_ = mouse->button() == Qt::LeftButton;
            titleModifiers_ = mouse->modifiers();
            gridMouseDown(mouse->button(), cellOfTitles(pos), onColumnBorder(pos));
        } else {
            gridMouseDown(mouse->button(), cellOfIndicators(pos), false);
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        gridMouseMove(inTitles ? cellOfTitles(pos) : cellOfIndicators(pos), mouse->buttons(), inTitles);
        break;
    }
    case QEvent::MouseButtonRelease: {
        // The header finishes its own handling (a click, a resize, a move) before the grid
        // forgets its mouse state.
        forwardingRelease_ = true;
        // The event is sent on here and then eaten by returning true, so the header handles it
        // once and gridMouseUp runs after it.
        QCoreApplication::sendEvent(watched, event);
        forwardingRelease_ = false;
        gridMouseUp();
        return true;
    }
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

void TThemedDBGrid::mousePressEvent(QMouseEvent* event) {
    // A press in the cells is never a title border, so it cannot start sizing.
    gridMouseDown(event->button(), cellOfViewport(event->position().toPoint()), false);
    QTableView::mousePressEvent(event);
}

void TThemedDBGrid::mouseMoveEvent(QMouseEvent* event) {
    gridMouseMove(cellOfViewport(event->position().toPoint()), event->buttons(), false);
    QTableView::mouseMoveEvent(event);
}

void TThemedDBGrid::mouseReleaseEvent(QMouseEvent* event) {
    // The view handles the release first, and then the grid clears its press and move state.
    QTableView::mouseReleaseEvent(event);
    gridMouseUp();
}

void TThemedDBGrid::enterEvent(QEnterEvent* event) {
    QTableView::enterEvent(event);
    if (!showTitles())
        return;
    // Entering the grid over a title repaints that title at once, without waiting for a move
    // inside it.
    const QPoint pos = titles_->viewport()->mapFromGlobal(event->globalPosition().toPoint());
    if (titles_->viewport()->rect().contains(pos))
        invalidateCell(cellOfTitles(pos));
}

void TThemedDBGrid::leaveEvent(QEvent* event) {
    QTableView::leaveEvent(event);
    // Leaving the grid ends any hot or pressed title and forgets the tracked cell.
    invalidateCell(FCell);
    FCell = QPoint(-1, -1);
    FPaintInfo.MouseInCol = -1;
    FPaintInfo.ColPressedIdx = -1;
}

// --- Wheel ---------------------------------------------------------------------------------

void TThemedDBGrid::wheelEvent(QWheelEvent* event) {
    // A pending edit or insert, typed into a cell editor or already in the row, is given up
    // before the wheel moves anything.
    if (QAbstractItemView::state() == QAbstractItemView::EditingState) {
        QWidget* editor = QApplication::focusWidget();
        if (editor && viewport()->isAncestorOf(editor))
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
    const DataSetState state = model_->state();
    // A record on its way to the server is not dropped by a turn of the wheel: the move waits for it.
    if ((state == DataSetState::Edit || state == DataSetState::Insert) && !model_->writing())
        model_->cancel();
    // Some platforms turn the wheel with a modifier into a sideways wheel.
    const QPoint delta = event->angleDelta();
    // Small deltas add up until they make a step of DefaultDeltasPerStep (120). Three touchpad
    // deltas of 40 make one step, leaving 0.
    wheelRemainder_ += delta.y() != 0 ? delta.y() : delta.x();
    bool handled = false;
    while (std::abs(wheelRemainder_) >= QWheelEvent::DefaultDeltasPerStep) {
        const bool down = wheelRemainder_ < 0;
        wheelRemainder_ += down ? QWheelEvent::DefaultDeltasPerStep : -QWheelEvent::DefaultDeltasPerStep;
        // Every whole step moves the current row, and the event counts as handled if any step
        // moved it.
        handled = (down ? wheelDown(event->modifiers()) : wheelUp(event->modifiers())) || handled;
    }
    // A turn that moves nothing (at either end) goes on to the grid's parent, as the class library's does.
    event->setAccepted(handled);
}

bool TThemedDBGrid::takeWheelFocus() {
    // A grid that cannot take focus still scrolls, so this answers true rather than blocking the
    // wheel.
    if (focusPolicy() == Qt::NoFocus || !isEnabled())
        return true;
    setFocus(Qt::MouseFocusReason);
    // The window may be inactive: what counts is that the grid is its focus widget now.
    const QWidget* focused = window()->focusWidget();
    // False when focus stayed elsewhere; the wheel then moves nothing in this grid.
    return focused == this || isAncestorOf(focused);
}

bool TThemedDBGrid::wheelDown(Qt::KeyboardModifiers modifiers) {
    if (!takeWheelFocus())
        return false;
    // Two rows per step by default, one with Shift, and with Ctrl a page less one row: 9 rows when
    // 10 are visible.
    int step = 2;
    if (modifiers & Qt::ControlModifier)
        step = visibleRowCount() - 1;
    else if (modifiers & Qt::ShiftModifier)
        step = 1;
    // moveCurrentBy gives back how far the row moved, and 0 at the last row leaves the wheel
    // unhandled.
    return model_->moveCurrentBy(step) != 0;
}

bool TThemedDBGrid::wheelUp(Qt::KeyboardModifiers modifiers) {
    if (!takeWheelFocus())
        return false;
    int step = 2;
    // Here Ctrl pages only when held alone among Ctrl, Shift and Alt; Ctrl with Shift falls to the
    // Shift branch and moves one row.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (held == Qt::ControlModifier)
        step = visibleRowCount() - 1;
    else if (modifiers & Qt::ShiftModifier)
        step = 1;
    return model_->moveCurrentBy(-step) != 0;
}

// --- Keys and the current row --------------------------------------------------------------

void TThemedDBGrid::keyPressEvent(QKeyEvent* event) {
    const DataSetState state = model_->state();
    // While a cell editor is open, Escape goes to the view and closes the editor. Only outside one
    // does it cancel the pending edit, insert or query.
    if (event->key() == Qt::Key_Escape && QAbstractItemView::state() != QAbstractItemView::EditingState
        && (state == DataSetState::Edit || state == DataSetState::Insert || state == DataSetState::QueryByExample)) {
        model_->cancel();
        event->accept();
        return;
    }
    // Record keys are tried before command keys; the view sees only keys that neither takes.
    if (recordKey(event) || commandKey(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TThemedDBGrid::recordKey(QKeyEvent* event) {
    const dbaccess::DataSet* data = model_->dataSet();
    // No record keys work without a data set, on a read-only model or data set, or while a cell
    // editor is open.
    if (!data || model_->readOnly() || !data->canModify() || QAbstractItemView::state() == QAbstractItemView::EditingState)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
        model_->insertRecord();
        return true;
    }
    if (event->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier) {
        // Ctrl+Delete is consumed even when nothing is deleted: no confirmation callback, no rows
        // or a refused confirmation.
        if (confirmDelete_ && model_->rowCount() > 0 && confirmDelete_())
            model_->deleteRecord();
        return true;
    }
    // The last row counts only when no more rows can be fetched. Down there, while browsing,
    // appends a new record.
    const bool onLastRow = model_->currentRow() == model_->rowCount() - 1 && !model_->canFetchMore(QModelIndex());
    if (event->key() == Qt::Key_Down && modifiers == Qt::NoModifier && onLastRow && model_->state() == DataSetState::Browse) {
        model_->appendRecord();
        return true;
    }
    return false;
}

void TThemedDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Moving to another column ends the hot title.
    if (previous.isValid() && current.column() != previous.column()) {
        // Leaving a column ends its hot title.
        FPaintInfo.MouseInCol = -1;
        invalidateCell(FCell);
    }
    // While followModelRow sets the index, the change is not sent back to the model.
    if (syncingRow_ || !current.isValid() || current.row() == model_->currentRow())
        return;
    // When the model refuses the move, the grid is set back to the model's row.
    if (!model_->setCurrentRow(current.row())) {
        // The data set stays where it is (a post was refused): so does the grid.
        followModelRow(model_->currentRow());
        return;
    }
    indicators_->viewport()->update();
    emit currentRowChanged(current.row());
}

void TThemedDBGrid::followModelRow(int row) {
    indicators_->viewport()->update();
    // The indicator column repaints even when the grid's row already matches.
    if (row < 0 || syncingRow_ || (currentIndex().isValid() && currentIndex().row() == row))
        return;
    syncingRow_ = true;
    // The current column is kept, or column 0 when there is none.
    const int column = std::max(0, currentIndex().column());
    setCurrentIndex(model_->index(row, column));
    scrollTo(model_->index(row, column));
    syncingRow_ = false;
    emit currentRowChanged(row);
}

// --- Column widths -------------------------------------------------------------------------

int TThemedDBGrid::definedWidth(int column) const {
    const QList<GridColumn>& columns = model_->columns();
    if (column < 0 || column >= columns.size())
        return 0;
    const GridColumn& definition = columns[column];
    // A width given in the column definition wins. Otherwise the width is the larger of the
    // field's display width in '0' characters and the title's width, plus 8. For 12 characters of
    // 7 pixels and a 60-pixel title that is 92.
    if (definition.width > 0)
        return definition.width;
    const QFontMetrics metrics(font());
    const int fieldAt = model_->fieldIndex(column);
    // A column with no field is sized as 10 characters.
    const int characters = fieldAt >= 0 ? FieldText::displayWidth(model_->dataSet()->fieldDefs()[fieldAt]) : 10;
    const QString title = model_->headerData(column, Qt::Horizontal).toString();
    return std::max(characters * metrics.horizontalAdvance(u'0'), QFontMetrics(titles_->font()).horizontalAdvance(title)) + 8;
}

void TThemedDBGrid::applyColumnDefinitions() {
    // Set around the loop so that the sectionResized handler does not write these widths back.
    applyingWidths_ = true;
    const QList<GridColumn>& columns = model_->columns();
    for (int column = 0; column < columns.size(); ++column) {
        setColumnHidden(column, !columns[column].visible);
        if (columns[column].visible)
            setColumnWidth(column, definedWidth(column));
    }
    applyingWidths_ = false;
}

void TThemedDBGrid::columnWidthsChanged() {
    // Widths are written back only while the data set is open or the model has custom columns.
    const bool linkActive = model_->dataSet() && model_->dataSet()->isOpen();
    if (!linkActive && !model_->customColumns())
        return;
    QList<QPair<int, int>> differing;
    for (int column = 0; column < model_->columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        // Only visible columns whose width differs from the defined one are written back.
        if (columnWidth(column) != definedWidth(column))
            differing.append({column, columnWidth(column)});
    }
    // One changed column writes itself alone, so that the data-aware controls are not refreshed.
    if (differing.size() == 1)
        model_->setColumnWidth(differing.front().first, differing.front().second);
    else if (differing.size() > 1)
        model_->setColumnWidths(differing);
}

} // namespace ui
