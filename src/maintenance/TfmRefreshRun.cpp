// The refresh window's run: the block written and run on the second session, the pipe read on the
// main session meanwhile, one readPipe call after another; and the refresh files.
#include "maintenance/TfmRefresh.h"

#include "maintenance/RefreshBlockGenerator.h"
#include "maintenance/RefreshFileReader.h"
#include "maintenance/RefreshMessageParser.h"
#include "maintenance/TExecSqlThread.h"
#include "platform/DialogTypes.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/WindowsPath.h"
#include "ui/StatementRunner.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

namespace maintenance {

void TfmRefresh::createRefreshBlock(bool buildOnly, bool usePipe) {
    if (running()) return;
    pcRefresh->setCurrentWidget(tsRefresh);
    setTransactionButtons();
    const RefreshInputs in = inputs();
    const RefreshBlockGenerator generator(in);
    const QStringList problems = generator.problems();
    if (!problems.isEmpty()) {
        for (const QString& text : problems) main_.dialogs().messageBox(platform::message(text));
        return;
    }
    quDyn.setSql(generator.block(usePipe));
    if (buildOnly) return;

    // 1.-2. The block on SQLBlock, RUNNING, no error yet.
    meBlock->setPlainText(quDyn.sql().join(QLatin1Char('\n')));
    laStatus->setText(QStringLiteral("RUNNING"));
    SQLNapaka = false;
    SQLErr.clear();
    if (!runScript) meErr->clear();
    // 3.-4. The worker runs the block; the main session reads the pipe until the end message, the
    // worker's failure, or an empty answer after the worker has finished.
    workerDone_ = false;
    endSeen_ = false;
    emptyAfterWorker_ = 0;
    setRunning(true);
    worker_->start(new TExecSqlThread(*this, main_.osOracle), osOracleThread);
    pollPipe();
}

void TfmRefresh::setRunning(bool on) {
    runActive_ = on;
    // The main window's close waits for a window whose worker still runs, as for the script window.
    setProperty("threadNadaljuj", !on);
    for (QWidget* w : std::initializer_list<QWidget*>{cbUserSource, cbTableSource, cbDBLDest, cbUserDest, cbTableDest, lbUnique, sgSelCol, cbUpdate,
                                                      cbDelete, tsOptions, btRefresh, btSkript, btRunSkript, Button1})
        w->setEnabled(!on);
    if (on) {
        btCommit->setEnabled(false);
        btRollback->setEnabled(false);
    }
}

void TfmRefresh::pollPipe() {
    pollAfterWorker_ = workerDone_;
    poll_->run(main_.osOracle, [this] { spReadPipe.execute(); });
}

void TfmRefresh::pollAnswered() {
    QString text;
    try {
        text = spReadPipe.getVariable(QStringLiteral("outniz")).toString();
    } catch (const dbaccess::OracleError&) {
        text.clear();
    }
    if (!text.isEmpty()) {
        const RefreshMessage message = RefreshMessageParser::parse(text);
        if (message.counter) laCounter->setText(*message.counter);
        if (message.updated) laUpdated->setText(*message.updated);
        if (message.inserted) laInserted->setText(*message.inserted);
        if (message.deleted) laDeleted->setText(*message.deleted);
        for (const QString& line : message.errors) meErr->appendPlainText(line);
        if (message.end) endSeen_ = true;
    }
    // Without the end message (the procedure option sends none, another reader of the pipe may
    // take it) the poll ends once the worker has ended and the pipe is empty. An empty answer may
    // still be the block's empty opening message, read only now: two in a row are needed, from
    // calls begun after the worker ended, so that an end message behind it is not left unread.
    emptyAfterWorker_ = pollAfterWorker_ && text.isEmpty() ? emptyAfterWorker_ + 1 : 0;
    const bool pollEnds = endSeen_ || SQLNapaka || emptyAfterWorker_ >= 2;
    if (!pollEnds) {
        pollPipe();
        return;
    }
    if (workerDone_) finishRun();
}

void TfmRefresh::workerEnded() {
    workerDone_ = true;
    if (!poll_->isRunning()) finishRun();
}

void TfmRefresh::finishRun() {
    if (!runActive_) return;
    setRunning(false);
    // 5.-7. Transaction buttons, then ERROR with the error or ENDED, and the page to look at.
    setTransactionButtons();
    if (SQLNapaka) {
        laStatus->setText(QStringLiteral("ERROR"));
        meErr->appendPlainText(QStringLiteral("ERROR ON REFRESHING TABLE ") + cbTableDest->currentText());
        meErr->appendPlainText(QString(37, QLatin1Char('-')));
        for (const QString& line : SQLErr.split(QLatin1Char('\n'))) meErr->appendPlainText(line);
        pcRefresh->setCurrentWidget(tsErrors);
    } else {
        laStatus->setText(QStringLiteral("ENDED"));
    }
    pcRefresh->setCurrentWidget(meErr->toPlainText().isEmpty() ? tsRefresh : tsErrors);
    emit runFinished();
}

void TfmRefresh::forgetScript() {
    commitStat = false;
    runScript = false;
    pcRefresh->setTabVisible(pcRefresh->indexOf(tsScriptErrors), false);
    meScriptErr->clear();
}

void TfmRefresh::btRefreshClick() {
    if (running()) return;
    // The block is built from the lists as they are once the window's reads have ended.
    afterLists([this] {
        if (running()) return;
        forgetScript();
        createRefreshBlock(false, true);
    });
}

void TfmRefresh::btSkriptClick() {
    if (running()) return;
    afterLists([this] {
        if (running()) return;
        forgetScript();
        createRefreshBlock(true, cbPipe->isChecked());
        meBlock->setPlainText(quDyn.sql().join(QLatin1Char('\n')));
        pcRefresh->setCurrentWidget(tsSQLBlock);
    });
}

void TfmRefresh::btRunSkriptClick() {
    if (running()) return;
    meErr->clear();
    meScriptErr->clear();
    runScript = true;
    platform::FileDialogRequest request;
    request.filter = QStringLiteral("REFRESH SCRIPTS |*.RFS");
    request.defaultExtension = QStringLiteral("RFS");
    request.initialFolder = platform::WindowsPath::fromEnvironment().toLocal(main_.currentRefreshDir);
    const QString file = main_.dialogs().openFile(request);
    if (file.isEmpty()) return;
    QString name, folder;
    workspace::Workspace::FileDirName(file, name, folder);
    main_.currentRefreshDir = folder;
    readRefreshFile(file);
}

bool TfmRefresh::readRefreshFile(const QString& fileName) {
    if (running()) return false;
    Skripte.clear();
    const auto content = platform::TextFile::read(platform::WindowsPath::fromEnvironment().toLocal(fileName));
    if (!content) {
        ui::showError(main_.dialogs(), QStringLiteral("Cannot open file \"%1\".").arg(fileName));
        return false;
    }
    Skripte = content->lines;
    applyFileBlocks(std::make_shared<const QList<RefreshFileBlock>>(RefreshFileReader::read(Skripte)), 0);
    return true;
}

void TfmRefresh::applyFileBlocks(std::shared_ptr<const QList<RefreshFileBlock>> blocks, qsizetype next) {
    for (; next < blocks->size(); ++next) {
        const RefreshFileBlock& block = (*blocks)[next];
        RefreshInputs in = inputs();
        block.applyTo(in);
        if (block.commit) commitStat = *block.commit;
        setInputs(in);
        if (!block.closed) continue;
        // Each block is built from its own source's columns and key, then its FIELDS and UNIQUE;
        // the blocks after it wait for those columns.
        loadColumns([this, blocks, next] {
            const RefreshFileBlock& block = (*blocks)[next];
            RefreshInputs in = inputs();
            block.tickFields(in);
            if (block.unique) in.keys = *block.unique;
            setInputs(in);
            createRefreshBlock(true, true);
            applyFileBlocks(blocks, next + 1);
        });
        return;
    }
    if (!meScriptErr->toPlainText().isEmpty()) {
        pcRefresh->setTabVisible(pcRefresh->indexOf(tsScriptErrors), true);
        pcRefresh->setCurrentWidget(tsScriptErrors);
    }
}

} // namespace maintenance
