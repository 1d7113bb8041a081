// A worker thread that runs one piece of database work and keeps its outcome for the user-interface thread.
#include "ui/StatementThread.h"

namespace ui {

StatementThread::StatementThread(QObject* parent) : QThread(parent) {}

void StatementThread::run() {
    error_.reset();
    try {
        work();
    } catch (const dbaccess::OracleError& e) {
        error_ = e;
    } catch (const std::exception& e) {
        // A failure without an Oracle error must still arrive as a failure with a text.
        error_ = dbaccess::OracleError(0, QString::fromLocal8Bit(e.what()));
    }
}

FunctionThread::FunctionThread(std::function<void()> work, QObject* parent)
    : StatementThread(parent), work_(std::move(work)) {}

void FunctionThread::work() {
    work_();
}

} // namespace ui
