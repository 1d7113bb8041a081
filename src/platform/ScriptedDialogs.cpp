// The dialogs seam for tests: records every call and answers from a queue of expected answers.
#include "platform/ScriptedDialogs.h"

namespace platform {

namespace {

// Every button a box can carry, listed so canAnswer can test each flag of a DialogButtons set in
// turn.
constexpr DialogButton kAllButtons[] = {
    DialogButton::Yes,   DialogButton::No,   DialogButton::Ok,      DialogButton::Cancel,   DialogButton::Abort,
    DialogButton::Retry, DialogButton::Ignore, DialogButton::All,   DialogButton::Help,     DialogButton::Edit,
    DialogButton::NoToAll, DialogButton::YesToAll, DialogButton::Close,
};

// Whether a real box could give `result`: by one of its buttons, or Cancel by being closed.
bool canAnswer(DialogButtons buttons, DialogResult result) {
    // So a box of Yes and No still takes a scripted Cancel, while a scripted Ok for it is refused
    // and answerBox falls back to Cancel.
    if (result == DialogResult::Cancel)
        return true;
    for (DialogButton b : kAllButtons)
        if (buttons.testFlag(b) && resultOf(b) == result)
            return true;
    return false;
}

} // namespace

ScriptedDialogs::ScriptedDialogs(FailureReporter report) : report_(std::move(report)) {}

// One failure per leftover answer, in queue order, naming its kind and the text it looked for.
ScriptedDialogs::~ScriptedDialogs() {
    for (const Answer& a : answers_)
        fail(QStringLiteral("expected a %1%2 that never came")
                 .arg(nameOf(a.kind), a.contains.isEmpty() ? QString() : QStringLiteral(" with \"%1\"").arg(a.contains)));
}

void ScriptedDialogs::fail(const QString& message) {
    // Kept before the reporter runs, so failures() holds every message even when no reporter was
    // given.
    failures_.append(message);
    if (report_)
        report_(message);
}

ScriptedDialogs& ScriptedDialogs::answerMessage(DialogResult result, const QString& textContains) {
    answers_.push_back({DialogCallKind::MessageBox, textContains, result, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerProgramMessage(DialogResult result, const QString& textContains) {
    answers_.push_back({DialogCallKind::ProgramMessage, textContains, result, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerOpenFile(const QString& path, const QString& titleContains) {
    answers_.push_back({DialogCallKind::OpenFile, titleContains, DialogResult::Ok, {path}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerOpenFiles(const QStringList& paths, const QString& titleContains) {
    answers_.push_back({DialogCallKind::OpenFiles, titleContains, DialogResult::Ok, paths, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerSaveFile(const QString& path, const QString& titleContains) {
    answers_.push_back({DialogCallKind::SaveFile, titleContains, DialogResult::Ok, {path}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerInput(const std::optional<QString>& value, const QString& promptContains) {
    // A queued std::nullopt is stored as is and comes back from inputQuery as a cancelled query.
    answers_.push_back({DialogCallKind::InputQuery, promptContains, DialogResult::Ok, {}, value});
    return *this;
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(const QString& searchedText) {
    // Precondition: the caller has recorded the call, since take reads the newest entry of calls_.
    const DialogCall& call = calls_.back();
    // A queued answer of another kind is not consumed: it stays first for a later call, and this
    // call gets none.
    if (answers_.empty() || answers_.front().kind != call.kind) {
        const QString next = answers_.empty() ? QStringLiteral("nothing") : QStringLiteral("a ") + nameOf(answers_.front().kind);
        fail(QStringLiteral("unexpected %1 (expected %2)").arg(call.describe(), next));
        return std::nullopt;
    }
    Answer answer = answers_.front();
    answers_.pop_front();
    // A text mismatch is reported, yet the answer is already consumed and is still returned, so
    // the code under test gets the scripted result anyway.
    if (!answer.contains.isEmpty() && !searchedText.contains(answer.contains))
        fail(QStringLiteral("%1 does not contain \"%2\"").arg(call.describe(), answer.contains));
    return answer;
}

DialogResult ScriptedDialogs::answerBox(const MessageRequest& request) {
    const auto answer = take(request.text);
    if (!answer)
        return DialogResult::Cancel;
    // This check comes after the answer was taken, so an impossible result still uses up its queue
    // entry.
    if (!canAnswer(request.buttons, answer->result)) {
        fail(QStringLiteral("%1 has no button answering %2")
                 .arg(calls_.back().describe())
                 .arg(static_cast<int>(answer->result)));
        return DialogResult::Cancel;
    }
    return answer->result;
}

DialogCall& ScriptedDialogs::record(DialogCallKind kind) {
    // The reference points into the vector and may be invalidated by the next record, so each
    // caller fills it in at once.
    DialogCall& call = calls_.emplace_back();
    call.kind = kind;
    return call;
}

DialogResult ScriptedDialogs::messageBox(const MessageRequest& request) {
    // Recorded before answerBox, because take describes the call through calls_.back().
    record(DialogCallKind::MessageBox).message = request;
    return answerBox(request);
}

DialogResult ScriptedDialogs::programMessage(const MessageRequest& request, const QString& language) {
    DialogCall& call = record(DialogCallKind::ProgramMessage);
    call.message = request;
    call.language = language;
    return answerBox(request);
}

QString ScriptedDialogs::openFile(const FileDialogRequest& request) {
    record(DialogCallKind::OpenFile).file = request;
    const auto answer = take(request.title);
    // An unexpected call gives an empty path, as a dialog closed without a choice does.
    return answer && !answer->paths.isEmpty() ? answer->paths.first() : QString();
}

QStringList ScriptedDialogs::openFiles(const FileDialogRequest& request) {
    record(DialogCallKind::OpenFiles).file = request;
    const auto answer = take(request.title);
    return answer ? answer->paths : QStringList();
}

QString ScriptedDialogs::saveFile(const FileDialogRequest& request) {
    record(DialogCallKind::SaveFile).file = request;
    const auto answer = take(request.title);
    return answer && !answer->paths.isEmpty() ? answer->paths.first() : QString();
}

std::optional<QString> ScriptedDialogs::inputQuery(const QString& caption, const QString& prompt, const QString& value) {
    DialogCall& call = record(DialogCallKind::InputQuery);
    call.caption = caption;
    call.prompt = prompt;
    call.value = value;
    // Only the prompt is searched for the expected text, not the caption or the starting value.
    const auto answer = take(prompt);
    return answer ? answer->input : std::nullopt;
}

void ScriptedDialogs::terminate(int exitCode) {
    // Takes no queued answer and reports nothing; it only records, and each later call replaces
    // the kept code.
    record(DialogCallKind::Terminate).exitCode = exitCode;
    terminatedWith_ = exitCode;
}

} // namespace platform
