// The unattended run: the server list, the installations and each command line's dispatch.
#include "shell/UnattendedRun.h"

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "shell/ConnectValues.h"
#include "shell/MainPasswordSources.h"
#include "shell/ShellQueries.h"
#include "shell/RunStop.h"
#include "shell/RunWindow.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTimer>

namespace shell {

namespace {

// Only the text and the Error kind are set; every other field keeps its default value.
platform::MessageRequest errorBox(const QString& text) {
    platform::MessageRequest request;
    request.text = text;
    request.kind = platform::MessageKind::Error;
    return request;
}

} // namespace

UnattendedRun::UnattendedRun(workspace::Workspace& main, RunWindow& window, ProgramArguments arguments)
    : main_(main), window_(window), arguments_(std::move(arguments)) {}

// Reporting starts before any line runs, so messages from the first logon are recorded. The
// whole-script path resets currUserIndex to -1 before it begins.
void UnattendedRun::run() {
    main_.runReport().startReporting(main_.answerBoxesAlone);
    runPart([this] {
        if (main_.currMoreInstall) {
            runInstallations();
        } else {
            main_.currUserIndex = -1;
            IzvediCeloSkripto();
        }
    });
}

// Every stretch of the run goes through here, including the stretches resumed after a wait. A
// RunStop or an Oracle error marks the run failed and abandons the open list, and a RunStop shows
// its message only when it has one. The run ends after the part unless the part returned while
// waiting for driven windows to end or for a loader to finish. In that case windowEnded or
// importEnded resumes it later.
void UnattendedRun::runPart(const std::function<void()>& part) {
    try {
        part();
    } catch (const RunStop& stop) {
        waiting_ = Waiting::Nothing;
        listOpen_ = false;
        main_.markRunFailed();
        if (!stop.message.isEmpty())
            main_.dialogs().messageBox(errorBox(stop.message));
    } catch (const dbaccess::OracleError& error) {
        waiting_ = Waiting::Nothing;
        listOpen_ = false;
        main_.markRunFailed();
        main_.dialogs().messageBox(errorBox(error.message()));
    }
    if (waiting_ != Waiting::NextServer && waiting_ != Waiting::Program)
        endRun();
}

void UnattendedRun::endRun() {
    platform::ReportingDialogs& report = main_.runReport();
    report.setCommandLine(QString());
    // A validation still under way holds the close; it may yet keep the program open.
    if (windowsRunningOn_ > 0) {
        waiting_ = Waiting::End;
        return;
    }
    waiting_ = Waiting::Nothing;
    // Where nobody can answer, nobody can close the program either: it ends after the run, and
    // its exit status tells how the run went.
    if ((closeAtEnd_ && !windowKeptOpen_) || report.answersAlone())
        window_.startCloseTimer();
    report.stopReporting();
    // Reached only once the run has ended: no validation window is still running and no wait is
    // left.
    finished_ = true;
}

// Called as each driven window ends. KeepOpen and Failed mark the run failed, while KeepOpen and
// LeftOpen stop the program from closing by itself. Nothing resumes until the last running window
// has ended. Then a pending NextServer goes on with the server or installation loop, and a pending
// End finishes the run.
void UnattendedRun::windowEnded(workspace::DrivenResult result) {
    --windowsRunningOn_;
    if (result == workspace::DrivenResult::KeepOpen || result == workspace::DrivenResult::Failed)
        main_.markRunFailed();
    if (result == workspace::DrivenResult::KeepOpen || result == workspace::DrivenResult::LeftOpen)
        windowKeptOpen_ = true;
    if (windowsRunningOn_ > 0)
        return;
    if (waiting_ == Waiting::NextServer) {
        waiting_ = Waiting::Nothing;
        runPart([this] {
            if (main_.currMoreInstall)
                continueInstallations();
            else
                continueServers();
        });
    } else if (waiting_ == Waiting::End) {
        endRun();
    }
}

// The command line is shown in the report only while its own line runs, so any message raised
// meanwhile is tied to that line.
UnattendedRun::ListEnd UnattendedRun::runReportedLine(int k, const QString& line, ListState& state,
                                                      bool multiInstallation) {
    reportedLine_ = reportedLine(line);
    main_.runReport().setCommandLine(reportedLine_);
    const ListEnd end = runLine(k, parseCommand(line), state, multiInstallation);
    main_.runReport().setCommandLine(QString());
    return end;
}

// With no readable instance.txt the list is empty, and IzvediCeloSkripto then runs a single round
// on the current connection. meVhod receives every listed name, including names past kMaxServers,
// before the list is cut down.
QStringList UnattendedRun::serverList() {
    main_.meVhod.clear();
    const QString path = platform::ProgramFolder::filePath(QStringLiteral("instance.txt"));
    if (!QFileInfo(path).isFile())
        return {};
    const auto content = platform::TextFile::read(path);
    if (!content)
        return {};
    QStringList servers;
    for (const QString& line : content->lines) {
        // A blank line names no server; it would only open an empty connect dialog.
        if (!line.trimmed().isEmpty())
            servers << line.trimmed();
    }
    main_.meVhod = servers;
    if (servers.size() > kMaxServers) {
        platform::MessageRequest warning;
        warning.kind = platform::MessageKind::Warning;
        warning.text = QStringLiteral("instance.txt lists %1 servers; only the first %2 are used.")
                           .arg(servers.size())
                           .arg(kMaxServers);
        main_.dialogs().messageBox(warning);
        servers = servers.mid(0, kMaxServers);
    }
    return servers;
}

QStringList UnattendedRun::currentCommandLines() {
    main_.meVhodParam.clear();
    // The arguments as the first activation found them: a later server's list may follow after
    // that activation has ended.
    if (!main_.osOracle.isConnected() || !arguments_.declRunParam)
        return {};
    // A command file that cannot drive a run ended the program at its first activation; one
    // gone since then gives an empty list.
    const QStringList lines = commandLines(arguments_).value_or(QStringList());
    main_.meVhodParam = lines;
    return lines;
}

// With no run parameter type no server list is read, so the only round uses the current
// connection.
void UnattendedRun::IzvediCeloSkripto() {
    servers_ = arguments_.runParamType.isEmpty() ? QStringList() : serverList();
    server_ = 0;
    keepOpen_ = false;
    continueServers();
}

// There is always at least one round. The loop can be left and re-entered: server_, listOpen_ and
// line_ persist, so a later call resumes the same server at the same line. With two servers, for
// example, server 1 waits while windows opened for server 0 are still running, and windowEnded
// calls back here once they have all ended.
void UnattendedRun::continueServers() {
    const qsizetype rounds = servers_.isEmpty() ? 1 : servers_.size();
    for (; server_ < rounds; ++server_) {
        if (!listOpen_) {
            // The next server's logoff waits for the validations of this one.
            if (server_ > 0 && windowsRunningOn_ > 0) {
                waiting_ = Waiting::NextServer;
                return;
            }
            if (!runServer())
                return;
        }
        if (!continueList())
            return;
        finishServer();
    }
    // A server whose check failed keeps the program open, wherever it stands in the list.
    closeAtEnd_ = !keepOpen_;
}

// With a server list, the next name becomes connServer and the session is logged off, so the
// connect below logs on to that server. It returns false, ending the loop, when there is no run
// parameter type, after the logon has already happened.
bool UnattendedRun::runServer() {
    if (!servers_.isEmpty()) {
        main_.connServer = servers_[server_];
        main_.osOracle.logoff();
    }
    ListState state;
    if (main_.currMinimizedMain == QStringLiteral("D"))
        window_.minimize();
    if (!main_.osOracle.isConnected()) {
        window_.connectMainSession();
        // An abandoned logon ends the program; nothing of the run is left to do.
        if (!main_.osOracle.isConnected())
            throw RunStop{};
    }

    lines_ = currentCommandLines();
    // Closing is allowed only when the server gave lines to run; a later failed window or load can
    // still withdraw the permission.
    state.closePermission = !lines_.isEmpty();
    if (arguments_.runParamType.isEmpty())
        return false;
    state_ = state;
    line_ = 0;
    multiInstallation_ = false;
    listRuns_ = true;
    listOpen_ = true;
    return true;
}

// Any server left without close permission, or with a failed load, keeps the program open at the
// end through keepOpen_.
void UnattendedRun::finishServer() {
    listOpen_ = false;
    largeRollbackSegmentOffAtEnd();
    if (!state_.closePermission || state_.loadFailure)
        keepOpen_ = true;
}

// The loop resumes at line_. On Waiting, line_ still points at the waiting line, and importEnded
// steps past it. On Stopped, line_ is moved to the end so a later call never reruns the remaining
// lines. k is one-based, so the third line has k = 3.
bool UnattendedRun::continueList() {
    if (!listRuns_)
        return true;
    for (; line_ < lines_.size(); ++line_) {
        const QString line =
            multiInstallation_ ? main_.zamenjave(lines_[line_], QStringLiteral("UKAZ")) : lines_[line_];
        const ListEnd end = runReportedLine(static_cast<int>(line_ + 1), line, state_, multiInstallation_);
        if (end == ListEnd::Waiting) {
            waiting_ = Waiting::Program;
            return false;
        }
        if (end == ListEnd::Stopped)
            break;
    }
    line_ = lines_.size();
    return true;
}

// Resumes the run inside runPart once the loader has ended. A loader that failed to start, or that
// reported error text, stops the run with that text. A nonzero exit code fails the line; only
// outside installations does it also mark the server as failed to load, which keeps the program
// open. After the IMPORT line the list goes on, then the next installation or the next server.
void UnattendedRun::importEnded(const platform::ProcessRunner::Result& result) {
    waiting_ = Waiting::Nothing;
    runPart([this, result] {
        main_.runReport().setCommandLine(reportedLine_);
        if (!result.started || !result.errorText.isEmpty())
            throw RunStop{result.errorText};
        if (!multiInstallation_)
            state_.loadFailure = result.exitCode != 0;
        if (result.exitCode != 0) {
            main_.markRunFailed();
            loadFailed(programLine_);
        }
        main_.runReport().setCommandLine(QString());
        ++line_;
        if (!continueList())
            return;
        if (multiInstallation_) {
            finishInstallation();
            ++installation_;
            continueInstallations();
        } else {
            finishServer();
            ++server_;
            continueServers();
        }
    });
    // The lines are carried out (the first activation cleared the flag while it waited).
    if (waiting_ != Waiting::Program)
        main_.declRunParam = false;
}

UnattendedRun::ListEnd UnattendedRun::runLine(int k, const ParsedCommand& command, ListState& state,
                                              bool multiInstallation) {
    const QString& word = command.word;
    if (word == QStringLiteral("LARGERB")) {
        largeRollbackSegment(command);
    } else if (word == QStringLiteral("RESTRICTEDLOGIN")) {
        return restrictedLogin(command);
    } else if (word == QStringLiteral("CONNECT")) {
        // The first CONNECT was applied while the main window was created.
        if (k > 2) {
            if (multiInstallation)
                connectInstallationOwner(command);
            else
                connectDuringRun(command);
        }
    } else if (word == QStringLiteral("OWNER")) {
        main_.currOwner = command.value1;
    } else if (word == QStringLiteral("LASTVERSIONCHECK")) {
        // The version is passed with a comma appended.
        if (!lastVersionExecuted(command.value1 + u',')) {
            main_.markRunFailed();
            main_.runReport().report(QStringLiteral("No script of %1 has an executed statement; the run stops here.")
                                         .arg(command.value1));
            if (!multiInstallation) {
                // The failure is already recorded and reported, so it is not also counted as a
                // load failure or a refused close for this server.
                state.loadFailure = false;
                state.closePermission = true;
            }
            writeLastVersionErrorFile(command.value1);
            return ListEnd::Stopped;
        }
    } else if (word == QStringLiteral("IMPORT")) {
        // The loader's exit code decides the line once it has ended (importEnded).
        zazeniInCakaj(main_.currLoader + u' ' + command.value1);
        return ListEnd::Waiting;
    } else if (workspace::DrivenWindows::isWindowCommand(word)) {
        // During installations these three windows are skipped, and so is a SCRIPT when
        // scriptHasRowsForOwner is true for it; both count as completed lines.
        if (multiInstallation
            && (word == QStringLiteral("COMPARE") || word == QStringLiteral("CHECK_TABLES")
                || word == QStringLiteral("SHOWLOG")))
            return ListEnd::Completed;
        if (multiInstallation && word == QStringLiteral("SCRIPT") && scriptHasRowsForOwner(command.value1))
            return ListEnd::Completed;
        workspace::DrivenCommand driven{word, command.value1, command.value2, command.value3, multiInstallation, {}};
        // Outside installations, a window that did not succeed withdraws this server's close
        // permission.
        if (!driveWindow(driven) && !multiInstallation)
            state.closePermission = false;
    } else if (!word.isEmpty() && !isCommandWord(word)) {
        // A mistyped word (SCRIPTS for SCRIPT) must not pass for a command that ran.
        main_.markRunFailed();
        main_.dialogs().messageBox(errorBox(QStringLiteral("Unknown command %1.").arg(word)));
    }
    return ListEnd::Completed;
}

// Any first value other than OFF turns the segment on, and a second value, when given, replaces
// the segment name. Before the click handler runs, the menu check is set to the opposite of the
// wanted state. largeRollbackSegmentOffAtEnd uses the same order when it turns the segment off.
void UnattendedRun::largeRollbackSegment(const ParsedCommand& command) {
    if (!command.value2.isEmpty())
        main_.currLargeRBName = command.value2;
    const bool on = command.value1 != QStringLiteral("OFF");
    main_.mmActivateLargeRB.setChecked(!on);
    main_.currLargeRB = on ? QStringLiteral("D") : QStringLiteral("N");
    if (!main_.mmActivateLargeRBClick())
        main_.markRunFailed();
}

// Acts only when the segment is on ("D"), so a server that never used it does nothing here.
void UnattendedRun::largeRollbackSegmentOffAtEnd() {
    if (main_.currLargeRB != QStringLiteral("D"))
        return;
    main_.currLargeRB = QStringLiteral("N");
    main_.mmActivateLargeRB.setChecked(true);
    if (!main_.mmActivateLargeRBClick())
        main_.markRunFailed();
}

// The restricted mode is always set from the first value. Only ENABLE with STOP waits. Each pass
// lists the sessions still logged on: an empty list ends the wait, Yes gives up and disables the
// restriction, and No checks again.
UnattendedRun::ListEnd UnattendedRun::restrictedLogin(const ParsedCommand& command) {
    main_.setRestrictedSession(command.value1);
    if (command.value1 != QStringLiteral("ENABLE") || command.value2 != QStringLiteral("STOP"))
        return ListEnd::Completed;
    // Waits until only privileged users are logged on, or the user gives up.
    for (;;) {
        QString sessions;
        main_.listUnrestrictedSessions(QStringLiteral("K"), sessions);
        if (sessions.isEmpty())
            return ListEnd::Completed;
        platform::MessageRequest question;
        question.kind = platform::MessageKind::Warning;
        question.buttons = platform::DialogButton::Yes | platform::DialogButton::No;
        question.text = main_.nizRestricted + QStringLiteral("\r\n\r\n") + sessions;
        if (main_.dialogs().messageBox(question) == platform::DialogResult::Yes) {
            main_.setRestrictedSession(QStringLiteral("DISABLE"));
            // The lines after it never ran: the run did not do what it was given.
            main_.markRunFailed();
            main_.runReport().report(QStringLiteral("Stopped while users were still logged on; the remaining lines did not run."));
            return ListEnd::Stopped;
        }
    }
}

// The audit link is checked with the session that is still open, before the connect fields change.
// The fields are copied, changed by the command and written back, then the main session
// reconnects. A failed logon stops the run without a message.
void UnattendedRun::connectDuringRun(const ParsedCommand& command) {
    if (command.value3 == QStringLiteral("ORVIAUDT") && main_.osOracle.isConnected())
        checkAuditLink();

    ConnectFields fields = connectFields(main_);
    applyRunConnect(fields, command, mainPasswordSources(main_.dialogs()));
    takeConnectFields(main_, fields);

    window_.connectMainSession();
    if (!main_.osOracle.isConnected())
        throw RunStop{};
}

// The link counts as present only when the query returns a row whose NUM is 2. An Oracle error
// counts as a missing link.
void UnattendedRun::checkAuditLink() {
    bool linked = false;
    try {
        dbaccess::DataSet check(main_.osOracle);
        check.setSqlText(queries::auditLinkCheck());
        check.open();
        linked = !check.isEmpty() && check.field(QStringLiteral("NUM")).asInteger() == 2;
        check.close();
    } catch (const dbaccess::OracleError&) {
        linked = false;
    }
    if (!linked) {
        // Without the audit link the audit run must not go on; the program ends without a word.
        main_.dialogs().terminate(0);
        throw RunStop{};
    }
}

// The message quotes the whole command line that was given to the loader.
void UnattendedRun::loadFailed(const QString& commandLine) {
    main_.dialogs().messageBox(errorBox(QStringLiteral("NAPAČEN LOAD UKAZ: ") + commandLine));
}

} // namespace shell
