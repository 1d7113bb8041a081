// Tests of the program's own message dialog: captions per language, default and cancel buttons, results, layout.
#include "ui/LangMessageDlg.h"
#include "ui/ProgramDialogs.h"
#include "ui/TMessageForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>

using platform::DialogButton;
using platform::DialogButtons;
using platform::DialogResult;
using platform::MessageKind;
using namespace ui;

namespace {

class LangMessageDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance())
            app_ = new QApplication(argc_, argv_);
    }
    static void TearDownTestSuite()
    {
        delete app_;
        app_ = nullptr;
    }

    // Acts on the dialog once it is shown modally, as a user would.
    static void whenShown(std::function<void(TMessageForm*)> act)
    {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
    }

    static QStringList buttonNames(const TMessageForm& form)
    {
        QList<QPushButton*> buttons = form.findChildren<QPushButton*>();
        std::sort(buttons.begin(), buttons.end(),
                  [](const QPushButton* a, const QPushButton* b) { return a->x() < b->x(); });
        QStringList names;
        for (const QPushButton* b : buttons)
            names << b->objectName();
        return names;
    }

    static inline int argc_ = 1;
    static inline char arg0_[] = "ui_tests";
    static inline char* argv_[] = {arg0_, nullptr};
    static inline QApplication* app_ = nullptr;
};

const DialogButtons allKinds = DialogButton::Yes | DialogButton::No | DialogButton::Ok | DialogButton::Cancel |
                               DialogButton::Abort | DialogButton::Retry | DialogButton::Ignore |
                               DialogButton::All | DialogButton::Help | DialogButton::Edit;

struct KindCase {
    DialogButton kind;
    const char* name;
    const char* english;
    const char* slovenian;
    DialogResult result;
};

const KindCase kindCases[] = {
    {DialogButton::Yes, "Yes", "&Yes", "&Da", DialogResult::Yes},
    {DialogButton::No, "No", "&No", "&Ne", DialogResult::No},
    {DialogButton::Ok, "OK", "&OK", "&OK", DialogResult::Ok},
    {DialogButton::Cancel, "Cancel", "&Cancel", "&Prekliči", DialogResult::Cancel},
    {DialogButton::Abort, "Abort", "&Abort", "Pre&kini", DialogResult::Abort},
    {DialogButton::Retry, "Retry", "&Repeat", "Po&novi", DialogResult::Retry},
    {DialogButton::Ignore, "Ignore", "&Ignore", "Prez&ri", DialogResult::Ignore},
    {DialogButton::All, "All", "A&ll", "&Vse", DialogResult::All},
    {DialogButton::Edit, "Popravi", "&Edit", "&Popravi", DialogResult::Retry},
};

TEST_F(LangMessageDlgTest, EveryKindHasItsCaptionPerLanguageAndItsResultWhenClicked)
{
    for (const char* language : {"ANG", "SLO"}) {
        for (const KindCase& c : kindCases) {
            SCOPED_TRACE(std::string(language) + " " + c.name);
            auto form = LangCreateMessageDialog(QStringLiteral("Text"), MessageKind::Confirmation, c.kind,
                                                {QStringLiteral("KALVENDO"), QString::fromLatin1(language)});
            auto* button = form->findChild<QPushButton*>(QString::fromLatin1(c.name));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(),
                      QString::fromUtf8(QLatin1String(language) == QLatin1String("SLO") ? c.slovenian : c.english));
            applyMessageDialogStyle(*form);
            whenShown([](TMessageForm* dialog) { dialog->findChildren<QPushButton*>().first()->click(); });
            EXPECT_EQ(form->exec(), static_cast<int>(c.result));
        }
    }
}

TEST_F(LangMessageDlgTest, ButtonsStandInTheirFixedOrderWhateverTheSet)
{
    auto form = LangCreateMessageDialog(QStringLiteral("x"), MessageKind::Information, allKinds, {});
    EXPECT_EQ(buttonNames(*form), (QStringList{"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All",
                                               "Help", "Popravi"}));
    auto two = LangCreateMessageDialog(QStringLiteral("x"), MessageKind::Information,
                                       DialogButton::Cancel | DialogButton::Yes, {});
    EXPECT_EQ(buttonNames(*two), (QStringList{"Yes", "Cancel"}));
}

