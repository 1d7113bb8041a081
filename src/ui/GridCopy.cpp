// Cells of a grid as tab-separated or CSV text.
#include "ui/GridCopy.h"

#include "ui/GridSnapshot.h"

namespace ui {

namespace {

QString quoted(const QString& cell, CopyFormat format, QChar separator) {
    // A spreadsheet reads a quote inside a tab-separated cell as it is; only one at the start
    // would open a quoted cell there.
    const bool quote = format == CopyFormat::Csv ? cell.contains(u'"') : cell.startsWith(u'"');
    const bool needs = quote || cell.contains(separator) || cell.contains(u'\n') || cell.contains(u'\r');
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
            text += quoted(cellAt(column), format, separator);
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
