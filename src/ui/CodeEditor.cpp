// The code editor and text viewer of the worksheet, the PL/SQL editor and the browsers: QScintilla with the calls those windows make.
#include "ui/CodeEditor.h"

#include "platform/TextFile.h"
#include "ui/FindReplaceDialog.h"
#include "ui/OracleSqlLexer.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace ui {

namespace {

// Every line end of `text` (CR LF, LF or a lone CR) as `lineEnd`.
QString withLineEnds(const QString& text, QStringView lineEnd)
{
    QString result;
    result.reserve(text.size());
    const qsizetype n = text.size();
    // A CR directly followed by LF is consumed as one line end. For example, "A\r\nB\rC\n" with
    // lineEnd "\n" gives "A\nB\nC\n", and a lone CR becomes a full line end too.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            result += lineEnd;
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            result += lineEnd;
        } else {
            result += c;
        }
    }
    return result;
}

// The line end that new lines of `text` get: its first one; CR LF for a text of one line.
QsciScintilla::EolMode lineEndModeOf(const QString& text)
{
    const qsizetype at = std::find_if(text.begin(), text.end(),
                                      [](QChar c) { return c == u'\r' || c == u'\n'; })
                         - text.begin();
    // No CR or LF in the text, as with an empty or one-line text, falls back to CR LF.
    if (at == text.size())
        return QsciScintilla::EolWindows;
    if (text.at(at) == u'\n')
        return QsciScintilla::EolUnix;
    // mid() is empty when the CR is the last character, so a trailing lone CR gives EolMac. For
    // example, "A\rB" gives EolMac and "A\r\nB" gives EolWindows.
    return text.mid(at + 1, 1) == u"\n" ? QsciScintilla::EolWindows : QsciScintilla::EolMac;
}

} // namespace

template <typename Change>
void CodeEditor::writable(Change change)
{
    // Sends SCI_SETREADONLY directly rather than going through setReadOnly(), so lifting and
    // restoring the mode emits no readOnlyChanged. The mode is touched only when it was on.
    const bool readOnly = isReadOnly();
    if (readOnly)
        SendScintilla(SCI_SETREADONLY, 0);
    change();
    if (readOnly)
        SendScintilla(SCI_SETREADONLY, 1);
}

CodeEditor::CodeEditor(QWidget* parent) : QsciScintilla(parent)
{
    // Scintilla positions then count UTF-8 bytes, which offsetOf, positionOf and every
    // toUtf8().size() in this class rely on.
    setUtf8(true);
    // Keeps the UTF-16 index of every line start, so that offsets are found without reading
    // the text before them.
    SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
    // A new, empty editor adds CR LF. setText and clear set the mode again from their text.
    setEolMode(EolWindows);
    setWrapMode(WrapNone);
    // The horizontal scroll bar follows the longest line shown instead of a fixed width.
    setScrollWidth(1);
    setScrollWidthTracking(true);
    setBraceMatching(SloppyBraceMatch);

    lexer_ = new OracleSqlLexer(this);
    setLexer(lexer_);
    fontFamily_ = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();

    setMarginType(0, NumberMargin);
    setMarginLineNumbers(0, true);
    // The number margin shows no markers, and the symbol margin shows only ErrorMarker.
    // ErrorLineMarker is a background and needs no margin.
    setMarginMarkerMask(0, 0);
    setMarginType(1, SymbolMargin);
    setMarginWidth(1, 14);
    setMarginMarkerMask(1, 1 << ErrorMarker);
    markerDefine(RightTriangle, ErrorMarker);
    setMarkerForegroundColor(Qt::red, ErrorMarker);
    setMarkerBackgroundColor(Qt::red, ErrorMarker);
    markerDefine(Background, ErrorLineMarker);
    setMarkerBackgroundColor(QColor(0xFF, 0xE0, 0xE0), ErrorLineMarker);
    indicatorDefine(SquiggleIndicator, ErrorIndicator);
    setIndicatorForegroundColor(Qt::red, ErrorIndicator);

    // The worksheet gives Ctrl+D and Ctrl+T meanings of its own; Scintilla's duplicate and
    // transpose must not change the text first.
    // Ctrl+F, Ctrl+H and F3 are find and replace, in every editor.
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_D, Qt::CTRL | Qt::Key_T, Qt::CTRL | Qt::Key_F,
                                      Qt::CTRL | Qt::Key_H, QKeyCombination(Qt::Key_F3)}) {
        // boundTo finds a command whether the key is its primary or its alternate binding, so only
        // the slot that holds the key is cleared and the command's other key keeps working.
        QsciCommand* command = standardCommands()->boundTo(key.toCombined());
        if (command && command->key() == key.toCombined())
            command->setKey(0);
        else if (command)
            command->setAlternateKey(0);
    }

    // The number margin widens as the text grows past another digit.
    connect(this, &QsciScintilla::linesChanged, this, &CodeEditor::updateLineNumberWidth);
    applyFont();
}

