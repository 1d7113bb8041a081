// Tests of the code editor: lines, caret and selection offsets over any line end, insertion, error marks, files.
#include "ui/CodeEditor.h"

#include "../platform/QtPrinters.h"
#include "UiTestApplication.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <Qsci/qscilexer.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

using ui::CodeEditor;

namespace {

class CodeEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::ensureApplication(); }

    // The positions of the error indicator, as offsets.
    static QList<int> markedOffsets(const CodeEditor& editor)
    {
        QList<int> marked;
        const QString text = editor.offsetText();
        CodeEditor probe;
        probe.setText(editor.text());
        for (int offset = 0; offset < text.size(); ++offset) {
            probe.setCaretOffset(offset);
            const long position = probe.SendScintilla(CodeEditor::SCI_GETCURRENTPOS);
            if (editor.SendScintilla(CodeEditor::SCI_INDICATORVALUEAT, CodeEditor::ErrorIndicator, position))
                marked << offset;
        }
        return marked;
    }

    static bool lineMarked(const CodeEditor& editor, int line)
    {
        const unsigned markers = editor.markersAtLine(line);
        return (markers & (1u << CodeEditor::ErrorMarker)) && (markers & (1u << CodeEditor::ErrorLineMarker));
    }

    static QByteArray readBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    CodeEditor editor;
};

struct CaretCase {
    const char* name;
    QString text;
    int line;
    int column;
    int offset;
    QChar under;
};

// Each line end counts as one character, whether CR LF, LF or a lone CR; columns count UTF-16
// characters, so a letter beyond the basic plane counts two, as in a QString.
TEST_F(CodeEditorTest, CaretOffsetLineAndColumnAgreeForEveryKindOfLineEnd)
{
    const std::vector<CaretCase> cases = {
        {"crlf start of line 2", "AB\r\nCD\r\nEF", 1, 0, 3, u'C'},
        {"crlf end of line 2", "AB\r\nCD\r\nEF", 1, 2, 5, u'\n'},
        {"crlf last line", "AB\r\nCD\r\nEF", 2, 1, 7, u'F'},
        {"crlf end of text", "AB\r\nCD\r\nEF", 2, 2, 8, QChar()},
        {"lf line 3", "AB\nCD\nEF", 2, 1, 7, u'F'},
        {"cr line 2", "AB\rCD\rEF", 1, 1, 4, u'D'},
        {"mixed after cr", "AB\rCD\nEF\r\nGH", 1, 0, 3, u'C'},
        {"mixed after lf", "AB\rCD\nEF\r\nGH", 2, 0, 6, u'E'},
        {"mixed after crlf", "AB\rCD\nEF\r\nGH", 3, 1, 10, u'H'},
        {"after final line end", "AB\r\n", 1, 0, 3, QChar()},
        {"empty lines", "\r\n\r\nX", 2, 0, 2, u'X'},
        {"letters beyond ascii", QString::fromUtf8("a\u00A0\u017E\xF0\x9F\x98\x80" "b\r\nc"), 0, 5, 5, u'b'},
        {"line after letters beyond ascii", QString::fromUtf8("a\u00A0\u017E\xF0\x9F\x98\x80" "b\r\nc"), 1, 0, 7, u'c'},
    };
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor.setText(c.text);
        editor.setCaret(c.line, c.column);
        EXPECT_EQ(editor.caretOffset(), c.offset);
        EXPECT_EQ(editor.characterAtCaret(), c.under);

        editor.setCaret(0, 0);
        editor.setCaretOffset(c.offset);
        EXPECT_EQ(editor.caretLine(), c.line);
        EXPECT_EQ(editor.caretColumn(), c.column);
        EXPECT_EQ(editor.offsetText().mid(c.offset, 1), c.under.isNull() ? QString() : QString(c.under));
    }
}

TEST_F(CodeEditorTest, EveryOffsetOfAMixedTextComesBackWithItsCharacter)
{
    editor.setText(QString::fromUtf8("select \u017Eaba\r\n  from dual\n\rwhere 1=1\r\n\r\n"));
    const QString flat = editor.offsetText();
    EXPECT_EQ(flat, QString::fromUtf8("select \u017Eaba\n  from dual\n\nwhere 1=1\n\n"));
    for (int offset = 0; offset <= flat.size(); ++offset) {
        editor.setCaretOffset(offset);
        ASSERT_EQ(editor.caretOffset(), offset);
        ASSERT_EQ(editor.characterAtCaret(), offset < flat.size() ? flat.at(offset) : QChar());
    }
}

