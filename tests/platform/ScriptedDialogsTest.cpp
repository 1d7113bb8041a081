// Tests of the scripted dialogs: answers in order, and failures for what a test did not expect.
#include "platform/ScriptedDialogs.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

MessageRequest question(const QString& text) {
    MessageRequest r;
    r.text = text;
    r.kind = MessageKind::Confirmation;
    r.buttons = DialogButton::Yes | DialogButton::No;
    return r;
}

// Collects reported failures instead of failing the test, so that they can be checked.
struct Collector {
    QStringList messages;
    ScriptedDialogs::FailureReporter reporter() {
        return [this](const QString& m) { messages.append(m); };
    }
};

} // namespace

TEST(ScriptedDialogs, AnswersCallsInOrderAndRecordsThem) {
    Collector failures;
    {
        ScriptedDialogs dialogs(failures.reporter());
        dialogs.answerMessage(DialogResult::Yes, "Sure")
            .answerOpenFile("/tmp/a.sql", "Open")
            .answerInput(QString("new"), "Name")
            .answerProgramMessage(DialogResult::No);

        Dialogs& seam = dialogs;
        EXPECT_EQ(seam.messageBox(question("Are you Sure?")), DialogResult::Yes);
        FileDialogRequest open;
        open.title = "Open script";
        EXPECT_EQ(seam.openFile(open), "/tmp/a.sql");
        EXPECT_EQ(seam.inputQuery("Caption", "Name:", "old"), QString("new"));
        EXPECT_EQ(seam.programMessage(question("Delete?"), "SLO"), DialogResult::No);
        seam.terminate(3);

        ASSERT_EQ(dialogs.calls().size(), 5u);
        EXPECT_EQ(dialogs.calls()[2].value, "old");
        EXPECT_EQ(dialogs.calls()[3].language, "SLO");
        EXPECT_EQ(dialogs.terminatedWith(), 3);
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
    }
    EXPECT_TRUE(failures.messages.isEmpty()) << failures.messages.join("\n").toStdString();
}

TEST(ScriptedDialogs, UnexpectedBoxFailsAndIsAnsweredAsClosed) {
    Collector failures;
    ScriptedDialogs dialogs(failures.reporter());
    EXPECT_EQ(dialogs.messageBox(question("Drop table?")), DialogResult::Cancel);
    EXPECT_EQ(dialogs.saveFile({}), QString());
    EXPECT_EQ(dialogs.inputQuery("c", "p", "v"), std::nullopt);
    ASSERT_EQ(failures.messages.size(), 3);
    EXPECT_TRUE(failures.messages[0].contains("Drop table?"));
}

TEST(ScriptedDialogs, WrongKindTextOrButtonIsReported) {
    struct Case {
        const char* name;
        std::function<void(ScriptedDialogs&)> script;
        std::function<void(Dialogs&)> act;
        int failures;
    };
    const Case cases[] = {
        {"kind", [](ScriptedDialogs& d) { d.answerOpenFile("/x"); },
         [](Dialogs& d) { d.messageBox(question("q")); }, 2}, // the box, then the unused answer
        {"text", [](ScriptedDialogs& d) { d.answerMessage(DialogResult::Yes, "Delete"); },
         [](Dialogs& d) { d.messageBox(question("Insert?")); }, 1},
        {"button", [](ScriptedDialogs& d) { d.answerMessage(DialogResult::Ok); },
         [](Dialogs& d) { d.messageBox(question("q")); }, 1},
        {"unused", [](ScriptedDialogs& d) { d.answerMessage(DialogResult::Yes); }, [](Dialogs&) {}, 1},
    };
    for (const Case& c : cases) {
        Collector failures;
        {
            ScriptedDialogs dialogs(failures.reporter());
            c.script(dialogs);
            c.act(dialogs);
        }
        EXPECT_EQ(failures.messages.size(), c.failures) << c.name;
    }
}

TEST(ScriptedDialogs, EditButtonAnswersAsRetry) {
    Collector failures;
    ScriptedDialogs dialogs(failures.reporter());
    dialogs.answerProgramMessage(DialogResult::Retry);
    MessageRequest r = question("Fix?");
    r.buttons = DialogButton::Edit | DialogButton::Cancel;
    EXPECT_EQ(dialogs.programMessage(r, "ANG"), DialogResult::Retry);
    EXPECT_TRUE(failures.messages.isEmpty());
}
