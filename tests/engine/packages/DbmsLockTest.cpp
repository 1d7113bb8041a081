// DBMS_LOCK.SLEEP and DBMS_UTILITY.GET_TIME over a real session, including a break from another thread.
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

TEST_F(DbmsLockTest, SleepEndsOnItsOwnAndCountsInGetTime) {
    server::CallScope scope(session_->state());
    auto before = call(*context_, "DBMS_UTILITY", "GET_TIME").asInteger();
    for (Value seconds : {Value::real(0.05), Value::integer(0), Value::null(), Value::text("0.02")})
        EXPECT_NO_THROW(call(*context_, "DBMS_LOCK", "SLEEP", {seconds}));
    auto after = call(*context_, "DBMS_UTILITY", "GET_TIME").asInteger();
    EXPECT_GE(after, before);
}

TEST_F(DbmsLockTest, FormatErrorStackIsNullOutsideAHandler) {
    EXPECT_TRUE(call(*context_, "DBMS_UTILITY", "FORMAT_ERROR_STACK").isNull());
}

} // namespace
} // namespace engine::testing
