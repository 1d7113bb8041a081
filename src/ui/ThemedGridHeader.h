// The title row and the indicator column of TThemedDBGrid: header views whose cells the grid draws.
#pragma once

#include <QHeaderView>

namespace ui {

class TThemedDBGrid;

// The horizontal header holds the title cells, the vertical one the indicator column. Both hand
// the drawing of each cell to the grid, which keeps the mouse state of the two together.
class ThemedGridHeader : public QHeaderView {
    Q_OBJECT

public:
    ThemedGridHeader(Qt::Orientation orientation, TThemedDBGrid* grid);

    // The indicator column is as wide as its symbols, whatever the row numbers would need.
    QSize sizeHint() const override;
    static constexpr int indicatorWidth = 12;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    TThemedDBGrid* grid_;
};

} // namespace ui