FindReplaceDialog* CodeEditor::showFindDialog()
{
    if (!findDialog_)
        findDialog_ = new FindReplaceDialog(*this);
    findDialog_->start();
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
    return findDialog_;
}

void CodeEditor::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is masked out, so a key from the number pad compares like the same key
    // elsewhere.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && (event->key() == Qt::Key_F || event->key() == Qt::Key_H)) {
        showFindDialog();
        return;
    }
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_F3) {
        // F3 repeats the dialog's last search only when the dialog exists and has text; otherwise
        // it opens the dialog.
        if (findDialog_ && !findDialog_->edFind->text().isEmpty())
            findDialog_->findNext();
        else
            showFindDialog();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

// ---- the text and its lines ----

QString CodeEditor::text() const
{
    // Reads the raw bytes of the whole buffer, so NUL characters and every line end come back as
    // stored.
    return textBetween(0, length());
}

void CodeEditor::setText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The history goes first, so that whoever watches the text sees nothing left to undo.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    // With collection off, the clear and the append record nothing, so the emptied undo history
    // stays empty.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    writable([&] {
        SendScintilla(SCI_CLEARALL);
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    });
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    // Added lines then follow the loaded text's first line end.
    setEolMode(lineEndModeOf(text));
    clearErrors();
}

void CodeEditor::clear()
{
    writable([this] { SendScintilla(SCI_CLEARALL); });
    // An empty editor goes back to CR LF for the lines added next.
    setEolMode(EolWindows);
    clearErrors();
}

int CodeEditor::lineCount() const
{
    const int lines = static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
    // Scintilla counts the empty line after a final line end; a file's list of lines does not.
    return lineStart(lines - 1) == length() ? lines - 1 : lines;
}

QString CodeEditor::lineText(int line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    return textBetween(lineStart(line), lineEnd(line));
}

QStringList CodeEditor::textLines() const
{
    return platform::TextFile::splitLines(text());
}

void CodeEditor::setTextLines(const QStringList& lines)
{
    QString all;
    // Every line, the last included, gets CR LF, so setText picks EolWindows. An empty list gives
    // an empty text.
    for (const QString& line : lines) {
        all += line;
        all += QLatin1String("\r\n");
    }
    setText(all);
}

bool CodeEditor::replaceLine(int line, const QString& text)
{
    if (line < 0 || line >= lineCount())
        return false;
    // The range stops before the line's end, so the old end stays, and line ends inside `text`
    // become the editor's own.
    replaceRange(lineStart(line), lineEnd(line), withOwnLineEnds(text));
    return true;
}

void CodeEditor::appendLine(const QString& text)
{
    const int end = length();
    QString added;
    // A text not ending in a line end gets one first, so the new line starts on its own. For
    // example, "A" plus appendLine("B") gives "A\r\nB\r\n".
    if (end > 0) {
        const char last = static_cast<char>(SendScintilla(SCI_GETCHARAT, end - 1));
        if (last != '\r' && last != '\n')
            added = lineEndText();
    }
    added += withOwnLineEnds(text);
    added += lineEndText();
    replaceRange(end, end, added);
}

// ---- files ----

bool CodeEditor::loadFromFile(const QString& path, platform::TextEncoding fallback)
{
    const auto file = platform::TextFile::readText(path, fallback);
    // On failure neither the text nor the kept encoding changes.
    if (!file)
        return false;
    setText(file->text);
    fileEncoding_ = file->encoding;
    setModified(false);
    return true;
}

