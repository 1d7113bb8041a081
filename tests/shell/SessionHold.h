// A statement that holds a session endlessly from a worker, and a watch that fails a test when the window thread is blocked meanwhile.
#pragma once

#include "../ui/UiTestSupport.h"
#include "access/OracleError.h"
#include "access/Query.h"
#include "access/Session.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

// Runs `begin loop null; end loop; end;` (or another endless `statement`) on `session` from a
// worker, with the session reserved in the name of `window` as a worksheet's Execute does, until
// release() breaks it.
class SessionHold {
public:
    SessionHold(dbaccess::Session& session, const QString& window,
                const QString& statement = QStringLiteral("begin loop null; end loop; end;"))
        : session_(session) {
        worker_ = std::thread([this, window, statement] {
            const dbaccess::Session::Reservation reservation = session_.reserve(window);
            holding_ = true;
            try {
                dbaccess::Query loop(session_);
                loop.setSqlText(statement);
                loop.execute();
            } catch (const dbaccess::OracleError& error) {
                std::lock_guard guard(mutex_);
                error_ = error;
            }
            holding_ = false;
        });
        while (!holding_)
            std::this_thread::yield();
    }
    ~SessionHold() { release(); }

    bool holding() const { return holding_; }

    // Breaks the loop and waits for the worker; the loop's error (ORA-01013 after a break).
    std::optional<dbaccess::OracleError> release() {
        if (worker_.joinable()) {
            while (holding_) {
                session_.breakExecution();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            worker_.join();
        }
        std::lock_guard guard(mutex_);
        return error_;
    }

private:
    dbaccess::Session& session_;
    std::thread worker_;
    std::atomic<bool> holding_{false};
    std::mutex mutex_;
    std::optional<dbaccess::OracleError> error_;
};

// A timer on the window thread ticks while its event loop turns; a watchdog thread notices when
// no tick has come for `bound`. A blocked window thread waits for the held session, so the
// watchdog breaks the hold's statement to set it free (the test then ends instead of hanging)
// and records what the window thread was doing. The bound only detects blocking: it is generous,
// and no test asserts a time with it.
class BlockWatch {
public:
    explicit BlockWatch(dbaccess::Session& held, std::chrono::milliseconds bound = std::chrono::milliseconds(5000))
        : held_(held), bound_(bound) {
        clock_.start();
        lastTick_ = 0;
        tick_.setInterval(20);
        QObject::connect(&tick_, &QTimer::timeout, [this] { lastTick_ = clock_.elapsed(); });
        tick_.start();
        watchdog_ = std::thread([this] {
            while (!stop_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (clock_.elapsed() - lastTick_ > bound_.count() && !tripped_) {
                    tripped_ = true;
                    {
                        std::lock_guard guard(mutex_);
                        blocked_ << step_;
                    }
                    held_.breakExecution();
                }
            }
        });
    }
    ~BlockWatch() {
        stop_ = true;
        watchdog_.join();
    }

    // Names what the window thread does next; the tick counts from here.
    void step(const QString& what) {
        std::lock_guard guard(mutex_);
        step_ = what;
        lastTick_ = clock_.elapsed();
    }
    // The steps during which the window thread was blocked.
    QStringList blocked() const {
        std::lock_guard guard(mutex_);
        return blocked_;
    }
    bool tripped() const { return tripped_; }

private:
    dbaccess::Session& held_;
    std::chrono::milliseconds bound_;
    QElapsedTimer clock_;
    std::atomic<qint64> lastTick_{0};
    QTimer tick_;
    std::thread watchdog_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> tripped_{false};
    mutable std::mutex mutex_;
    QString step_;
    QStringList blocked_;
};

// The checks of a test that holds a session while it drives a window.
namespace busywatch {

// Serves the event loop for about `ms`, as the user's screen would go on.
inline void turn(int ms) {
    QElapsedTimer turned;
    turned.start();
    uitest::waitUntil([&turned, ms] { return turned.elapsed() >= ms; }, ms + 60000);
}

inline void expectNotBlocked(const BlockWatch& watch) {
    EXPECT_TRUE(watch.blocked().isEmpty()) << "window thread blocked: " << watch.blocked().join(", ").toStdString();
}

// Break ends the endless statement with ORA-01013.
inline void expectBroken(SessionHold& hold) {
    const std::optional<dbaccess::OracleError> error = hold.release();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), 1013) << error->message().toStdString();
}

} // namespace busywatch
