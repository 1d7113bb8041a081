// Database work of one window, run one piece at a time on the statement runner; a newer fill supersedes an older one.
#pragma once

#include "access/OracleError.h"
#include "ui/StatementRunner.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>

namespace dbaccess {
class Session;
}

namespace sqltools {

// Every piece names a slot. A piece with a slot replaces the waiting piece of that slot and
// breaks the running one, whose outcome is then dropped (its `superseded` handler runs, so that
// the window can forget what it had begun). Pieces without a slot (commands) are never dropped.
// The handlers run on the user-interface thread, after the worker has ended.
class RunQueue : public QObject {
    Q_OBJECT

public:
    struct Piece {
        QString slot;
        std::function<void()> work;                              // on the worker
        std::function<void()> done;                              // success
        std::function<void(const dbaccess::OracleError&)> failed;
        std::function<void()> superseded;                        // dropped unfinished
    };

    RunQueue(dbaccess::Session& session, QObject* parent = nullptr);

    void add(Piece piece);
    bool isIdle() const { return !running_ && waiting_.empty(); }

signals:
    // After a piece's handler, when nothing more waits.
    void idle();

private:
    void startNext();
    void ended(bool ok, const dbaccess::OracleError* error);

    dbaccess::Session& session_;
    ui::StatementRunner runner_;
    std::deque<Piece> waiting_;
    Piece current_;
    bool running_ = false;
    bool currentSuperseded_ = false;
};

} // namespace sqltools
