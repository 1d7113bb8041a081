// The dialogs of an unattended run: every box also goes to standard error, and without a display none waits.
#include "platform/ReportingDialogs.h"

#include <QTextStream>

namespace platform {

ReportingDialogs::ReportingDialogs(Dialogs& shown) : shown_(shown) {}

void ReportingDialogs::startReporting(bool answerAlone) {
    reporting_ = true;
    answerAlone_ = answerAlone;
}

// Clearing the command line here means lines reported after the run carry no prefix.
void ReportingDialogs::stopReporting() {
    reporting_ = false;
    answerAlone_ = false;
    commandLine_.clear();
}

// simplified joins the text into one line: "ORA-00942:\r\n  table" with command line "SCRIPT UPG"
// becomes "SCRIPT UPG: ORA-00942: table".
void ReportingDialogs::report(const QString& text) const {
    // One line per message, whatever line ends the box's text has.
    QString line = text.simplified();
    if (!commandLine_.isEmpty())
        line = commandLine_.simplified() + QStringLiteral(": ") + line;
    // A sink takes the place of standard error entirely.
    if (sink_) {
        sink_(line);
        return;
    }
    QTextStream(stderr) << line << '\n';
}

void ReportingDialogs::reportBox(const MessageRequest& request) const {
    if (reporting_)
        report(request.text);
}

// Order of choice: the default button if the box has it, then OK, Yes, Retry, then the button with
// the lowest flag value up to Close; a box with no buttons answers OK.
DialogResult ReportingDialogs::defaultAnswer(const MessageRequest& request) {
    if (request.defaultButton != DialogButton::None && request.buttons.testFlag(request.defaultButton))
        return resultOf(request.defaultButton);
    for (DialogButton button : {DialogButton::Ok, DialogButton::Yes, DialogButton::Retry}) {
        if (request.buttons.testFlag(button))
            return resultOf(button);
    }
    // The bit != 0 test stops the loop should the shift run past the top bit.
    for (unsigned bit = 1; bit != 0 && bit <= static_cast<unsigned>(DialogButton::Close); bit <<= 1) {
        if (request.buttons.testFlag(static_cast<DialogButton>(bit)))
            return resultOf(static_cast<DialogButton>(bit));
    }
    return DialogResult::Ok;
}

// The box is reported whether or not it is then shown and waits for the user.
DialogResult ReportingDialogs::messageBox(const MessageRequest& request) {
    reportBox(request);
    return answersAlone() ? defaultAnswer(request) : shown_.messageBox(request);
}

DialogResult ReportingDialogs::programMessage(const MessageRequest& request, const QString& language) {
    reportBox(request);
    return answersAlone() ? defaultAnswer(request) : shown_.programMessage(request, language);
}

// File dialogs report nothing; without a display they simply count as cancelled.
QString ReportingDialogs::openFile(const FileDialogRequest& request) {
    return answersAlone() ? QString() : shown_.openFile(request);
}

QStringList ReportingDialogs::openFiles(const FileDialogRequest& request) {
    return answersAlone() ? QStringList() : shown_.openFiles(request);
}

QString ReportingDialogs::saveFile(const FileDialogRequest& request) {
    return answersAlone() ? QString() : shown_.saveFile(request);
}

// The prompt goes to the report so the run's log shows which question went unanswered.
std::optional<QString> ReportingDialogs::inputQuery(const QString& caption, const QString& prompt, const QString& value) {
    if (answersAlone()) {
        report(prompt + QStringLiteral(" (no answer without a display)"));
        return std::nullopt;
    }
    return shown_.inputQuery(caption, prompt, value);
}

// Ending the program is passed on unchanged, reporting or not.
void ReportingDialogs::terminate(int exitCode) {
    shown_.terminate(exitCode);
}

QSize ReportingDialogs::screenSize() const {
    return shown_.screenSize();
}

} // namespace platform
