// The run's own part of the window commands, the version-check and loader commands, and the output file names.
#include "shell/UnattendedRun.h"

#include "access/DataSet.h"
#include "platform/ProcessRunner.h"
#include "platform/TextFile.h"
#include "platform/WindowsPath.h"
#include "shell/ShellQueries.h"
#include "shell/RunStop.h"
#include "shell/RunWindow.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace shell {

namespace {

QString localPath(const QString& windowsPath) {
    return platform::WindowsPath::fromEnvironment().toLocal(windowsPath, QDir::currentPath());
}

} // namespace

bool UnattendedRun::driveWindow(workspace::DrivenCommand command) {
    const QString& word = command.word;
    if (word == QStringLiteral("SCRIPT")) {
        main_.currentScript = command.value1;
    } else if (word == QStringLiteral("VERSION")) {
        main_.VersionOK = false;
        command.value1 += QStringLiteral(".VER");
        if (command.value3.isEmpty())
            command.value3 = QStringLiteral("ALL");
    } else if (word == QStringLiteral("ERRORS")) {
        if (command.value1.isEmpty() || command.value1 == QStringLiteral("AUDIT"))
            command.value1 = main_.connUser;
        if (command.multiInstallation && command.value1 == QStringLiteral("PLOM"))
            command.value1 = main_.currUserAsPlom;
        else if (command.multiInstallation && command.value1 == QStringLiteral("DIRERU"))
            command.value1 = main_.currUserAsFaktur;
    } else if (word == QStringLiteral("GRANT")) {
        // An installation's group role is "G" and its owner's name from the second character.
        if (command.multiInstallation && command.value2 == QStringLiteral("ZDR"))
            command.value2 = u'G' + command.value1.mid(1, 10);
    } else if (word == QStringLiteral("COMPARE")) {
        main_.userVhodniParametri();
        if (command.value3.isEmpty())
            command.value3 = QStringLiteral("a:\\razlike.txt");
        buildOutputFileName(command.value3, QStringLiteral("DF"));
    } else if (word == QStringLiteral("SISTEM")) {
        if (command.value1.isEmpty())
            command.value1 = QStringLiteral("a:\\sistem.txt");
        const QString folder = buildOutputFileName(command.value1, QStringLiteral("SI"));
        command.value2 = folder + QStringLiteral("SH") + main_.GetParam107(QStringLiteral("aiOrganizationBPI")).left(20);
    } else if (word == QStringLiteral("IZVEDISQL")) {
        QString results = command.value1;
        buildOutputFileName(results, QStringLiteral("QU"));
        command.value2 = results + QStringLiteral(".txt");
    }

    workspace::DrivenWindow* window = main_.drivenWindows.find(word);
    if (!window) {
        throw RunStop{QStringLiteral("The command %1 cannot be carried out: its window is not part of this program.")
                          .arg(word)};
    }

    // The script executor reports a stop on error through the shared flag; the flag keeps any
    // earlier failure of the list, which the multi-installation run stores as the status.
    const bool earlierScriptFailure = main_.pExecuteScriptNapaka;
    if (word == QStringLiteral("SCRIPT"))
        main_.pExecuteScriptNapaka = false;
    // A window that runs on reports its end later, when this call and perhaps the list are over.
    command.ended = [run = weak_from_this()](workspace::DrivenResult end) {
        const auto alive = run.lock();
        if (!alive)
            return;
        QTimer::singleShot(0, &alive->events_, [run, end] {
            if (const auto still = run.lock())
                still->windowEnded(end);
        });
    };
    const workspace::DrivenResult result = window->run(main_, command);
    if (result == workspace::DrivenResult::RunsOn) {
        ++windowsRunningOn_;
        return true;
    }
    // A window left open for the user to read is a success that keeps the program open; a
    // failure the window has reported and closed on lets the program close.
    bool succeeded = result == workspace::DrivenResult::Done || result == workspace::DrivenResult::Failed;
    if (result == workspace::DrivenResult::KeepOpen || result == workspace::DrivenResult::Failed)
        main_.markRunFailed();
    if (word == QStringLiteral("SCRIPT")) {
        succeeded = succeeded && !main_.pExecuteScriptNapaka;
        if (main_.pExecuteScriptNapaka)
            main_.markRunFailed();
        main_.pExecuteScriptNapaka = main_.pExecuteScriptNapaka || earlierScriptFailure;
    } else if (word == QStringLiteral("VERSION")) {
        succeeded = main_.VersionOK;
        if (main_.VersionOK)
            renameCheckedVersionFile(command.value1);
        else
            main_.markRunFailed();
    }
    return succeeded;
}

void UnattendedRun::renameCheckedVersionFile(const QString& versionFile) {
    // A checked version file is kept as ".COP", so that the next run does not check it again.
    const QString from = localPath(versionFile);
    const QString to = localPath(versionFile.left(versionFile.size() - 3) + QStringLiteral("COP"));
    if (QFile::exists(to))
        QFile::remove(to);
    QFile::rename(from, to);
}

bool UnattendedRun::lastVersionExecuted(const QString& list) {
    dbaccess::DataSet& check = main_.quLastVersionCheckDatabase;
    check.close();
    check.setSql(queries::lastVersionCheck());
    check.deleteVariables();
    check.declareVariable(QStringLiteral("dovoljeno"), dbaccess::VariableType::String);
    // Each name between commas, without the blanks a quoted value may hold around it.
    QStringList names;
    for (const QString& name : list.split(u','))
        names << name.trimmed();
    check.setVariable(QStringLiteral("dovoljeno"), u',' + names.join(u',') + u',');
    check.open();
    const bool found = check.field(QStringLiteral("NASEL")).asInteger() > 0;
    check.close();
    return found;
}

void UnattendedRun::writeLastVersionErrorFile(const QString& list) {
    if (!platform::TextFile::write(localPath(lastVersionErrorFile()), {list}))
        throw RunStop{QStringLiteral("Cannot create file \"%1\". The system cannot find the path specified.")
                          .arg(lastVersionErrorFile())};
}

void UnattendedRun::zazeniInCakaj(const QString& commandLine) {
    programLine_ = commandLine;
    // The last program's runner may still be reporting its end, which started this line.
    if (program_)
        program_.release()->deleteLater();
    program_ = std::make_unique<platform::ProcessRunner>();
    // The program's end comes back only while the run exists.
    QObject::connect(program_.get(), &platform::ProcessRunner::finished, &events_,
                     [this](const platform::ProcessRunner::Result& result) { importEnded(result); });
    program_->start(commandLine);
}

QString UnattendedRun::buildOutputFileName(QString& name, const QString& prefix) {
    const qsizetype slash = name.lastIndexOf(u'\\');
    const QString folder = slash < 0 ? QStringLiteral("a:\\") : name.left(slash + 1);
    name = folder + prefix + main_.GetParam107(QStringLiteral("aiOrganizationBPI"));
    if (prefix == QStringLiteral("DF"))
        name += QStringLiteral("!.txt");
    return folder;
}

} // namespace shell