TEST_F(CodeEditorTest, CaretPlacesOutsideTheTextAreClamped)
{
    editor.setText("AB\r\nCD");
    editor.setCaret(0, 10);
    EXPECT_EQ(editor.caretOffset(), 2);
    editor.setCaret(7, 0);
    EXPECT_EQ(editor.caretOffset(), 5);
    editor.setCaretOffset(100);
    EXPECT_EQ(editor.caretOffset(), 5);
    editor.setCaretOffset(-3);
    EXPECT_EQ(editor.caretOffset(), 0);
}

TEST_F(CodeEditorTest, SelectionCountsLineEndsAsOneCharacter)
{
    for (const QString& text : {QString("select *\r\nfrom dual\r\nwhere 1=1"),
                                QString("select *\nfrom dual\nwhere 1=1"),
                                QString("select *\rfrom dual\r\nwhere 1=1")}) {
        SCOPED_TRACE(text.toStdString());
        editor.setText(text);
        editor.setSelectionRange(7, 8);
        EXPECT_EQ(editor.selectionStart(), 7);
        EXPECT_EQ(editor.selectionLength(), 8);
        EXPECT_EQ(editor.selectionText(), "*\nfrom d");
        EXPECT_EQ(editor.caretOffset(), 7);

        // A selection made as the user makes it: line 1 column 5 to line 2 column 5.
        editor.setSelection(1, 5, 2, 5);
        EXPECT_EQ(editor.selectionStart(), 14);
        EXPECT_EQ(editor.selectionLength(), 10);
        EXPECT_EQ(editor.selectionText(), editor.offsetText().mid(14, 10));
    }
    editor.setCaretOffset(3);
    EXPECT_EQ(editor.selectionStart(), 3);
    EXPECT_EQ(editor.selectionLength(), 0);
    EXPECT_EQ(editor.selectionText(), QString());
}

TEST_F(CodeEditorTest, InsertionAtTheCaretTakesTheTextsLineEndAndMovesTheCaretPast)
{
    editor.setText("select  from dual\nwhere");
    editor.setCaretOffset(7);
    editor.insertAtCaret("a,\r\nb");
    EXPECT_EQ(editor.text(), "select a,\nb from dual\nwhere");
    EXPECT_EQ(editor.caretOffset(), 11);
    EXPECT_EQ(editor.characterAtCaret(), u' ');

    // A lone CR, as the templates end their lines, is a line end too.
    editor.setText("x\r\ny");
    editor.setCaretOffset(1);
    editor.insertAtCaret("\rz");
    EXPECT_EQ(editor.text(), "x\r\nz\r\ny");

    // A selection is replaced, as typing replaces it, and one undo takes the insertion back.
    editor.setText("select dummy from dual");
    editor.setSelectionRange(7, 5);
    editor.insertAtCaret("count(*)");
    EXPECT_EQ(editor.text(), "select count(*) from dual");
    EXPECT_EQ(editor.caretOffset(), 15);
    editor.undo();
    EXPECT_EQ(editor.text(), "select dummy from dual");
}

struct LinesCase {
    const char* name;
    QString text;
    QStringList lines;
};

