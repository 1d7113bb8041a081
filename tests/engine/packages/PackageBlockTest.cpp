// A block asleep in DBMS_LOCK.SLEEP, broken from another thread; the other blocks that call
// built-in packages are cases of tests/engine/cases (dbmsoutput, dbmssql, dbmslock).
#include "../EngineTestDatabase.h"
#include "engine/server/SessionState.h"

#include <thread>

namespace engine::testing {
namespace {

class PackageBlockTest : public EngineTestDatabase {
protected:
    PackageBlockTest() : EngineTestDatabase("kalvendo-pkgblock-") {}
};

TEST_F(PackageBlockTest, SleepInABlockEndsWithOra01013OnBreak) {
    auto session = logon("SYSTEM", "MANAGER");
    int code = 0;
    std::thread caller([&] {
        try {
            BindSet none;
            session->execute("begin dbms_lock.sleep(60); end;", none);
        } catch (const OraError& e) {
            code = e.code();
        }
    });
    while (!session->state().callActive.load()) std::this_thread::yield();
    // The block may not have reached SLEEP yet; a break stops it wherever it is.
    session->requestBreak();
    caller.join();
    EXPECT_EQ(code, 1013);
}

} // namespace
} // namespace engine::testing
