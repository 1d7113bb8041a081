// A worker thread that runs one piece of database work and keeps its outcome for the user-interface thread.
#pragma once

#include "access/OracleError.h"

#include <QThread>

#include <functional>
#include <optional>

namespace ui {

// Owns no widget and touches no window. Its outcome is written before the thread finishes, and
// the statement runner reads it only after QThread::finished has reached the user-interface
// thread, so no lock is needed. The named workers of the windows derive from it.
class StatementThread : public QThread {
    Q_OBJECT

public:
    explicit StatementThread(QObject* parent = nullptr);

    // Empty after a successful run (and before the run ends).
    const std::optional<dbaccess::OracleError>& error() const { return error_; }

protected:
    // The work; a failure is thrown as OracleError (anything else is wrapped in one).
    virtual void work() = 0;

private:
    // The statement runner runs the work on its own long-lived thread, without starting this one.
    friend class StatementRunner;
    void run() final;

    std::optional<dbaccess::OracleError> error_;
};

// The worker for work given as a function.
class FunctionThread : public StatementThread {
    Q_OBJECT

public:
    explicit FunctionThread(std::function<void()> work, QObject* parent = nullptr);

protected:
    void work() override;

private:
    std::function<void()> work_;
};

} // namespace ui
