// The script window during a run: Esc, its close button and the main window's close are refused until the run ends, in every mode.
#include "DeploymentFixture.h"

#include "deployment/ScriptDriver.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

const QString kScript = QStringLiteral("SLOW");
// Each statement takes long enough for the window to be asked to close while it runs.
const QString kSlow = QStringLiteral("begin dbms_lock.sleep(0.2); end;");

enum class CloseBy { Escape, CloseButton, MainWindow };

struct CloseCase {
    CloseBy by;
    bool worker;
};

class TfmScriptCloseTest : public DeploymentFixture, public ::testing::WithParamInterface<CloseCase> {
protected:
    // Tries to close the window the way the case says; answers what the refusal shows.
    void tryToClose(deployment::TfmScript& w, CloseBy by) {
        switch (by) {
        case CloseBy::Escape: {
            dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("still running"));
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&w, &escape);
            break;
        }
        case CloseBy::CloseButton:
            dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("still running"));
            w.close();
            break;
        case CloseBy::MainWindow:
            dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("still running"));
            EXPECT_FALSE(main->close());
            break;
        }
    }

    static void serveEventsFor(int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

TEST_P(TfmScriptCloseTest, CloseDuringARunIsRefusedAndTheRunEnds) {
    storeRows(kScript, {kSlow, kSlow, kSlow});
    auto& w = windowOn(kScript);
    w.show();
    w.cbThread->setChecked(GetParam().worker);
    w.spExecAllScriptClick();
    serveEventsFor(100);
    ASSERT_TRUE(w.isRunning());
    tryToClose(w, GetParam().by);
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPTS EXECUTED OK"));
    ASSERT_FALSE(window.isNull()) << "the window must live until its run has ended";
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(waitForRun(w));
    EXPECT_EQ(statusesOf(kScript), (QStringList{QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("X")}));
    // Once the run is over the window closes as usual, and frees itself.
    if (GetParam().by == CloseBy::Escape) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &escape);
    } else {
        w.close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

INSTANTIATE_TEST_SUITE_P(Modes, TfmScriptCloseTest,
                         ::testing::Values(CloseCase{CloseBy::Escape, false}, CloseCase{CloseBy::Escape, true},
                                           CloseCase{CloseBy::CloseButton, false}, CloseCase{CloseBy::CloseButton, true},
                                           CloseCase{CloseBy::MainWindow, false}, CloseCase{CloseBy::MainWindow, true}));

class ModalRunCloseTest : public DeploymentFixture {};

// The unattended run's modal window: Esc in the middle of its run neither ends the run nor the window early.
TEST_F(ModalRunCloseTest, EscapeDuringTheAutomaticRunIsRefusedAndTheWindowClosesItselfAtTheEnd) {
    writeScriptFile(QStringLiteral("C:\\SQL\\SLOW.SQL"), (kSlow + QStringLiteral("\r\n/\r\n")).repeated(3).toUtf8());
    bool escaped = false;
    QTimer presser;
    presser.setInterval(150);
    QObject::connect(&presser, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* script = qobject_cast<deployment::TfmScript*>(w); script && script->isRunning() && !escaped) {
                escaped = true;
                dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("still running"));
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(script, &escape);
            }
    });
    presser.start();
    deployment::ScriptDriver driver;
    workspace::DrivenCommand command{QStringLiteral("SCRIPT"), kScript, QStringLiteral("C:\\SQL"), {}, false, {}};
    EXPECT_EQ(driver.run(*main, command), workspace::DrivenResult::Done);
    EXPECT_TRUE(escaped);
    EXPECT_EQ(statusesOf(kScript), (QStringList{QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("X")}));
}

} // namespace
