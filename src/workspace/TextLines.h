// A text read as a list of lines and replaced as a whole: what logic classes need of a code editor.
#pragma once

#include <QString>

namespace workspace {

// The code editor implements it; logic classes that read an editor's lines take it, so that tests
// can hand them a plain list of lines instead of a window.
class TextLines {
public:
    virtual ~TextLines() = default;
    // A line end at the very end of the text opens no further line; an empty text has none.
    virtual int lineCount() const = 0;
    // The line without its line end; empty when there is no such line.
    virtual QString lineText(int line) const = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
};

} // namespace workspace
