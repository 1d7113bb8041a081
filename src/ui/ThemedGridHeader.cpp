// The grid's header views: cell drawing handed to the grid.
#include "ui/ThemedGridHeader.h"

#include "ui/TThemedDBGrid.h"

#include <QStyleOptionHeader>

namespace ui {

ThemedGridHeader::ThemedGridHeader(Qt::Orientation orientation, TThemedDBGrid* grid)
    : QHeaderView(orientation, grid), grid_(grid) {
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

QSize ThemedGridHeader::sizeHint() const {
    if (orientation() == Qt::Horizontal)
        return QHeaderView::sizeHint();
    return QSize(indicatorWidth, defaultSectionSize());
}

QSize ThemedGridHeader::sectionSizeFromContents(int logicalIndex) const {
    if (orientation() == Qt::Horizontal)
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    return QSize(indicatorWidth, defaultSectionSize());
}

void ThemedGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QStyleOptionHeader option;
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    if (orientation() == Qt::Horizontal)
        grid_->paintTitleCell(*painter, option, logicalIndex);
    else
        grid_->paintIndicatorCell(*painter, option, logicalIndex);
}

} // namespace ui
