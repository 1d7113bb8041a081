// Compile-all's steps: read a file, run its blocks, hand a failing file to an editor and wait for its compile.
#include "deployment/ProjectCompiler.h"

#include "access/Session.h"
#include "deployment/ProjectAliases.h"
#include "platform/TextFile.h"
#include "workspace/StringLines.h"
#include "workspace/Workspace.h"

#include <QTimer>

namespace deployment {

ProjectCompiler::ProjectCompiler(workspace::Workspace& main, QObject* parent)
    : QObject(parent), main_(main), compiler_(main) {
    // The run number lets blockDone drop the outcome of a run that is no longer awaited.
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64 run) { blockDone(run, std::nullopt); });
    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { blockDone(run, error); });
}

void ProjectCompiler::start(const QStringList& files) {
    // A start while running is ignored. The first file is deferred to the event loop, so
    // fileStarted comes after start returns.
    if (running_)
        return;
    running_ = true;
    files_ = files;
    file_ = -1;
    failures_.clear();
    unreadable_.reset();
    error_.reset();
    waiting_ = false;
    QTimer::singleShot(0, this, &ProjectCompiler::nextFile);
}

// stop emits no ended; clearing running_ makes any later blockDone, editorDone or nextFile return
// at once.
void ProjectCompiler::stop() {
    if (!running_)
        return;
    runner_.forget();
    waiting_ = false;
    running_ = false;
}

void ProjectCompiler::nextFile() {
    if (!running_)
        return;
    ++file_;
    // The run ends once kMostFailures files have failed, even if files remain.
    if (file_ >= files_.size() || failures_.size() >= kMostFailures) {
        finish();
        return;
    }
    emit fileStarted(file_);
    const QString& file = files_[file_];
    const std::optional<platform::TextFile::Content> content = platform::TextFile::read(ProjectAliases::localPath(file));
    // An unreadable file ends the whole run and is kept in unreadable_.
    if (!content) {
        unreadable_ = file;
        finish();
        return;
    }
    blocks_ = compiler_.splitBlocks(workspace::StringLines(content->lines));
    nextBlock_ = 0;
    fileFailed_ = false;
    runNextBlock();
}

void ProjectCompiler::runNextBlock() {
    dbaccess::Session& session = main_.osOracle;
    // A file with no blocks gives last = true (0 + 1 >= 0) and no block, so its run only commits.
    const bool last = nextBlock_ + 1 >= blocks_.size();
    const std::optional<workspace::PlSqlBlock> block =
        nextBlock_ < blocks_.size() ? std::optional(blocks_[nextBlock_]) : std::nullopt;
    // Reset first, so the rows of the previous block are not counted against this one.
    outcome_ = {};
    // The file's work is committed with its last block, whatever became of its blocks.
    blockRun_ = runner_.run(session, [this, &session, block, last] {
        if (block)
            outcome_ = workspace::PlSqlBlockCompiler::runBlock(session, *block);
        if (last)
            session.commit();
    });
}

void ProjectCompiler::blockDone(quint64 run, const std::optional<dbaccess::OracleError>& failure) {
    if (!running_ || run != blockRun_)
        return;
    if (failure) {
        // Only the commit can fail here: the session is in no state to go on.
        error_ = failure;
        finish();
        return;
    }
    // Rejection, a failed lookup or any returned row marks the file as failed; its remaining
    // blocks still run.
    if (outcome_.rejected || outcome_.lookupFailed || !outcome_.rows.empty())
        fileFailed_ = true;
    ++nextBlock_;
    if (nextBlock_ < blocks_.size()) {
        QTimer::singleShot(0, this, &ProjectCompiler::runNextBlock);
        return;
    }
    fileDone();
}

void ProjectCompiler::fileDone() {
    // Without an editor hook, or for a file that passed, the failure is only recorded and the next
    // file follows.
    if (!fileFailed_ || !main_.openPlSqlEditor) {
        if (fileFailed_)
            failures_ << files_[file_];
        QTimer::singleShot(0, this, &ProjectCompiler::nextFile);
        return;
    }
    failures_ << files_[file_];
    workspace::OpenedEditor* editor = main_.openPlSqlEditor(files_[file_], true);
    if (!editor) {
        QTimer::singleShot(0, this, &ProjectCompiler::nextFile);
        return;
    }
    waiting_ = true;
    // The counter makes signals from an editor of an earlier wait go unheard.
    const quint64 wait = ++wait_;
    // Whichever comes first; an editor gone without a word ends the wait too.
    connect(editor, &workspace::OpenedEditor::compileEnded, this, [this, wait] { editorDone(wait); });
    connect(editor, &workspace::OpenedEditor::closed, this, [this, wait] { editorDone(wait); });
    connect(editor, &QObject::destroyed, this, [this, wait] { editorDone(wait); });
}

void ProjectCompiler::editorDone(quint64 wait) {
    // The first of the three signals ends the wait; the rest find waiting_ false.
    if (!running_ || !waiting_ || wait != wait_)
        return;
    waiting_ = false;
    QTimer::singleShot(0, this, &ProjectCompiler::nextFile);
}

// Reached at the end of the list, at the failure cap, on an unreadable file or on a commit error.
void ProjectCompiler::finish() {
    running_ = false;
    waiting_ = false;
    emit ended();
}

} // namespace deployment
