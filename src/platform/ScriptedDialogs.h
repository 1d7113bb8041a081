// The dialogs seam for tests: records every call and answers from a queue of expected answers.
#pragma once

#include "platform/DialogCall.h"
#include "platform/Dialogs.h"

#include <deque>
#include <functional>
#include <vector>

namespace platform {

// A call that does not match the next queued answer (or finds none) is reported at once and
// answered as if it had been closed (Cancel, no file, no input), so the code under test runs on
// instead of waiting for a click. Answers left unused are reported when the object goes out of
// scope, so a test needs no check of its own:
//
//     ScriptedDialogs dialogs([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
//     dialogs.answerMessage(DialogResult::Yes, "Are You Sure");
//     window.btDeleteClick(); // receives `dialogs` as its Dialogs&
class ScriptedDialogs : public Dialogs {
public:
    using FailureReporter = std::function<void(const QString&)>;

    explicit ScriptedDialogs(FailureReporter report);
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The answers, in the order the calls must come. A non-empty `textContains` must occur in
    // the box's text (or the dialog's title, or the query's prompt).
    ScriptedDialogs& answerMessage(DialogResult result, const QString& textContains = {});
    ScriptedDialogs& answerProgramMessage(DialogResult result, const QString& textContains = {});
    ScriptedDialogs& answerOpenFile(const QString& path, const QString& titleContains = {});
    ScriptedDialogs& answerOpenFiles(const QStringList& paths, const QString& titleContains = {});
    ScriptedDialogs& answerSaveFile(const QString& path, const QString& titleContains = {});
    // std::nullopt cancels the query.
    ScriptedDialogs& answerInput(const std::optional<QString>& value, const QString& promptContains = {});

    void setScreenSize(QSize size) { screenSize_ = size; }

    const std::vector<DialogCall>& calls() const { return calls_; }
    const QStringList& failures() const { return failures_; }
    qsizetype pendingAnswers() const { return static_cast<qsizetype>(answers_.size()); }
    // The exit code of the last termination asked for, if any.
    std::optional<int> terminatedWith() const { return terminatedWith_; }

    DialogResult messageBox(const MessageRequest& request) override;
    DialogResult programMessage(const MessageRequest& request, const QString& language) override;
    QString openFile(const FileDialogRequest& request) override;
    QStringList openFiles(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
    std::optional<QString> inputQuery(const QString& caption, const QString& prompt,
                                      const QString& value) override;
    void terminate(int exitCode = 0) override;
    QSize screenSize() const override { return screenSize_; }

private:
    struct Answer {
        DialogCallKind kind;
        QString contains;
        DialogResult result = DialogResult::Cancel;
        QStringList paths;
        std::optional<QString> input;
    };

    // Adds a call of `kind` to the record; the caller fills in what the call was asked.
    DialogCall& record(DialogCallKind kind);
    // The answer for the call just recorded, or none when it was not expected.
    std::optional<Answer> take(const QString& searchedText);
    DialogResult answerBox(const MessageRequest& request);
    void fail(const QString& message);

    FailureReporter report_;
    std::deque<Answer> answers_;
    std::vector<DialogCall> calls_;
    QStringList failures_;
    std::optional<int> terminatedWith_;
    QSize screenSize_{1920, 1080};
};

} // namespace platform
