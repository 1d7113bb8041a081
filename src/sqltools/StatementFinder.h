// Finds the statements of a script worksheet's text: pieces separated by lines that begin with "/".
#pragma once

#include <QString>

namespace sqltools {

// Works on the editor's offset text, where every line end is one '\n' (LF and CR LF files alike),
// so that the positions are the editor's caret offsets. A separator is a line, not the first,
// whose first character is "/" (a "/*" line too).
class StatementFinder {
public:
    struct Range {
        int start = 0;
        int length = 0;
    };

    // The boundary search from `p` (counted from 0) in direction `d` (+1 or -1): forward, the
    // offset of the next separator's "/" (the statement ends before it); backward, the offset two
    // past the previous separator's "/" (where the statement after it begins). Without a
    // separator: the length plus 1 forward, 0 backward.
    static int findStatementBoundary(const QString& text, int p, int d);

    // The statement around the caret, as selectStatementAtCaret selects it.
    static Range statementAt(const QString& text, int caret);

    // Where Previous (-1) and Next (+1) put the caret: past the boundary by two.
    static int moveTarget(const QString& text, int caret, int d);

    // What Execute runs: the selection when it is longer than 17 characters, otherwise the
    // statement around the caret (whose range goes to `selectRange`); leading blanks, line
    // breaks and tabs are dropped. Empty for a piece with nothing to run.
    static QString currentStatement(const QString& text, int caret, Range selection, Range* selectRange);

    static QString withoutLeadingBlanks(const QString& text);
};

} // namespace sqltools
