// Finds the statements of a script worksheet's text: pieces separated by lines that begin with "/".
#include "sqltools/StatementFinder.h"

#include <algorithm>

namespace sqltools {

namespace {

// A selection longer than this many characters is run as it stands instead of the statement around
// the caret.
constexpr int kSelectionLimit = 17;

// The separator "\n/" ends at `p` counted from 1: the "/" stands at offset p - 1.
bool separatorEndsAt(const QString& text, int p) {
    // `p >= 2` keeps both the '\n' and the "/" inside the text. A "/" at offset 0 never counts,
    // which is why the first line is never a separator.
    return p >= 2 && p <= text.size() && text[p - 1] == u'/' && text[p - 2] == u'\n';
}

} // namespace

// For an empty text, p first becomes -1 and then 1, so the loop starts at 1.
int StatementFinder::findStatementBoundary(const QString& text, int p, int d) {
    const int length = static_cast<int>(text.size());
    if (p >= length)
        p = length - 1;
    if (p <= 0)
        p = 1;
    // The search gives up at length + 1 going forward and at 0 going backward.
    const int limit = d > 0 ? length + 1 : 0;
    while (true) {
        // Example: in "a\n/\nb" the "/" sits at offset 2 and the test succeeds at p = 3. Forward
        // this returns 2, the "/". Backward it returns 4, where "b" begins.
        if (separatorEndsAt(text, p))
            return p - d;
        p += d;
        // On a miss, the limit itself is returned: length + 1 forward, 0 backward.
        if ((d > 0 && p >= limit) || (d < 0 && p <= limit))
            return p;
    }
}

StatementFinder::Range StatementFinder::statementAt(const QString& text, int caret) {
    const int a = findStatementBoundary(text, caret, -1);
    // When the statement starts at or past the caret, the forward search starts one further on.
    // The clamps below cut a forward miss of length + 1 back to the text length.
    const int b = findStatementBoundary(text, a < caret ? caret : caret + 1, +1);
    const int length = static_cast<int>(text.size());
    const int start = std::clamp(a, 0, length);
    return {start, std::clamp(b, start, length) - start};
}

int StatementFinder::moveTarget(const QString& text, int caret, int d) {
    // Forward, the "/" offset plus 2 lands past "/\n" on the next statement. Backward, it lands
    // two before the current statement's start.
    return findStatementBoundary(text, caret, d) + 2 * d;
}

QString StatementFinder::currentStatement(const QString& text, int caret, Range selection, Range* selectRange) {
    // A long selection is returned as it stands, and `selectRange` is left untouched.
    if (selection.length > kSelectionLimit)
        return withoutLeadingBlanks(text.mid(selection.start, selection.length));
    const Range range = statementAt(text, caret);
    if (selectRange)
        *selectRange = range;
    return withoutLeadingBlanks(text.mid(range.start, range.length));
}

QString StatementFinder::withoutLeadingBlanks(const QString& text) {
    qsizetype from = 0;
    // Everything up to and including the space is dropped, so tabs, CR, LF and other control
    // characters go as well.
    while (from < text.size() && text[from] <= u' ')
        ++from;
    return text.mid(from);
}

} // namespace sqltools
