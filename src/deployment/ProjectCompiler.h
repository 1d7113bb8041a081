// Compile-all of the project window: each file through the block compiler, one block at a time on the statement runner.
#pragma once

#include "access/OracleError.h"
#include "ui/StatementRunner.h"
#include "workspace/PlSqlBlockCompiler.h"

#include <QObject>
#include <QStringList>

#include <optional>
#include <vector>

namespace workspace {
class OpenedEditor;
class Workspace;
}

namespace deployment {

// A file fails when the server rejects one of its blocks or a unit it creates has compile
// errors. A failing file opens in a PL/SQL editor that compiles it again and shows its errors,
// and the pass goes on once that compile has ended. The main session commits after every file.
// After kMostFailures failing files the pass stops; a file that cannot be read stops it too.
class ProjectCompiler : public QObject {
    Q_OBJECT

public:
    static constexpr int kMostFailures = 6;

    explicit ProjectCompiler(workspace::Workspace& main, QObject* parent = nullptr);

    // The files (Windows paths) in the order they are compiled.
    void start(const QStringList& files);
    bool isRunning() const { return running_; }
    // A block is on the main session now (the pass cannot simply be dropped).
    bool isExecuting() const { return runner_.isRunning(); }
    // Ends the pass without another step; an editor already open stays as the user has it.
    void stop();

    const QStringList& failures() const { return failures_; }
    // The file that could not be read, or the error that ended the pass.
    const std::optional<QString>& unreadable() const { return unreadable_; }
    const std::optional<dbaccess::OracleError>& error() const { return error_; }

signals:
    // The pass moves to the file at `index` of the list.
    void fileStarted(int index);
    void ended();

private:
    void nextFile();
    void runNextBlock();
    void blockDone(quint64 run, const std::optional<dbaccess::OracleError>& failure);
    void fileDone();
    void editorDone(quint64 wait);
    void finish();

    workspace::Workspace& main_;
    workspace::PlSqlBlockCompiler compiler_;
    ui::StatementRunner runner_;
    bool running_ = false;
    QStringList files_;
    int file_ = -1;
    std::vector<workspace::PlSqlBlock> blocks_;
    std::size_t nextBlock_ = 0;
    bool fileFailed_ = false;
    quint64 blockRun_ = 0;
    workspace::PlSqlBlockCompiler::BlockRun outcome_;
    // The editor compile the pass waits for; signals of earlier waits carry an older number.
    bool waiting_ = false;
    quint64 wait_ = 0;
    QStringList failures_;
    std::optional<QString> unreadable_;
    std::optional<dbaccess::OracleError> error_;
};

} // namespace deployment
