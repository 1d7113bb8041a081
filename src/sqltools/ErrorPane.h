// The text of a worksheet's error pane: the editor's lines, a line of "*" under the failing token, the message.
#pragma once

#include <QString>
#include <QStringList>

namespace sqltools {

struct PreparedStatement;

class ErrorPane {
public:
    // The most "*" a failing token gets.
    static constexpr int kMaxMarks = 19;

    // Where the server's error place (counted from the statement's start, line and position from
    // 1) lies in the editor: the lines and, on the statement's first line, the blanks that
    // preparation dropped are added back. A line of 0 stays 0.
    struct Place {
        int line = 0;
        int position = 0;
    };
    static Place editorPlace(const PreparedStatement& statement, int errorLine, int errorPosition);

    // When the line or the position is not 0, every editor line, and after the line numbered
    // `line` (from 1) a line of position - 1 blanks and one "*" for each character of the token
    // found there (at most kMaxMarks; at least one, also past the line's end), then an empty line.
    // Then the message, one line for each part between its line feeds.
    static QStringList text(const QStringList& editorLines, Place place, const QString& message);

    // The number of "*" under a place of a line.
    static int marks(const QString& line, int position);
};

} // namespace sqltools