struct RoleCase {
    DialogButtons set;
    const char* defaultName; // empty: none
    const char* cancelName;  // empty: none
};

TEST_F(LangMessageDlgTest, DefaultAndCancelButtonsFollowThePriorityRules)
{
    const RoleCase cases[] = {
        {DialogButton::Yes | DialogButton::No, "Yes", "No"},
        {DialogButton::Yes | DialogButton::No | DialogButton::Cancel, "Yes", "Cancel"},
        {DialogButton::Yes, "Yes", ""},
        {DialogButton::Ok, "OK", "OK"},
        {DialogButton::Ok | DialogButton::Cancel, "OK", "Cancel"},
        {DialogButton::Yes | DialogButton::Ok, "OK", "OK"},
        {DialogButton::Abort | DialogButton::Retry | DialogButton::Ignore, "Retry", "Ignore"},
        {DialogButton::Abort, "", ""},
        {DialogButton::None, "", ""},
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.set.toInt());
        auto form = LangCreateMessageDialog(QStringLiteral("x"), MessageKind::Confirmation, c.set, {});
        EXPECT_EQ(form->defaultButton() ? form->defaultButton()->objectName() : QString(),
                  QString::fromLatin1(c.defaultName));
        EXPECT_EQ(form->cancelButton() ? form->cancelButton()->objectName() : QString(),
                  QString::fromLatin1(c.cancelName));
        if (form->defaultButton()) {
            EXPECT_TRUE(form->defaultButton()->isDefault());
        }
    }
}

TEST_F(LangMessageDlgTest, EscapeInSlovenianYesNoQuestionAnswersNo)
{
    auto form = LangCreateMessageDialog(QStringLiteral("Shranim?"), MessageKind::Confirmation,
                                        DialogButton::Yes | DialogButton::No, {QStringLiteral("T"), QStringLiteral("SLO")});
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("Yes"))->text(), QStringLiteral("&Da"));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("No"))->text(), QStringLiteral("&Ne"));
    whenShown([](TMessageForm* dialog) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &escape);
    });
    EXPECT_EQ(form->exec(), static_cast<int>(DialogResult::No));
}

TEST_F(LangMessageDlgTest, ClosingTheWindowAnswersCancelEvenWithoutCancelButton)
{
    auto form = LangCreateMessageDialog(QStringLiteral("x"), MessageKind::Information, DialogButton::Yes, {});
    whenShown([](TMessageForm* dialog) { dialog->close(); });
    EXPECT_EQ(form->exec(), static_cast<int>(DialogResult::Cancel));
}

TEST_F(LangMessageDlgTest, EscapeWithoutCancelButtonLeavesTheDialogOpen)
{
    auto form = LangCreateMessageDialog(QStringLiteral("x"), MessageKind::Information, DialogButton::Yes, {});
    whenShown([](TMessageForm* dialog) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &escape);
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QPushButton*>(QStringLiteral("Yes"))->click();
    });
    EXPECT_EQ(form->exec(), static_cast<int>(DialogResult::Yes));
}

