// A fresh database with sessions of the application's owner and its administrator, and waits
// for what the job runner does in the background.
#pragma once

#include "../EngineTestDatabase.h"

#include <chrono>
#include <functional>
#include <thread>

namespace engine::testing {

class JobFixture : public EngineTestDatabase {
protected:
    JobFixture() : EngineTestDatabase("kalvendo-job-") {}

    void SetUp() override {
        EngineTestDatabase::SetUp();
        plom = logon("PLOM", "PLOM");
        admin = logon("ADMIN", "ADMIN");
    }

    void TearDown() override {
        admin.reset();
        plom.reset();
        EngineTestDatabase::TearDown();
    }

    // Serves nothing: the runner works on its own threads; this only looks, with a generous limit.
    static bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // The first column of the first row, as text ("" without a row).
    static std::string value(Session& s, const std::string& sql) {
        auto all = rows(s, sql);
        if (all.empty()) return "";
        return all.front().substr(0, all.front().find('|'));
    }

    void queueProcesses(int count) { exec(*plom, "alter system set job_queue_processes = " + std::to_string(count)); }

    // Submits `what` as PLOM, due now, and returns its number.
    std::int64_t submit(Session& s, const std::string& what, const std::string& interval = "null") {
        BindSet binds;
        binds.declare("J", OraType::Number);
        binds.declare("W", OraType::Varchar2).value = Value::text(what);
        binds.declare("I", OraType::Varchar2).value = Value::text(interval);
        s.execute("BEGIN DBMS_JOB.SUBMIT(:j, :w, SYSDATE, :i); END;", binds);
        return binds.find("J")->value.asInteger();
    }

    std::unique_ptr<Session> plom;
    std::unique_ptr<Session> admin;
};

} // namespace engine::testing
