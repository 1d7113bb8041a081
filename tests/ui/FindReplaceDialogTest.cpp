// Find and replace from the keyboard in any code editor, also one without a tool bar.
#include "ui/CodeEditor.h"
#include "ui/FindReplaceDialog.h"

#include "UiTestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class FindReplaceDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::ensureApplication(); }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&editor, &down);
    }
    ui::FindReplaceDialog* dialog() { return editor.findChild<ui::FindReplaceDialog*>(); }

    ui::CodeEditor editor;
};

TEST_F(FindReplaceDialogTest, CtrlFStartsWithTheSelectionAndF3FindsTheNextPlace) {
    editor.setText(QStringLiteral("select naziv from artikli\r\nwhere naziv like 'A%'\r\norder by NAZIV"));
    editor.setSelectionRange(7, 5);
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialog()->edFind->text(), QStringLiteral("naziv"));

    press(Qt::Key_F3);
    EXPECT_EQ(editor.selectionStart(), 32) << "the second naziv, on line 2";
    press(Qt::Key_F3);
    EXPECT_EQ(editor.selectionStart(), 57) << "found without regard to case";
    press(Qt::Key_F3);
    EXPECT_EQ(editor.selectionStart(), 7) << "from the start again";
    EXPECT_EQ(editor.text().size(), 64) << "finding changes nothing";
}

TEST_F(FindReplaceDialogTest, ReplacesOneOrEveryPlaceAndSaysWhatIsMissing) {
    editor.setText(QStringLiteral("a.x + a.y + a.z"));
    ui::FindReplaceDialog* find = editor.showFindDialog();
    find->edFind->setText(QStringLiteral("a."));
    find->edReplace->setText(QStringLiteral("t."));
    ASSERT_TRUE(find->findNext());
    find->replaceOne();
    EXPECT_EQ(editor.text(), QStringLiteral("t.x + a.y + a.z"));
    EXPECT_EQ(find->replaceEverywhere(), 2);
    EXPECT_EQ(editor.text(), QStringLiteral("t.x + t.y + t.z"));

    find->edFind->setText(QStringLiteral("nowhere"));
    EXPECT_FALSE(find->findNext());
    EXPECT_TRUE(find->laResult->text().contains(QStringLiteral("was not found")));
}

TEST_F(FindReplaceDialogTest, AReadOnlyViewerIsSearchedButNotChanged) {
    editor.setText(QStringLiteral("abc abc"));
    editor.setReadOnly(true);
    ui::FindReplaceDialog* find = editor.showFindDialog();
    find->edFind->setText(QStringLiteral("abc"));
    find->edReplace->setText(QStringLiteral("x"));
    EXPECT_FALSE(find->btReplaceAll->isEnabled());
    EXPECT_EQ(find->replaceEverywhere(), 0);
    EXPECT_EQ(editor.text(), QStringLiteral("abc abc"));
}

} // namespace
