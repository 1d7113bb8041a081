// The script window's file page: opening and saving the script file and loading it into ORVI_UTIL.ORVI_EXS.
#include "deployment/TfmScript.h"

#include "access/OracleError.h"
#include "deployment/ScriptQueries.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "platform/WindowsPath.h"
#include "ui/CodeEditor.h"
#include "ui/SessionQueue.h"
#include "workspace/TextRules.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace deployment {

namespace {

QString localPath(const QString& path) {
    return platform::WindowsPath::fromEnvironment().toLocal(path);
}

qsizetype lastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

} // namespace

QString TfmScript::scriptFilePath() const {
    return localPath(currFileChosen_ ? currFile : currFile + QStringLiteral(".sql"));
}

bool TfmScript::openScriptFile() {
    btScriptPut->setEnabled(false);
    currFile = edDir->text() + u'\\' + edSkripta->text();
    currFileChosen_ = false;
    if (!edDir->text().isEmpty() && !edSkripta->text().isEmpty() && meVse->loadFromFile(scriptFilePath())) {
        btScriptPut->setEnabled(true);
        return true;
    }

    // The dialog opens in the folder the edit names, mapped to this system.
    platform::FileDialogRequest request = odOpenScript;
    request.initialFolder = localPath(edDir->text());
    const QString chosenLocal = main_.dialogs().openFile(request);
    if (chosenLocal.isEmpty())
        return false;
    // The edits take the path as the program writes it, so that it maps back to the same file.
    QString chosen = platform::WindowsPath::fromEnvironment().toWindows(chosenLocal);
    if (chosen.size() > 1 && chosen.at(1) == u':')
        chosen = chosen.toUpper();   // a drive path, looked up without regard to case
    if (!meVse->loadFromFile(chosenLocal)) {
        showError(chosen + nizDoesntExist);
        return false;
    }
    currFile = chosen;
    currFileChosen_ = true;
    workspace::Workspace::FileDirName(chosen, main_.currentScript, main_.currentScriptDir);
    const qsizetype separator = lastSeparator(chosen);
    if (separator < 0) {
        edSkripta->setText(chosen);
    } else {
        edDir->setText(chosen.left(separator));
        const QString name = chosen.mid(separator + 1, 100);
        edSkripta->setText(name.left(name.size() - 4));
    }
    main_.currentScript = edSkripta->text();
    btScriptPut->setEnabled(true);
    return true;
}

void TfmScript::btOpenFileClick() {
    openScriptFile();
    btSaveScript->setEnabled(false);
}

void TfmScript::btSaveScriptClick() {
    if (currFile.isEmpty()) {
        showMessagePoSQL(nizNoFile);
        return;
    }
    // The current script's own file, made when it is not there yet.
    const QString path = scriptFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!meVse->saveToFile(path)) {
        showError(QStringLiteral("Cannot create file \"") + (currFileChosen_ ? currFile : currFile + QStringLiteral(".sql"))
                  + QStringLiteral("\"."));
        return;
    }
    // The shared completion text is Slovenian only; an English box must not come up blank.
    showMessagePoSQL(main_.nizDone.isEmpty() ? QStringLiteral("Done") : main_.nizDone);
    btSaveScript->setEnabled(false);
}

void TfmScript::meVseChange() {
    btSaveScript->setEnabled(true);
    if (meVse->lineCount() >= 1)
        btScriptPut->setEnabled(true);
}

void TfmScript::edSkriptaExit() {
    main_.currentScript = edSkripta->text();
}

void TfmScript::edDirChange() {
    main_.currentScriptDir = edDir->text();
}

void TfmScript::tbOpenFClick() {
    paGlava->show();
    pcExec->setCurrentWidget(tabOpenFile);
}

void TfmScript::showScriptNames(const QStringList& names) {
    // What the user typed meanwhile stays in the edit.
    const QString typed = cbAllScripts->currentText();
    cbAllScripts->clear();
    cbAllScripts->addItems(names);
    cbAllScripts->setEditText(typed);
}

void TfmScript::fillScriptList(std::function<void()> then) {
    currFile.clear();
    auto names = std::make_shared<QStringList>();
    queue_->post(
        main_.osOracle,
        [names, &session = main_.osOracle, owner = ownerFilter()] { *names = ScriptWindowReads::scriptNames(session, owner); },
        [this, names, then] {
            showScriptNames(*names);
            if (then)
                then();
        },
        [this, then](const dbaccess::OracleError& error) {
            showError(error.message());
            if (then)
                then();
        });
}

void TfmScript::btScriptPutClick(std::function<void(bool)> then) {
    const auto ended = [then](bool stored) {
        if (then)
            then(stored);
    };
    // The rows are counted under the name they are stored under: the script the editor holds.
    QString name = edSkripta->text();
    if (name.isEmpty())
        name = main_.currentScript;
    if (name.isEmpty()) {
        showMessagePoSQL(nizActScript);
        ended(false);
        return;
    }
    edSkripta->setText(name);
    main_.currentScript = name;
    // The count and the load run together on the worker: nothing is stored beside rows already there.
    auto put = std::make_shared<ScriptLoader::PutResult>();
    queue_->post(
        main_.osOracle,
        [this, put, name, owner = main_.currMoreInstall ? main_.connUser : QString(), lines = meVse->textLines(),
         options = loadOptions()] { *put = loader.put(name, owner, lines, options); },
        [this, put, ended] { ended(scriptPut(put->alreadyStored, put->load)); },
        [this, ended](const dbaccess::OracleError& error) {
            showError(error.message());
            ended(false);
        });
}

bool TfmScript::scriptPut(qint64 stored, const LoadResult& result) {
    if (stored > 0) {
        if (!p_auto)
            showMessagePoSQL(nizSkrPrazna + QString::number(stored) + u' ' + nizRec);
        return false;
    }
    // A load that failed stored nothing, so it is no last version either.
    if (result.unterminatedFrom) {
        // The user adds the "/" in the text and loads again.
        showError(nizNoEndLine.arg(*result.unterminatedFrom));
        return false;
    }
    if (result.failure) {
        showError(nizErrorAdd + QString::number(result.failure->counter) + u'\n'
                  + result.failure->sourceLines.join(u'\n') + u'\n' + result.failure->error);
        return false;
    }
    fillScriptList();
    cbAllScripts->setEditText(edSkripta->text());
    forgetShownRow();
    tbRunClick();
    platform::IniFile ini(platform::ProgramFolder::filePath(QStringLiteral("MONITOR.INI")));
    if (main_.ShraniLastVer(main_.connServer, main_.connUser, edSkripta->text(), ini)
        == workspace::MainSettings::LastVersionSave::Failed)
        showError(nizLastVerNotSaved + ini.path());
    laVerzija->setText(main_.GetLastVer(main_.connServer, main_.connUser));
    return true;
}

LoadOptions TfmScript::loadOptions() const {
    LoadOptions options;
    options.scriptName = edSkripta->text();
    options.owner = main_.connUser;
    options.scriptDateOwner = p_scriptDateOwner;
    if (main_.currMoreInstall) {
        // The names as they stand now: the worker reads nothing of the window's.
        options.installationNames = [plom = main_.currUserAsPlom, faktur = main_.currUserAsFaktur](const QString& text) {
            return workspace::zamenjave(text, QStringLiteral("SKRIPTA"), plom, faktur);
        };
    }
    options.rewritePlSqlFiles = main_.p_hostAudit != QStringLiteral("N");
    options.localPath = localPath;
    return options;
}

} // namespace deployment