TEST_F(LangMessageDlgTest, HelpButtonGivesNoResultAndKeepsTheDialogOpen)
{
    auto form = LangCreateMessageDialog(QStringLiteral("x"), MessageKind::Information,
                                        DialogButton::Help | DialogButton::Ok, {});
    whenShown([](TMessageForm* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("Help"))->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(form->exec(), static_cast<int>(DialogResult::Ok));
}

TEST_F(LangMessageDlgTest, TitleIsTheProgramTitleForEveryKind)
{
    for (MessageKind kind : {MessageKind::Warning, MessageKind::Error, MessageKind::Information,
                             MessageKind::Confirmation, MessageKind::Custom}) {
        auto form = LangCreateMessageDialog(QStringLiteral("x"), kind, DialogButton::Ok,
                                            {QStringLiteral("KALVENDO"), QString()});
        EXPECT_EQ(form->windowTitle(), QStringLiteral("KALVENDO"));
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Image")) != nullptr, kind != MessageKind::Custom);
    }
}

TEST_F(LangMessageDlgTest, EmptySetGivesNoButtonsAndTheTextBlockWidth)
{
    auto form = LangCreateMessageDialog(QStringLiteral("Some text"), MessageKind::Custom, DialogButton::None, {});
    EXPECT_TRUE(form->findChildren<QPushButton*>().isEmpty());
    const QLabel* message = form->findChild<QLabel*>(QStringLiteral("Message"));
    ASSERT_NE(message, nullptr);
    // Margins on both sides of the text and nothing more.
    EXPECT_EQ(form->width(), message->width() + 2 * message->x());
}

TEST_F(LangMessageDlgTest, LongMessageWrapsAtHalfTheScreenAndStaysCentred)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString text = QStringLiteral("word ").repeated(400);
    auto form = LangCreateMessageDialog(text, MessageKind::Warning, DialogButton::Ok, {});
    const QLabel* message = form->findChild<QLabel*>(QStringLiteral("Message"));
    ASSERT_NE(message, nullptr);
    EXPECT_LE(message->width(), screen.width() / 2 + 1);
    EXPECT_GT(message->height(), 3 * message->fontMetrics().height());
    EXPECT_EQ(form->x(), screen.width() / 2 - form->width() / 2);
    EXPECT_EQ(form->y(), screen.height() / 2 - form->height() / 2);
}

TEST_F(LangMessageDlgTest, ButtonsAreCentredBelowTheText)
{
    auto form = LangCreateMessageDialog(QStringLiteral("A question that is longer than the buttons are"),
                                        MessageKind::Confirmation, DialogButton::Yes | DialogButton::No, {});
    const QPushButton* yes = form->findChild<QPushButton*>(QStringLiteral("Yes"));
    const QPushButton* no = form->findChild<QPushButton*>(QStringLiteral("No"));
    const QLabel* message = form->findChild<QLabel*>(QStringLiteral("Message"));
    EXPECT_EQ(yes->y(), no->y());
    EXPECT_GT(yes->y(), message->y() + message->height());
    const int left = yes->x();
    const int right = form->width() - (no->x() + no->width());
    EXPECT_LE(std::abs(left - right), 1);
}

TEST_F(LangMessageDlgTest, ExplicitListPutsButtonsInListOrderWithTheFirstAsDefault)
{
    auto form = LangCreateMessageDialog(QStringLiteral("x"), MessageKind::Information,
                                        QList<DialogButton>{DialogButton::No, DialogButton::Yes}, {});
    EXPECT_EQ(buttonNames(*form), (QStringList{"No", "Yes"}));
    EXPECT_EQ(form->defaultButton()->objectName(), QStringLiteral("No"));
}

TEST_F(LangMessageDlgTest, ProgramDialogsShowsTheStayOnTopToolWindowWithItsTitle)
{
    ProgramDialogs dialogs(nullptr, QStringLiteral("KALVENDO"));
    whenShown([](TMessageForm* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("KALVENDO"));
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(dialog->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("Cancel"))->text(), QStringLiteral("&Prekliči"));
        dialog->findChild<QPushButton*>(QStringLiteral("No"))->click();
    });
    platform::MessageRequest request;
    request.text = QStringLiteral("Nadaljujem?");
    request.kind = MessageKind::Confirmation;
    request.buttons = DialogButton::Yes | DialogButton::No | DialogButton::Cancel;
    EXPECT_EQ(dialogs.programMessage(request, QStringLiteral("SLO")), DialogResult::No);
}

TEST_F(LangMessageDlgTest, GivenPositionReplacesTheCentredOne)
{
    ProgramDialogs dialogs(nullptr, QStringLiteral("T"));
    whenShown([](TMessageForm* dialog) {
        EXPECT_EQ(dialog->pos(), QPoint(40, 30));
        dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    platform::MessageRequest request;
    request.text = QStringLiteral("x");
    request.buttons = DialogButton::Ok;
    request.top = 30;
    request.left = 40;
    EXPECT_EQ(dialogs.programMessage(request, QStringLiteral("ANG")), DialogResult::Ok);
}

} // namespace
