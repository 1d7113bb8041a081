// The dialogs of an unattended run: every box also goes to standard error, and without a display none waits.
#pragma once

#include "platform/Dialogs.h"

#include <functional>

namespace platform {

// Stands in front of the program's dialogs for its whole life and passes everything through,
// until the unattended run switches reporting on:
// - every message box is also written as one line to the report (standard error by default),
//   prefixed with the command line it belongs to: "SCRIPT UPG C:\SQL: ORA-00942: ...";
// - on a platform without a display (`answerAlone`), a box is not shown but answered with its
//   default button at once, and a file dialog counts as cancelled, since nobody could answer.
// With a display every box still waits for the user.
class ReportingDialogs : public Dialogs {
public:
    explicit ReportingDialogs(Dialogs& shown);

    // Reporting on for an unattended run; `answerAlone` where nobody can answer a box.
    void startReporting(bool answerAlone);
    void stopReporting();
    bool reporting() const { return reporting_; }
    bool answersAlone() const { return reporting_ && answerAlone_; }
    // The command line the next boxes belong to; empty: no prefix.
    void setCommandLine(const QString& line) { commandLine_ = line; }
    const QString& commandLine() const { return commandLine_; }
    // Writes one line to the report (the run's own lines, outside any box).
    void report(const QString& text) const;
    // Where the report goes (standard error unless a test captures it).
    void setReportSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }

    // The button a box answers with when nobody presses one: its default button, else OK, Yes
    // or Retry, as the program's own dialog chooses.
    static DialogResult defaultAnswer(const MessageRequest& request);

    DialogResult messageBox(const MessageRequest& request) override;
    DialogResult programMessage(const MessageRequest& request, const QString& language) override;
    QString openFile(const FileDialogRequest& request) override;
    QStringList openFiles(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
    std::optional<QString> inputQuery(const QString& caption, const QString& prompt, const QString& value) override;
    void terminate(int exitCode = 0) override;
    QSize screenSize() const override;

private:
    void reportBox(const MessageRequest& request) const;

    Dialogs& shown_;
    bool reporting_ = false;
    bool answerAlone_ = false;
    QString commandLine_;
    std::function<void(const QString&)> sink_;
};

} // namespace platform