bool CodeEditor::saveToFile(const QString& path)
{
    const QString all = text();
    const platform::TextEncoding encoding = platform::TextFile::encodingToHold(all, fileEncoding_);
    if (!platform::TextFile::writeText(path, all, encoding))
        return false;
    fileEncoding_ = encoding;
    setModified(false);
    return true;
}

// ---- caret and selection ----

QString CodeEditor::offsetText() const
{
    return withLineEnds(text(), u"\n");
}

int CodeEditor::caretOffset() const
{
    // The caret's byte position becomes a character offset in which each line end counts as one.
    return offsetOf(static_cast<int>(SendScintilla(SCI_GETCURRENTPOS)));
}

void CodeEditor::setCaretOffset(int offset)
{
    SendScintilla(SCI_GOTOPOS, positionOf(offset));
}

int CodeEditor::caretLine() const
{
    return static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS)));
}

int CodeEditor::caretColumn() const
{
    const long position = SendScintilla(SCI_GETCURRENTPOS);
    // The column is the number of UTF-16 units from the line's start to the caret.
    return static_cast<int>(SendScintilla(SCI_COUNTCODEUNITS, lineStart(caretLine()), position));
}

void CodeEditor::setCaret(int line, int column)
{
    SendScintilla(SCI_GOTOPOS, positionOf(line, column));
}

QChar CodeEditor::characterAtCaret() const
{
    const int position = static_cast<int>(SendScintilla(SCI_GETCURRENTPOS));
    // At the end of the text a null QChar is returned.
    if (position >= length())
        return {};
    const char c = static_cast<char>(SendScintilla(SCI_GETCHARAT, position));
    // Either half of a CR LF reads as '\n', so the caret before a CR LF sees one line end.
    if (c == '\r' || c == '\n')
        return u'\n';
    // POSITIONAFTER gives the next character boundary, so a multi-byte UTF-8 character is decoded
    // whole before its first UTF-16 unit is taken.
    return textBetween(position, static_cast<int>(SendScintilla(SCI_POSITIONAFTER, position))).at(0);
}

int CodeEditor::selectionStart() const
{
    return offsetOf(static_cast<int>(SendScintilla(SCI_GETSELECTIONSTART)));
}

int CodeEditor::selectionLength() const
{
    // Both ends become offsets before subtracting, so a CR LF inside the selection counts as one
    // character.
    return offsetOf(static_cast<int>(SendScintilla(SCI_GETSELECTIONEND))) - selectionStart();
}

QString CodeEditor::selectionText() const
{
    return withLineEnds(textBetween(static_cast<int>(SendScintilla(SCI_GETSELECTIONSTART)),
                                    static_cast<int>(SendScintilla(SCI_GETSELECTIONEND))),
                        u"\n");
}

void CodeEditor::setSelectionRange(int start, int length)
{
    const int from = positionOf(start);
    const int to = positionOf(start + std::max(length, 0));
    // The anchor goes at the end and the caret at the start, so the caret stands on the first
    // selected character. A negative length selects nothing.
    SendScintilla(SCI_SETSEL, to, from); // anchor, caret
}

void CodeEditor::insertAtCaret(const QString& text)
{
    const QString inserted = withOwnLineEnds(text);
    const int from = static_cast<int>(SendScintilla(SCI_GETSELECTIONSTART));
    const int to = static_cast<int>(SendScintilla(SCI_GETSELECTIONEND));
    replaceRange(from, to, inserted);
    // Positions are bytes, so the caret moves by the UTF-8 size of the inserted text. An "é"
    // counts 2, for example.
    SendScintilla(SCI_GOTOPOS, from + static_cast<int>(inserted.toUtf8().size()));
}

// ---- find and replace ----

bool CodeEditor::findText(const QString& what)
{
    if (what.isEmpty())
        return false;
    const QByteArray needle = what.toUtf8();
    // Starting at the selection's end keeps a match that is already selected from being found
    // again. With no match there, the search wraps to the start.
    long found = searchFrom(SendScintilla(SCI_GETSELECTIONEND), needle);
    if (found < 0)
        found = searchFrom(0, needle);
    if (found < 0)
        return false;
    // SEARCHINTARGET has set the target to the match, so its end closes the selection.
    SendScintilla(SCI_SETSEL, found, SendScintilla(SCI_GETTARGETEND));
    return true;
}

