// The editor's "twin" search: the closing keyword that matches a selected opening keyword.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace sqltools {

struct TwinMatch {
    int line = 0;     // from 0
    int column = 0;   // from 0, of the closer's first character
    int length = 0;   // the closer's length
};

// `selected` is the selected text (IF, OPEN, LOOP, FOR, BEGIN or "(", any case, blanks around it
// allowed); the search starts on `line` at `column`, just after the selection, and runs to the
// end of the text. Nested openers count: an IF ... END IF; inside a BEGIN is skipped. Only the
// first opener and the first closer of each piece of a line are looked at; an opener counts at
// the start of its piece (IF also after ELSE), a closer only before ";". Nothing is found for
// any other selection or when the text ends first.
std::optional<TwinMatch> findTwin(const QStringList& lines, int line, int column, const QString& selected);

} // namespace sqltools
