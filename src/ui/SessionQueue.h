// A window's database work, one piece at a time on a worker, with the window shown busy while the work waits for a session that another window holds.
#pragma once

#include "access/OracleError.h"
#include "ui/StatementRunner.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class QLabel;
class QTimer;
class QWidget;

namespace dbaccess {
class Session;
}

namespace workspace {
class Workspace;
}

namespace ui {

class SessionReach;

// Each piece runs on a worker with the session reserved in the window's name, and its outcome
// comes back on the window thread in the order the pieces were posted. Nothing here waits on the
// window thread: while a piece waits for a session that another window's work holds, the window
// shows the busy cursor and the status label names the window it waits for.
//
//     queue.post(*session, [&] { rows = readHistory(quTmp); },       // worker
//                [this] { showRows(); },                              // window thread
//                [this](const dbaccess::OracleError& e) { showError(e); });
class SessionQueue : public QObject {
    Q_OBJECT

public:
    using Work = std::function<void()>;
    using Done = std::function<void()>;
    using Failed = std::function<void(const dbaccess::OracleError&)>;

    SessionQueue(QWidget& window, workspace::Workspace& main);
    ~SessionQueue() override;

    // Where the busy state's text goes; without one only the cursor shows it.
    void setStatusLabel(QLabel* label);

    // Queues `work`; `done` or `failed` (when given) runs on the window thread after it.
    void post(dbaccess::Session& session, Work work, Done done = {}, Failed failed = {});

    // Runs `then` on the window thread once the session is free and the work queued before it
    // has ended: at once when both hold already. For work that must run on the window thread
    // because it posts a grid's edits.
    void whenFree(dbaccess::Session& session, Done then);

    // For a user's click that needs `session`: true at once when the session is free or held
    // by this window's own work; otherwise tells the user which window holds it and asks
    // whether to wait (true: post the work, it runs when the session is free) or cancel.
    bool admitClick(dbaccess::Session& session);

    bool isIdle() const { return !runner_.isRunning() && pending_.empty(); }
    // Drops the pieces not yet started and the outcome of the one under way.
    void clear();

    // How a window is named as the holder of a session: its caption and, since windows of a kind
    // share their caption, its name ("SQL WorkSheet  (PLOM@DEMO) [WorkSheet_2]").
    static QString holderName(const QWidget& window);

    // The text of the busy state and of the question for a session that `holder` holds.
    QString waitingText(const QString& holder) const;
    QString askText(const QString& holder) const;

signals:
    // The last queued piece has ended.
    void idle();

private:
    struct Piece {
        dbaccess::Session* session;
        Work work;
        Done done;
        Failed failed;
        std::shared_ptr<SessionReach> reach;
    };
    void giveUpWaiting();
    void startNext();
    void pieceEnded(quint64 run, const dbaccess::OracleError* error);
    void showBusy();
    void hideBusy();

    QWidget& window_;
    workspace::Workspace& main_;
    QPointer<QLabel> status_;
    QString statusBefore_;
    bool busyShown_ = false;
    QTimer* busyCheck_ = nullptr;
    std::deque<Piece> pending_;
    Piece current_{};
    StatementRunner runner_;
};

} // namespace ui
