// One column definition of a data grid: which field it shows, its title, width and visibility.
#pragma once

#include <QString>

namespace ui {

struct GridColumn {
    QString fieldName;
    QString title;           // empty: the field's name
    int width = 0;           // pixels; 0: as wide as the field's display width asks
    bool visible = true;
    Qt::Alignment titleAlignment = Qt::AlignLeft;
};

} // namespace ui
