// The text of a worksheet's error pane: the editor's lines, a line of "*" under the failing token, the message.
#include "sqltools/ErrorPane.h"

#include "sqltools/PreparedStatement.h"

#include <algorithm>

namespace sqltools {

ErrorPane::Place ErrorPane::editorPlace(const PreparedStatement& statement, int errorLine, int errorPosition) {
    if (errorLine <= 0)
        return {errorLine, errorPosition};
    return {errorLine + statement.droppedLines, errorPosition + (errorLine == 1 ? statement.droppedColumns : 0)};
}

int ErrorPane::marks(const QString& line, int position) {
    const QString rest = line.mid(std::max(position - 1, 0), 1000);
    static const QString ends = QStringLiteral(" ,()+-/*\r\n");
    qsizetype token = rest.size();
    for (qsizetype i = 0; i < rest.size(); ++i)
        if (ends.contains(rest[i])) {
            token = i;
            break;
        }
    // A token that cannot be measured (a place on a delimiter or past the end) still gets a mark.
    return static_cast<int>(std::clamp<qsizetype>(token, 1, kMaxMarks));
}

QStringList ErrorPane::text(const QStringList& editorLines, Place place, const QString& message) {
    QStringList pane;
    if (place.line != 0 || place.position != 0) {
        for (int i = 0; i < editorLines.size(); ++i) {
            pane << editorLines[i];
            if (i + 1 == place.line)
                pane << QString(std::max(place.position - 1, 0), u' ') + QString(marks(editorLines[i], place.position), u'*');
        }
        pane << QString();
    }
    pane << message.split(u'\n');
    return pane;
}

} // namespace sqltools
