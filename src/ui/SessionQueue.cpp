// A window's database work, one piece at a time on a worker, with the window shown busy while the work waits for a session that another window holds.
#include "ui/SessionQueue.h"

#include "access/Session.h"
#include "platform/Dialogs.h"
#include "ui/SessionReach.h"
#include "workspace/Workspace.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {
// How often the busy state is brought up to date while a piece runs: often enough that the
// status follows the session, seldom enough to cost nothing.
constexpr int kBusyCheckMs = 200;
}

SessionQueue::SessionQueue(QWidget& window, workspace::Workspace& main) : QObject(&window), window_(window), main_(main) {
    busyCheck_ = new QTimer(this);
    busyCheck_->setInterval(kBusyCheckMs);
    connect(busyCheck_, &QTimer::timeout, this, &SessionQueue::showBusy);
    connect(&runner_, &StatementRunner::succeeded, this, [this](quint64 run) { pieceEnded(run, nullptr); });
    connect(&runner_, &StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { pieceEnded(run, &error); });
}

SessionQueue::~SessionQueue() {
    giveUpWaiting();
}

void SessionQueue::giveUpWaiting() {
    const std::shared_ptr<SessionReach> reach = current_.reach;
    if (reach && reach->giveUp())
        runner_.spareSession();
}

void SessionQueue::setStatusLabel(QLabel* label) {
    status_ = label;
}

void SessionQueue::post(dbaccess::Session& session, Work work, Done done, Failed failed) {
    pending_.push_back({&session, std::move(work), std::move(done), std::move(failed)});
    if (!runner_.isRunning())
        startNext();
}

void SessionQueue::whenFree(dbaccess::Session& session, Done then) {
    if (isIdle() && !session.isHeldElsewhere()) {
        then();
        return;
    }
    post(session, [] {}, std::move(then));
}

void SessionQueue::startNext() {
    if (pending_.empty()) {
        hideBusy();
        emit idle();
        return;
    }
    current_ = std::move(pending_.front());
    pending_.pop_front();
    dbaccess::Session* session = current_.session;
    current_.reach = std::make_shared<SessionReach>();
    // Waits for the session without taking part in its call, so that a window closed meanwhile
    // lets its worker go without breaking anyone's statement.
    runner_.run(*session, SessionReach::reaching(current_.reach, *session, holderName(window_), current_.work));
    showBusy();
    busyCheck_->start();
}

void SessionQueue::pieceEnded(quint64, const dbaccess::OracleError* error) {
    busyCheck_->stop();
    const Piece piece = std::move(current_);
    current_ = {};
    hideBusy();
    if (error) {
        if (piece.failed)
            piece.failed(*error);
    } else if (piece.done) {
        piece.done();
    }
    if (!runner_.isRunning())
        startNext();
}

void SessionQueue::clear() {
    giveUpWaiting();
    pending_.clear();
    runner_.forget();
    current_ = {};
    busyCheck_->stop();
    hideBusy();
}

void SessionQueue::showBusy() {
    dbaccess::Session* session = current_.session;
    if (!session || !runner_.isRunning())
        return;
    const QString holder = session->holder();
    // Our own worker holding the session is running, not waiting.
    const bool waiting = session->isHeldElsewhere() && holder != holderName(window_);
    if (!waiting) {
        hideBusy();
        return;
    }
    if (!busyShown_) {
        busyShown_ = true;
        window_.setCursor(Qt::BusyCursor);
        if (status_)
            statusBefore_ = status_->text();
    }
    if (status_)
        status_->setText(waitingText(holder));
}

void SessionQueue::hideBusy() {
    if (!busyShown_)
        return;
    busyShown_ = false;
    window_.unsetCursor();
    if (status_)
        status_->setText(statusBefore_);
}

bool SessionQueue::admitClick(dbaccess::Session& session) {
    const QString holder = session.holder();
    if (!session.isHeldElsewhere() || (!holder.isEmpty() && holder == holderName(window_)))
        return true;
    platform::MessageRequest request;
    request.text = askText(holder);
    request.kind = platform::MessageKind::Confirmation;
    request.buttons = platform::DialogButton::Yes | platform::DialogButton::No;
    return main_.dialogs().messageBox(request) == platform::DialogResult::Yes;
}

QString SessionQueue::holderName(const QWidget& window) {
    const QString caption = window.windowTitle().trimmed();
    if (window.objectName().isEmpty() || window.objectName() == caption)
        return caption;
    return caption + QStringLiteral(" [") + window.objectName() + u']';
}

QString SessionQueue::waitingText(const QString& holder) const {
    const bool slo = main_.currLanguage == QStringLiteral("SLO");
    if (holder.isEmpty())
        return slo ? QStringLiteral("Čakam na sejo: uporablja jo drugo okno.")
                   : QStringLiteral("Waiting for the session: another window is using it.");
    return slo ? QStringLiteral("Čakam na sejo: uporablja jo okno \"%1\".").arg(holder)
               : QStringLiteral("Waiting for the session: window \"%1\" is using it.").arg(holder);
}

QString SessionQueue::askText(const QString& holder) const {
    const bool slo = main_.currLanguage == QStringLiteral("SLO");
    const QString who = holder.isEmpty() ? (slo ? QStringLiteral("drugo okno") : QStringLiteral("another window"))
                                         : (slo ? QStringLiteral("okno \"%1\"") : QStringLiteral("window \"%1\"")).arg(holder);
    return slo ? QStringLiteral("Sejo uporablja %1. Počakam, da jo sprosti?\n(Da: delo počaka na sejo; Ne: prekličem)").arg(who)
               : QStringLiteral("The session is in use by %1. Wait until it is free?\n(Yes: the work waits for the session; No: cancel)").arg(who);
}

} // namespace ui
