// The server tests' fixture: the shared fresh database, with the test hooks at hand.
#pragma once

#include "../EngineTestDatabase.h"
#include "engine/TestHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace engine::testing {

class ServerFixture : public EngineTestDatabase {
protected:
    ServerFixture() : EngineTestDatabase("kalvendo-srv-") {}

    // Runs `sql` on another thread and breaks it until it ends; its error number. A statement
    // that a break cannot end fails the test after a generous wait instead of hanging it.
    static int runAndBreak(Session& session, const std::string& sql) {
        std::atomic<bool> done{false};
        auto call = std::async(std::launch::async, [&] {
            int code = errorOf(session, sql);
            done = true;
            return code;
        });
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!done) {
            session.requestBreak();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "hung: a break did not end " << sql.substr(0, 120);
                std::_Exit(1);   // the statement's thread cannot be stopped any other way
            }
        }
        return call.get();
    }
};

} // namespace engine::testing
