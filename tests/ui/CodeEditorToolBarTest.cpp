// Tests of the editor's tool bar: find and replace through the dialogs seam, the editing commands, the commands a bar offers.
#include "ui/CodeEditorToolBar.h"

#include "../platform/QtPrinters.h"
#include "UiTestApplication.h"
#include "platform/ScriptedDialogs.h"
#include "ui/CodeEditor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>

using platform::DialogResult;
using ui::CodeEditor;
using ui::CodeEditorToolBar;
using Command = ui::CodeEditorToolBar::Command;

namespace {

class CodeEditorToolBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::ensureApplication(); }

    platform::ScriptedDialogs dialogs{[](const QString& m) { ADD_FAILURE() << m.toStdString(); }};
    CodeEditor editor;
    CodeEditorToolBar bar{editor, dialogs};
};

TEST_F(CodeEditorToolBarTest, FindAsksOnceAndF3FindsTheNextPlace)
{
    editor.setText("select a\r\nfrom b\r\nwhere a in (select 1 from dual)");
    editor.setCaretOffset(2);
    dialogs.answerInput(QStringLiteral("SELECT"), QStringLiteral("Text to find"));
    bar.findClick();
    EXPECT_EQ(editor.selectionStart(), 28);
    EXPECT_EQ(editor.selectionText(), "select");

    bar.findNextClick();
    EXPECT_EQ(editor.selectionStart(), 0);

    // The last text is offered again; a text that is nowhere leaves the selection and says so.
    dialogs.answerInput(QStringLiteral("update"), QStringLiteral("Text to find"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Text \"update\" not found."));
    bar.findClick();
    EXPECT_EQ(dialogs.calls().at(1).value, "SELECT");
    EXPECT_EQ(editor.selectionStart(), 0);
    EXPECT_EQ(editor.selectionLength(), 6);

    dialogs.answerInput(std::nullopt);
    bar.findClick();
    EXPECT_EQ(editor.selectionStart(), 0);
}

TEST_F(CodeEditorToolBarTest, ReplaceReplacesEveryPlaceAndTellsHowMany)
{
    editor.setText("x := x + 1;\r\ny := X;");
    dialogs.answerInput(QStringLiteral("x"), QStringLiteral("Text to find"))
        .answerInput(QStringLiteral("v_x"), QStringLiteral("Replace with"))
        .answerMessage(DialogResult::Ok, QStringLiteral("3 occurrence(s) of \"x\" replaced."));
    bar.replaceClick();
    EXPECT_EQ(editor.text(), "v_x := v_x + 1;\r\ny := v_x;");

    // Cancelling the second question changes nothing.
    dialogs.answerInput(QStringLiteral("y"), QStringLiteral("Text to find"))
        .answerInput(std::nullopt, QStringLiteral("Replace with"));
    bar.replaceClick();
    EXPECT_EQ(editor.text(), "v_x := v_x + 1;\r\ny := v_x;");

    dialogs.answerInput(QStringLiteral("zz"), QStringLiteral("Text to find"))
        .answerInput(QStringLiteral("q"), QStringLiteral("Replace with"))
        .answerMessage(DialogResult::Ok, QStringLiteral("Text \"zz\" not found."));
    bar.replaceClick();
    EXPECT_EQ(editor.text(), "v_x := v_x + 1;\r\ny := v_x;");
}

TEST_F(CodeEditorToolBarTest, EditingCommandsFollowTheEditorsState)
{
    editor.setText("select 1 from dual");
    EXPECT_FALSE(bar.action(Command::Undo)->isEnabled());
    EXPECT_FALSE(bar.action(Command::Copy)->isEnabled());
    EXPECT_FALSE(bar.action(Command::Cut)->isEnabled());
    EXPECT_TRUE(bar.action(Command::Paste)->isEnabled());

    editor.setSelectionRange(7, 2);
    EXPECT_TRUE(bar.action(Command::Copy)->isEnabled());
    EXPECT_TRUE(bar.action(Command::Cut)->isEnabled());
    bar.action(Command::Cut)->trigger();
    EXPECT_EQ(editor.text(), "select from dual");
    EXPECT_TRUE(bar.action(Command::Undo)->isEnabled());
    editor.setCaretOffset(editor.offsetText().size());
    bar.action(Command::Paste)->trigger();
    EXPECT_EQ(editor.text(), "select from dual1 ");
    bar.action(Command::Undo)->trigger();
    EXPECT_EQ(editor.text(), "select from dual");
    bar.action(Command::SelectAll)->trigger();
    EXPECT_EQ(editor.selectionLength(), 16);

    // A viewer: nothing that changes the text, but copy, select all and find stay.
    editor.setReadOnly(true);
    EXPECT_FALSE(bar.action(Command::Undo)->isEnabled());
    EXPECT_FALSE(bar.action(Command::Cut)->isEnabled());
    EXPECT_FALSE(bar.action(Command::Paste)->isEnabled());
    EXPECT_FALSE(bar.action(Command::Replace)->isEnabled());
    EXPECT_TRUE(bar.action(Command::Copy)->isEnabled());
    EXPECT_TRUE(bar.action(Command::Find)->isEnabled());
    bar.replaceClick(); // asks nothing
    editor.setReadOnly(false);
    EXPECT_TRUE(bar.action(Command::Replace)->isEnabled());
}

TEST_F(CodeEditorToolBarTest, FontSizeBoxSetsTheEditorsSize)
{
    ASSERT_NE(bar.fontSizeBox(), nullptr);
    EXPECT_EQ(bar.fontSizeBox()->currentText(), QString::number(editor.fontSize()));
    bar.fontSizeBox()->setCurrentText(QStringLiteral("16"));
    EXPECT_EQ(editor.fontSize(), 16);
    bar.fontSizeBox()->setCurrentText(QStringLiteral("x"));
    EXPECT_EQ(editor.fontSize(), 16);
}

TEST_F(CodeEditorToolBarTest, ABarOffersOnlyTheCommandsItIsGiven)
{
    CodeEditor viewer;
    CodeEditorToolBar viewerBar(viewer, dialogs,
                                {Command::FontSize, Command::Copy, Command::SelectAll, Command::Find});
    EXPECT_NE(viewerBar.fontSizeBox(), nullptr);
    EXPECT_NE(viewerBar.action(Command::Copy), nullptr);
    EXPECT_NE(viewerBar.action(Command::Find), nullptr);
    EXPECT_EQ(viewerBar.action(Command::Undo), nullptr);
    EXPECT_EQ(viewerBar.action(Command::Cut), nullptr);
    EXPECT_EQ(viewerBar.action(Command::Paste), nullptr);
    EXPECT_EQ(viewerBar.action(Command::Replace), nullptr);
    EXPECT_EQ(viewerBar.actions().size(), 4); // the box and three buttons

    CodeEditorToolBar noSize(viewer, dialogs, {Command::Copy});
    EXPECT_EQ(noSize.fontSizeBox(), nullptr);
}

} // namespace
