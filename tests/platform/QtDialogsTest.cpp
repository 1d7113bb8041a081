// Tests of the Qt implementation of the dialogs seam, answering its boxes from a timer as a user would.
#include "platform/QtDialogs.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace platform;

namespace {

class QtDialogsTest : public ::testing::Test {
protected:
    // One application serves the whole suite, and it is created only if none exists yet.
    // TearDownTestSuite deletes only the one made here, since app_ stays null otherwise.
    static void SetUpTestSuite() {
        if (!QApplication::instance())
            app_ = new QApplication(argc_, argv_);
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }

    // Runs `act` on the dialog once it is shown.
    template <typename Dialog>
    static void whenShown(std::function<void(Dialog*)> act) {
        // The dialog call that follows blocks in its own event loop, so the action is queued
        // beforehand. The zero timer fires inside that loop, once the dialog is the active modal
        // widget.
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            // A failed ASSERT returns only from the lambda, so act is never called with null.
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
    }

    static QStringList buttonTexts(QMessageBox* box) {
        QStringList texts;
        for (QAbstractButton* b : box->buttons())
            texts.append(b->text());
        return texts;
    }

    static QAbstractButton* buttonWithText(QMessageBox* box, const QString& text) {
        for (QAbstractButton* b : box->buttons())
            if (b->text() == text)
                return b;
        return nullptr;
    }

    // These are static because QApplication keeps referring to argc and argv for as long as it
    // exists.
    static inline int argc_ = 1;
    static inline char arg0_[] = "platform_tests";
    static inline char* argv_[] = {arg0_, nullptr};
    static inline QApplication* app_ = nullptr;
};

// A confirmation with Yes, No and Cancel, where No is the default, so the test can tell the
// default from the first button.
MessageRequest question() {
    MessageRequest r;
    r.text = "Continue?";
    r.kind = MessageKind::Confirmation;
    r.buttons = DialogButton::Yes | DialogButton::No | DialogButton::Cancel;
    r.defaultButton = DialogButton::No;
    return r;
}

} // namespace

TEST_F(QtDialogsTest, MessageBoxAnswersWithPressedButton) {
    QtDialogs dialogs;
    whenShown<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(buttonTexts(box), (QStringList{"&Yes", "&No", "Cancel"}));
        EXPECT_EQ(box->defaultButton()->text(), "&No");
        EXPECT_EQ(box->windowTitle(), "Confirm");
        buttonWithText(box, "&No")->click();
    });
    EXPECT_EQ(dialogs.messageBox(question()), DialogResult::No);
}

TEST_F(QtDialogsTest, ClosedBoxAnswersCancel) {
    QtDialogs dialogs;
    // Closing the box without pressing a button must give Cancel.
    whenShown<QMessageBox>([](QMessageBox* box) { box->reject(); });
    EXPECT_EQ(dialogs.messageBox(question()), DialogResult::Cancel);
}

TEST_F(QtDialogsTest, ProgramMessageCaptionsFollowLanguage) {
    QtDialogs dialogs;
    MessageRequest r = question();
    // With language "SLO", captions come from the program's own texts, and the Edit button answers
    // DialogResult::Retry. With "ANG", the Retry button is captioned "&Repeat".
    r.buttons = DialogButton::Yes | DialogButton::No | DialogButton::Edit;
    whenShown<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(buttonTexts(box), (QStringList{"&Da", "&Ne", "&Popravi"}));
        buttonWithText(box, "&Popravi")->click();
    });
    EXPECT_EQ(dialogs.programMessage(r, "SLO"), DialogResult::Retry);

    r.buttons = DialogButton::Retry;
    whenShown<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(buttonTexts(box), QStringList{"&Repeat"});
        box->buttons().first()->click();
    });
    EXPECT_EQ(dialogs.programMessage(r, "ANG"), DialogResult::Retry);
}

TEST_F(QtDialogsTest, InputQueryGivesEditedValueOrNothing) {
    QtDialogs dialogs;
    // The field starts with the given value. Accepting returns the edited text, and rejecting
    // returns nullopt.
    whenShown<QInputDialog>([](QInputDialog* d) {
        EXPECT_EQ(d->textValue(), "old");
        d->setTextValue("new");
        d->accept();
    });
    EXPECT_EQ(dialogs.inputQuery("Caption", "Name:", "old"), QString("new"));
    whenShown<QInputDialog>([](QInputDialog* d) { d->reject(); });
    EXPECT_EQ(dialogs.inputQuery("Caption", "Name:", "old"), std::nullopt);
}

TEST_F(QtDialogsTest, OpenDialogStartsInFolderWithConvertedFilters) {
    QTemporaryDir dir;
    QFile(dir.filePath("a.sql")).open(QIODevice::WriteOnly);
    QtDialogs dialogs;
    FileDialogRequest request;
    request.title = "Open script";
    request.filter = "Scripts|*.sql|All|*.*";
    request.initialFolder = dir.path();
    whenShown<QFileDialog>([&dir](QFileDialog* d) {
        // The filter string is converted the same way FileFilter::toQt converts it, and the dialog
        // opens in initialFolder.
        EXPECT_EQ(d->nameFilters(), (QStringList{"Scripts (*.sql)", "All (*.*)"}));
        EXPECT_EQ(d->directory().absolutePath(), dir.path());
        d->selectFile(dir.filePath("a.sql"));
        static_cast<QDialog*>(d)->accept(); // as the Open button does
    });
    EXPECT_EQ(dialogs.openFile(request), dir.filePath("a.sql"));
}

TEST_F(QtDialogsTest, ScreenHasSize) {
    EXPECT_FALSE(QtDialogs().screenSize().isEmpty());
}