int CodeEditor::replaceAll(const QString& what, const QString& replacement)
{
    if (what.isEmpty())
        return 0;
    const QByteArray needle = what.toUtf8();
    // The replacement's line ends become the editor's own before it is turned into bytes.
    const QByteArray replacing = withOwnLineEnds(replacement).toUtf8();
    int count = 0;
    writable([&] {
        SendScintilla(SCI_BEGINUNDOACTION);
        // Each search starts after the last replacement, so that one holding the searched
        // text is not replaced again.
        for (long from = 0; searchFrom(from, needle) >= 0; from = SendScintilla(SCI_GETTARGETEND)) {
            SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(replacing.size()),
                          replacing.constData());
            ++count;
        }
        SendScintilla(SCI_ENDUNDOACTION);
    });
    return count;
}

long CodeEditor::searchFrom(long from, const QByteArray& needle)
{
    SendScintilla(SCI_SETTARGETRANGE, from, length());
    SendScintilla(SCI_SETSEARCHFLAGS, 0); // without regard to case
    return SendScintilla(SCI_SEARCHINTARGET, static_cast<uintptr_t>(needle.size()), needle.constData());
}

// ---- font ----

void CodeEditor::setFontSize(int points)
{
    // Non-positive and unchanged sizes are ignored, and so is an empty family below, so no
    // restyling happens for nothing.
    if (points <= 0 || points == fontSize_)
        return;
    fontSize_ = points;
    applyFont();
}

void CodeEditor::setFontFamily(const QString& family)
{
    if (family.isEmpty() || family == fontFamily_)
        return;
    fontFamily_ = family;
    applyFont();
}

void CodeEditor::applyFont()
{
    // Every lexer style numbered from Default through Operator keeps its other attributes and
    // takes the chosen family and size.
    for (int style = OracleSqlLexer::Default; style <= OracleSqlLexer::Operator; ++style) {
        QFont font = lexer_->defaultFont(style);
        font.setFamily(fontFamily_);
        font.setPointSize(fontSize_);
        lexer_->setFont(font, style);
    }
    // The margins take the Default style's font, so the line numbers match the text.
    QFont plain = lexer_->font(OracleSqlLexer::Default);
    lexer_->setDefaultFont(plain);
    setMarginsFont(plain);
    updateLineNumberWidth();
}

void CodeEditor::updateLineNumberWidth()
{
    // Room for one digit more than the line count has. For example, 120 lines give "9999".
    const int digits = static_cast<int>(QString::number(SendScintilla(SCI_GETLINECOUNT)).size());
    setMarginWidth(0, QString(digits + 1, u'9'));
}

// ---- errors ----

void CodeEditor::markError(int line, int column)
{
    int target = std::max(line, 1) - 1;
    int position;
    if (target >= lineCount()) {
        target = std::max(lineCount() - 1, 0);
        position = lineEnd(target);
    } else {
        // positionOf clamps the column to the line's length, so a column past it lands at the
        // line's end.
        position = positionOf(target, std::max(column, 1) - 1);
    }

    // The word that starts at the place, or the character there; past the line's end, the line.
    const int end = lineEnd(target);
    int from = position;
    int to;
    // A place at or past the line's end underlines the whole line.
    if (from >= end) {
        from = lineStart(target);
        to = end;
    } else {
        // With onlyWordCharacters set, a place that is not a word character returns itself, so a
        // single character is taken instead.
        to = static_cast<int>(SendScintilla(SCI_WORDENDPOSITION, from, 1));
        if (to <= from)
            to = static_cast<int>(SendScintilla(SCI_POSITIONAFTER, from));
        to = std::min(to, end);
    }
    SendScintilla(SCI_SETINDICATORCURRENT, ErrorIndicator);
    SendScintilla(SCI_INDICATORFILLRANGE, from, to - from);
    markerAdd(target, ErrorMarker);
    markerAdd(target, ErrorLineMarker);
    SendScintilla(SCI_GOTOPOS, position);
}

