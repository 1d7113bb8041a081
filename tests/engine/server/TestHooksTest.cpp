// The test levers: fixed clock, injected failures, server versions.
#include "ServerFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

class Hooks : public ServerFixture {};

TEST_F(Hooks, FixedClockIsSysdate) {
    auto s = logon("plom", "plom");
    // The clock is a day count with the time of day as a fraction; adding 10.5 moves ten days and
    // twelve hours on, and SYSDATE returns exactly that instant.
    db_->testHooks().setFixedClock(2455562.5 + 10.5);   // 2011-01-11 12:00
    EXPECT_EQ(rows(*s, "select to_char(sysdate, 'DD.MM.YYYY HH24:MI') from dual"),
              std::vector<std::string>{"11.01.2011 12:00"});
}

TEST_F(Hooks, InjectedFailureHitsOnlyTheNthMatchingExecution) {
    auto s = logon("plom", "plom");
    // Matching ignores case and looks for the text anywhere, so "from DUAL" hits "select ... from
    // dual". The count 2 means the second match fails; the non-matching sys.obj$ query does not
    // advance it, and matches after the second run normally.
    db_->testHooks().failExecution("from DUAL", 2, 4068);
    EXPECT_EQ(errorOf(*s, "select 1 from dual"), 0);
    EXPECT_EQ(errorOf(*s, "select 2 from sys.obj$"), 0);   // does not match
    EXPECT_EQ(errorOf(*s, "select 3 from dual"), 4068);
    EXPECT_EQ(errorOf(*s, "select 4 from dual"), 0);
}

TEST_F(Hooks, InjectedFailureCarriesTheStandardText) {
    auto s = logon("plom", "plom");
    // The extra argument fills the message's placeholder, so "12" appears as the rollback segment
    // number.
    db_->testHooks().failExecution("dual", 1, 1555, "12");
    try {
        BindSet binds;
        s->execute("select 1 from dual", binds);
        FAIL();
    } catch (const OraError& e) {
        EXPECT_EQ(e.message(), "ORA-01555: snapshot too old: rollback segment number 12 with name \"\" too small");
    }
}

TEST_F(Hooks, ServerVersionSetsBannerAndCompatible) {
    struct Case {
        const char* version;
        const char* banner;
        const char* compatible;
    } cases[] = {
        {"7.3.4", "Oracle7 Server Release 7.3.4.0.0 - Production", "7.3.4.0.0"},
        {"8.1.7", "Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production", "8.1.7.0.0"},
        {"11.2.0.4", "Oracle Database 11g Enterprise Edition Release 11.2.0.4.0 - 64bit Production", "11.2.0.4.0"},
        {"19.0.0", "Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production", "19.0.0.0.0"},
    };
    // One system session is reused, because each setServerVersion takes effect on the next query
    // without a new logon. Short versions are padded to five parts, so 7.3.4 becomes 7.3.4.0.0.
    auto s = logon("system", "manager");
    for (const auto& c : cases) {
        db_->testHooks().setServerVersion(c.version);
        EXPECT_EQ(rows(*s, "select banner from v$version where upper(banner) like 'ORACLE%'"),
                  std::vector<std::string>{c.banner});
        EXPECT_EQ(rows(*s, "select value from v$parameter where name = 'compatible'"),
                  std::vector<std::string>{c.compatible});
    }
}

} // namespace
