// Cells of a grid as tab-separated or CSV text.
#include "ui/GridCopy.h"

#include "ui/GridSnapshot.h"

namespace ui {

namespace {

QString quoted(const QString& cell, QChar separator) {
    const bool needs = cell.contains(separator) || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r');
    if (!needs)
        return cell;
    QString text = cell;
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

} // namespace

QString copyText(const GridSnapshot& snapshot, CopyFormat format, bool withNames) {
    const QChar separator = format == CopyFormat::Csv ? QChar(u',') : QChar(u'\t');
    const QString lineEnd = format == CopyFormat::Csv ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    auto addLine = [&](auto cellAt) {
        for (int column = 0; column < snapshot.columnCount(); ++column) {
            if (column > 0)
                text += separator;
            text += quoted(cellAt(column), separator);
        }
        text += lineEnd;
    };
    if (withNames)
        addLine([&](int column) { return snapshot.titles[column]; });
    for (int row = 0; row < static_cast<int>(snapshot.rows.size()); ++row)
        addLine([&](int column) { return snapshot.full(row, column); });
    return text;
}

} // namespace ui