TEST_F(CodeEditorTest, LinesAreTheLinesOfTheFile)
{
    const std::vector<LinesCase> cases = {
        {"empty", "", {}},
        {"one line without end", "A", {"A"}},
        {"final line end opens no line", "A\r\nB\r\n", {"A", "B"}},
        {"empty last line kept", "A\r\n\r\n", {"A", ""}},
        {"mixed ends", "A\rB\nC\r\nD", {"A", "B", "C", "D"}},
        {"only a line end", "\n", {""}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor.setText(c.text);
        EXPECT_EQ(editor.textLines(), c.lines);
        EXPECT_EQ(editor.textLines(), platform::TextFile::splitLines(c.text));
        ASSERT_EQ(editor.lineCount(), c.lines.size());
        for (int i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(editor.lineText(i), c.lines.at(i));
        EXPECT_EQ(editor.lineText(static_cast<int>(c.lines.size())), QString());

        editor.setTextLines(c.lines);
        EXPECT_EQ(editor.textLines(), c.lines);
    }
}

TEST_F(CodeEditorTest, LinesAreReplacedAndAppendedWithTheTextsOwnLineEnd)
{
    editor.setText("CREATE X\r\nIS\r\nEND;");
    EXPECT_TRUE(editor.replaceLine(0, "CREATE OR REPLACE  PROCEDURE PLOM.X"));
    EXPECT_EQ(editor.text(), "CREATE OR REPLACE  PROCEDURE PLOM.X\r\nIS\r\nEND;");
    EXPECT_FALSE(editor.replaceLine(3, "no such line"));
    EXPECT_FALSE(editor.replaceLine(-1, "no such line"));

    editor.appendLine("/");
    EXPECT_EQ(editor.text(), "CREATE OR REPLACE  PROCEDURE PLOM.X\r\nIS\r\nEND;\r\n/\r\n");
    editor.appendLine("");
    EXPECT_EQ(editor.textLines().size(), 5);

    editor.setText("a\nb\n");
    editor.appendLine("c");
    EXPECT_EQ(editor.text(), "a\nb\nc\n");

    editor.clear();
    editor.appendLine("first");
    EXPECT_EQ(editor.textLines(), QStringList{"first"});

    editor.setTextLines({"x", "y"});
    EXPECT_EQ(editor.text(), "x\r\ny\r\n");
}

TEST_F(CodeEditorTest, ReadOnlyStopsTheUserButNotTheWindow)
{
    editor.setText("AB");
    editor.setReadOnly(true);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&editor, &typed);
    EXPECT_EQ(editor.text(), "AB");

    editor.appendLine("CD");
    editor.replaceLine(0, "ab");
    editor.setCaretOffset(0);
    editor.insertAtCaret("-");
    EXPECT_EQ(editor.text(), "-ab\r\nCD\r\n");
    EXPECT_TRUE(editor.isReadOnly());
    editor.clear();
    EXPECT_EQ(editor.text(), QString());

    editor.setReadOnly(false);
    QApplication::sendEvent(&editor, &typed);
    EXPECT_EQ(editor.text(), "x");
}

// The worksheet clears the editor on Ctrl+D and rewrites it on Ctrl+T; Scintilla's own duplicate
// and transpose must not run first.
TEST_F(CodeEditorTest, CtrlDAndCtrlTAreLeftToTheWindow)
{
    editor.setText("first\r\nsecond");
    editor.setCaretOffset(8);
    for (const Qt::Key key : {Qt::Key_D, Qt::Key_T}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(&editor, &press);
        EXPECT_EQ(editor.text(), "first\r\nsecond");
    }
}

TEST_F(CodeEditorTest, MarkErrorMarksTheWordAtTheServersPlaceAndMovesTheCaretThere)
{
    editor.setText("begin\r\n  total := y +;\r\nend;\r\n");
    editor.markError(2, 3);
    EXPECT_EQ(editor.caretLine(), 1);
    EXPECT_EQ(editor.caretColumn(), 2);
    EXPECT_EQ(markedOffsets(editor), (QList<int>{8, 9, 10, 11, 12}));
    EXPECT_TRUE(lineMarked(editor, 1));
    EXPECT_FALSE(lineMarked(editor, 0));

    // Not in a word: the one character; earlier marks stay.
    editor.markError(2, 10);
    EXPECT_EQ(editor.caretOffset(), 15);
    EXPECT_EQ(markedOffsets(editor), (QList<int>{8, 9, 10, 11, 12, 15}));

    editor.clearErrors();
    EXPECT_TRUE(markedOffsets(editor).isEmpty());
    EXPECT_FALSE(lineMarked(editor, 1));
    EXPECT_EQ(editor.caretOffset(), 15); // clearing moves nothing
}

TEST_F(CodeEditorTest, MarkErrorBeyondItsLineOrTheTextMarksTheEnd)
{
    editor.setText("select\nfrom\n");
    editor.markError(1, 40);
    EXPECT_EQ(editor.caretOffset(), 6);
    EXPECT_EQ(markedOffsets(editor), (QList<int>{0, 1, 2, 3, 4, 5}));

    editor.clearErrors();
    editor.markError(9, 1);
    EXPECT_EQ(editor.caretLine(), 1);
    EXPECT_EQ(editor.caretColumn(), 4);
    EXPECT_TRUE(lineMarked(editor, 1));

    // No place named (0, 0): the start of the text.
    editor.clearErrors();
    editor.markError(0, 0);
    EXPECT_EQ(editor.caretOffset(), 0);
    EXPECT_TRUE(lineMarked(editor, 0));

    // A new text takes the marks away with the old one.
    editor.setText("other\n");
    EXPECT_FALSE(lineMarked(editor, 0));
    EXPECT_TRUE(markedOffsets(editor).isEmpty());
}

TEST_F(CodeEditorTest, AFileGoesBackByteForByteUnlessEdited)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        // No-break spaces, a Slovenian letter, a byte the code page leaves undefined, every line end.
        {"windows-1250", QByteArray("select\xA0" "1 \x9E\r\nfrom\x81 dual\n/\rbegin null; end;\r\n")},
        {"no final line end", QByteArray("select 1 from dual")},
        {"utf-8 with mark", QByteArray("\xEF\xBB\xBF" "select '\xC5\xBE\xC2\xA0' from dual\r\n")},
        {"utf-16 with mark", QByteArray("\xFF\xFE" "s\0e\0l\0\r\0\n\0", 12)},
        {"nul character", QByteArray("a\0b\r\n", 5)},
        {"empty", QByteArray()},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const QString original = dir.filePath("original.sql");
        const QString copy = dir.filePath("copy.sql");
        writeBytes(original, file.bytes);
        ASSERT_TRUE(editor.loadFromFile(original));
        EXPECT_FALSE(editor.isModified());
        ASSERT_TRUE(editor.saveToFile(copy));
        EXPECT_EQ(readBytes(copy), file.bytes);
    }

    writeBytes(dir.filePath("nbsp.sql"), "x\xA0y\r\n");
    ASSERT_TRUE(editor.loadFromFile(dir.filePath("nbsp.sql")));
    EXPECT_EQ(editor.lineText(0), QString::fromUtf8("x\u00A0y"));
    EXPECT_EQ(editor.fileEncoding(), platform::TextEncoding::Windows1250);
}