void CodeEditor::clearErrors()
{
    SendScintilla(SCI_SETINDICATORCURRENT, ErrorIndicator);
    // The indicator is cleared over the whole text, so every earlier markError is undone.
    SendScintilla(SCI_INDICATORCLEARRANGE, 0, length());
    markerDeleteAll(ErrorMarker);
    markerDeleteAll(ErrorLineMarker);
}

void CodeEditor::setReadOnly(bool readOnly)
{
    // readOnlyChanged fires only on a real change.
    if (readOnly == isReadOnly())
        return;
    QsciScintilla::setReadOnly(readOnly);
    emit readOnlyChanged(readOnly);
}

// ---- positions ----

int CodeEditor::lineStart(int sciLine) const
{
    return static_cast<int>(SendScintilla(SCI_POSITIONFROMLINE, sciLine));
}

int CodeEditor::lineEnd(int sciLine) const
{
    return static_cast<int>(SendScintilla(SCI_GETLINEENDPOSITION, sciLine));
}

int CodeEditor::lineEndWidth(int sciLine) const
{
    const int next = static_cast<int>(SendScintilla(SCI_POSITIONFROMLINE, sciLine + 1));
    return next < 0 ? 0 : next - lineEnd(sciLine);
}

int CodeEditor::lineUnits(int sciLine) const
{
    const int width = lineEndWidth(sciLine);
    if (width == 0) // the last line
        return static_cast<int>(SendScintilla(SCI_COUNTCODEUNITS, lineStart(sciLine), lineEnd(sciLine)));
    // The index difference counts the line end too, which is then taken off. For example, "é\r\n"
    // gives 3 - 2 = 1.
    return static_cast<int>(lineIndex(sciLine + 1) - lineIndex(sciLine)) - width;
}

long CodeEditor::lineIndex(int sciLine) const
{
    return SendScintilla(SCI_INDEXPOSITIONFROMLINE, sciLine, SC_LINECHARACTERINDEX_UTF16);
}

int CodeEditor::offsetOf(int position) const
{
    const int line = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, position));
    // The UTF-16 index of the line's start, plus the units up to the position, less one for every
    // earlier two-unit line end. For example, B in "A\r\nB" is at position 3 and gives 3 + 0 - 1 =
    // 2, its place in "A\nB".
    long offset = lineIndex(line) + SendScintilla(SCI_COUNTCODEUNITS, lineStart(line), position);
    // The index counts a CR LF as two.
    for (int l = 0; l < line; ++l)
        offset -= lineEndWidth(l) - 1;
    return static_cast<int>(offset);
}

int CodeEditor::positionOf(int offset) const
{
    const int lines = static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
    int remaining = std::max(offset, 0);
    for (int line = 0; line < lines - 1; ++line) {
        const int units = lineUnits(line);
        if (remaining <= units)
            return positionOf(line, remaining);
        remaining -= units + 1;
    }
    return positionOf(lines - 1, remaining);
}

int CodeEditor::positionOf(int line, int column) const
{
    const int lines = static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
    // A line beyond the last one is the end of the text.
    if (line >= lines)
        return length();
    line = std::max(line, 0);
    column = std::clamp(column, 0, lineUnits(line));
    // The column moves in UTF-16 units from the line's start and is turned back into a byte
    // position.
    return static_cast<int>(SendScintilla(SCI_POSITIONRELATIVECODEUNITS, lineStart(line), column));
}

QString CodeEditor::textBetween(int from, int to) const
{
    if (to <= from)
        return {};
    const auto* bytes = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, from, to - from));
    // The byte length is given explicitly, so NUL bytes in the range are decoded as well.
    return QString::fromUtf8(bytes, to - from);
}

QString CodeEditor::lineEndText() const
{
    switch (eolMode()) {
    case EolUnix: return QStringLiteral("\n");
    case EolMac: return QStringLiteral("\r");
    case EolWindows: break;
    }
    return QStringLiteral("\r\n");
}

QString CodeEditor::withOwnLineEnds(const QString& text) const
{
    return withLineEnds(text, lineEndText());
}

void CodeEditor::replaceRange(int from, int to, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    writable([&] {
        SendScintilla(SCI_SETTARGETRANGE, from, to);
        SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    });
}

} // namespace ui
