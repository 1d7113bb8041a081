// DBMS_LOCK.SLEEP called directly over a real session and broken from another thread; its
// blocks are cases of tests/engine/cases/dbmslock.case.
#include "PackageFixture.h"

#include "engine/server/CallScope.h"

#include <atomic>
#include <thread>

namespace engine::testing {
namespace {

class DbmsLockTest : public PackageFixture {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        useSession("PLOM", "PLOM");
    }
};

TEST_F(DbmsLockTest, SleepBrokenFromAnotherThreadFailsWithOra01013) {
    int code = 0;
    std::thread sleeper([&] {
        server::CallScope call(session_->state());
        try {
            this->call(*context_, "DBMS_LOCK", "SLEEP", {Value::integer(60)});
        } catch (const OraError& e) {
            code = e.code();
        }
    });
    while (!session_->state().callActive.load()) std::this_thread::yield();
    session_->requestBreak();
    sleeper.join();
    EXPECT_EQ(code, 1013);
}

} // namespace
} // namespace engine::testing