TEST_F(CodeEditorTest, AnEditedTextIsSavedWithNothingLost)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("script.sql");
    writeBytes(path, "select 1\r\nfrom dual\r\n");
    ASSERT_TRUE(editor.loadFromFile(path));
    editor.setCaret(1, 4);
    editor.insertAtCaret(QString::fromUtf8(" \u017E"));
    EXPECT_TRUE(editor.isModified());
    ASSERT_TRUE(editor.saveToFile(path));
    EXPECT_EQ(readBytes(path), QByteArray("select 1\r\nfrom \x9E dual\r\n"));
    EXPECT_FALSE(editor.isModified());

    // Windows-1250 has no Greek letters: the file becomes UTF-8 with a mark rather than lose them.
    editor.appendLine(QString::fromUtf8("-- \u03B1\u03B2"));
    ASSERT_TRUE(editor.saveToFile(path));
    EXPECT_EQ(editor.fileEncoding(), platform::TextEncoding::Utf8Bom);
    CodeEditor reread;
    ASSERT_TRUE(reread.loadFromFile(path));
    EXPECT_EQ(reread.text(), editor.text());
}

TEST_F(CodeEditorTest, AFileThatCannotBeReadOrWrittenLeavesTheTextAlone)
{
    QTemporaryDir dir;
    editor.setText("kept");
    EXPECT_FALSE(editor.loadFromFile(dir.filePath("missing.sql")));
    EXPECT_EQ(editor.text(), "kept");
    EXPECT_FALSE(editor.saveToFile(dir.filePath("no/such/folder/x.sql")));
    EXPECT_EQ(editor.text(), "kept");
}

TEST_F(CodeEditorTest, FindSelectsTheNextPlaceWithoutRegardToCaseAndWrapsAround)
{
    editor.setText("select a\r\nfrom b\r\nSELECT c");
    editor.setCaretOffset(1);
    ASSERT_TRUE(editor.findText("Select"));
    EXPECT_EQ(editor.selectionStart(), 16);
    EXPECT_EQ(editor.selectionLength(), 6);
    ASSERT_TRUE(editor.findText("select"));
    EXPECT_EQ(editor.selectionStart(), 0);
    EXPECT_FALSE(editor.findText("update"));
    EXPECT_EQ(editor.selectionStart(), 0); // the selection stays where it was
}

TEST_F(CodeEditorTest, ReplaceAllIsOneUndoStep)
{
    editor.setText("x := x + 1;\nX := 2;");
    EXPECT_EQ(editor.replaceAll("x", "v_count\r\n"), 3);
    EXPECT_EQ(editor.text(), "v_count\n := v_count\n + 1;\nv_count\n := 2;");
    editor.undo();
    EXPECT_EQ(editor.text(), "x := x + 1;\nX := 2;");
    EXPECT_EQ(editor.replaceAll("y", "z"), 0);
    // A replacement that holds what it replaces is not replaced again.
    EXPECT_EQ(editor.replaceAll("x", "xx"), 3);
    EXPECT_EQ(editor.text(), "xx := xx + 1;\nxx := 2;");
}

TEST_F(CodeEditorTest, FontSizeAndFamilyApplyToEveryStyle)
{
    editor.setFontSize(14);
    editor.setFontFamily("Courier New");
    EXPECT_EQ(editor.fontSize(), 14);
    for (int style = 0; style <= 7; ++style) {
        EXPECT_EQ(editor.lexer()->font(style).pointSize(), 14);
        EXPECT_EQ(editor.lexer()->font(style).family(), "Courier New");
    }
    editor.setFontSize(0);
    EXPECT_EQ(editor.fontSize(), 14);
}

} // namespace
