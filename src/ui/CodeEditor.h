// The code editor and text viewer of the worksheet, the PL/SQL editor and the browsers: QScintilla with the calls those windows make.
#pragma once

#include "platform/TextEncoding.h"
#include "ui/TextLines.h"

#include <Qsci/qsciscintilla.h>

#include <QStringList>

namespace ui {

class FindReplaceDialog;
class OracleSqlLexer;

// Two ways of counting run through this class:
// - Lines: the text is a list of lines as a file holds them. CR LF, LF and a lone CR each end a
//   line, and a line end at the very end of the text opens no further line, so "A\r\nB\r\n" has
//   the two lines "A" and "B" and an empty text has none. (QsciScintilla::lines() counts the
//   empty line after a final line end too.) Lines are counted from 0.
// - Offsets: a position in the whole text counted in characters from 0, where every line end,
//   whatever it is made of, counts as one character. offsetText() is the text in which these
//   offsets count. Columns are counted from 0 in characters of their line.
// The text keeps every character exactly as it was set or loaded, line ends included; what the
// editor itself adds (a new line, an inserted or appended text) gets the line end of the text it
// joins (that of the loaded text, CR LF for a new one).
// Every call works on a read-only editor too: read-only stops the user, not the window.
class CodeEditor : public QsciScintilla, public TextLines {
    Q_OBJECT
public:
    // The error marks, for windows that want them styled otherwise.
    static constexpr int ErrorIndicator = 8; // the first indicator Scintilla leaves to its users
    static constexpr int ErrorMarker = 0;
    static constexpr int ErrorLineMarker = 1;

    explicit CodeEditor(QWidget* parent = nullptr);

    // The whole text exactly as it stands (the base class's text() stops at a NUL character).
    using QsciScintilla::text;
    QString text() const override;
    // Replaces the text without an undo step, and removes the error marks.
    void setText(const QString& text) override;
    // Empties the text and removes the error marks.
    void clear() override;

    int lineCount() const override;
    // The line without its line end; empty when there is no such line.
    QString lineText(int line) const override;
    QStringList textLines() const;
    // The lines, each followed by CR LF, as the text of a string list is made.
    void setTextLines(const QStringList& lines);
    // Replaces the characters of one line, keeping its line end; false when there is no such line.
    bool replaceLine(int line, const QString& text);
    // Adds a line after the last one.
    void appendLine(const QString& text);

    // Reads the file as the program reads text files (a byte-order mark, else `fallback`) and
    // keeps its encoding for saving. False when the file cannot be read; the text stays.
    bool loadFromFile(const QString& path,
                      platform::TextEncoding fallback = platform::TextEncoding::Windows1250);
    // Writes the text in the encoding it was loaded in (Windows-1250 for a new text), so that an
    // unedited text goes back byte for byte; a text that Windows-1250 cannot hold is written as
    // UTF-8 with a byte-order mark. False when the file cannot be written.
    bool saveToFile(const QString& path);
    platform::TextEncoding fileEncoding() const { return fileEncoding_; }

    // The text with every line end as one '\n'.
    QString offsetText() const;
    int caretOffset() const;
    void setCaretOffset(int offset);
    // After a final line end the caret stands on line lineCount(), at column 0.
    int caretLine() const;
    int caretColumn() const;
    // A column beyond the line's end puts the caret at the end of the line; a line beyond the
    // last one, at the end of the text.
    void setCaret(int line, int column);
    // The character after the caret: '\n' at a line end, a null character at the end of the text.
    QChar characterAtCaret() const;

    int selectionStart() const;
    int selectionLength() const;
    // The selected characters, line ends as '\n': offsetText().mid(selectionStart(), selectionLength()).
    QString selectionText() const;
    // Selects `length` characters from `start` with the caret on the first of them.
    void setSelectionRange(int start, int length);

    // As if typed: replaces the selection, and the caret ends after the text.
    void insertAtCaret(const QString& text);

    // Searches forward from the end of the selection (or the caret), then from the start of the
    // text, without regard to case, and selects what it finds.
    bool findText(const QString& what);
    // Replaces every occurrence, without regard to case, in one undo step; the number replaced.
    int replaceAll(const QString& what, const QString& replacement);

    int fontSize() const { return fontSize_; }
    void setFontSize(int points);
    QString fontFamily() const { return fontFamily_; }
    void setFontFamily(const QString& family);

    // Marks the place of a server's error, with `line` and `column` counted from 1 as the server
    // reports them (column 1 is before the first character), and moves the caret there. A place
    // beyond its line or beyond the text is taken as the end of that line or of the text.
    // Marks stay until clearErrors() or until the text is replaced.
    void markError(int line, int column);
    void clearErrors();

    void setReadOnly(bool readOnly) override;

    // Ctrl+F and Ctrl+H open it, F3 finds the next place of its text. A window whose tool bar
    // offers find and replace keeps the bar's own keys.
    FindReplaceDialog* showFindDialog();

signals:
    void readOnlyChanged(bool readOnly);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Scintilla positions are bytes of UTF-8; these convert them to and from offsets.
    int offsetOf(int position) const;
    int positionOf(int offset) const;
    int positionOf(int line, int column) const;
    int lineStart(int sciLine) const;
    int lineEnd(int sciLine) const;
    int lineEndWidth(int sciLine) const;
    // The line's characters in UTF-16, without its line end.
    int lineUnits(int sciLine) const;
    // The UTF-16 index of the line's start, line ends counted as they are made.
    long lineIndex(int sciLine) const;
    QString textBetween(int from, int to) const;
    // Sets the target to the first place of `needle` from `from` on; its position, or -1.
    long searchFrom(long from, const QByteArray& needle);
    QString withOwnLineEnds(const QString& text) const;
    QString lineEndText() const;
    // Replaces [from, to) with `text`, as one undo step.
    void replaceRange(int from, int to, const QString& text);
    void applyFont();
    void updateLineNumberWidth();

    // Runs `change` with the user's read-only mode lifted.
    template <typename Change>
    void writable(Change change);

    OracleSqlLexer* lexer_;
    FindReplaceDialog* findDialog_ = nullptr;
    platform::TextEncoding fileEncoding_ = platform::TextEncoding::Windows1250;
    QString fontFamily_;
    int fontSize_ = 10;
};

} // namespace ui
