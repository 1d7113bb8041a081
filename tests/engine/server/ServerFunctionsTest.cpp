// Row ids and sequences as SQL sees them.
#include "ServerFixture.h"

#include "engine/server/RowId.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using namespace engine::testing;

namespace {

TEST(RowId, RoundTripsObjectAndRowNumber) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {1, 1}, {73512, 4095}, {73512, 4096}, {5, 1LL << 40}, {9, -3}, {0x3fffffff, (1LL << 62) + 17}};
    for (auto [object, row] : cases) {
        std::string text = engine::server::encodeRowId(object, row);
        EXPECT_EQ(text.size(), 18u);
        auto back = engine::server::decodeRowId(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->objectId, object);
        EXPECT_EQ(back->rowid, row);
    }
}

TEST(RowId, RefusesTextItDidNotWrite) {
    for (const char* text : {"", "AAAR3sAAEAAAACXAAA1", "AAAR3sAAEAAAACXAA!", "AAAR3sAAAAAAACXAAA"})
        EXPECT_FALSE(engine::server::decodeRowId(text).has_value()) << text;
}

class ServerFunctions : public ServerFixture {};

TEST_F(ServerFunctions, RowidSelectsTheSameRowAgain) {
    auto s = logon("plom", "plom");
    exec(*s, "create table t (x number)");
    exec(*s, "insert into t values (10)");
    exec(*s, "insert into t values (20)");
    auto ids = rows(*s, "select rowid from t where x = 20");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(rows(*s, "select x from t where rowid = '" + ids[0] + "'"), std::vector<std::string>{"20"});
    EXPECT_EQ(errorOf(*s, "select x from t where rowid = 'garbage'"), 1410);
}

TEST_F(ServerFunctions, SequencesCountPerCallAndCurrvalNeedsNextvalFirst) {
    auto s = logon("plom", "plom");
    exec(*s, "create sequence seq start with 5");
    EXPECT_EQ(errorOf(*s, "select seq.currval from dual"), 8002);
    EXPECT_EQ(rows(*s, "select seq.nextval from dual"), std::vector<std::string>{"5"});
    EXPECT_EQ(rows(*s, "select seq.nextval from dual"), std::vector<std::string>{"6"});
    EXPECT_EQ(rows(*s, "select seq.currval from dual"), std::vector<std::string>{"6"});
    // Not transactional: a rollback does not give numbers back.
    s->rollback();
    EXPECT_EQ(rows(*s, "select seq.nextval from dual"), std::vector<std::string>{"7"});
    // CURRVAL belongs to the session.
    auto other = logon("plom", "plom");
    EXPECT_EQ(errorOf(*other, "select seq.currval from dual"), 8002);
}

} // namespace

namespace {

// A DATE as a client binds one: the day's start plus a whole number of seconds over 86400.
bool isWholeSecond(double julian) {
    const double dayStart = std::floor(julian + 0.5) - 0.5;
    const double seconds = std::round((julian - dayStart) * 86400.0);
    return julian == dayStart + seconds / 86400.0;
}

TEST_F(ServerFunctions, SysdateAndObjectTimesAreWholeSecondsAsAClientBindsThem) {
    auto s = logon("plom", "plom");
    exec(*s, "create or replace procedure whole_second_probe is begin null; end;");
    for (const char* sql : {"select sysdate from dual",
                            "select o.mtime from sys.obj$ o where o.name = 'WHOLE_SECOND_PROBE'"}) {
        BindSet binds;
        auto result = s->execute(sql, binds);
        std::vector<Value> row;
        ASSERT_TRUE(result.cursor->fetch(row)) << sql;
        ASSERT_TRUE(row[0].isReal()) << sql;
        EXPECT_TRUE(isWholeSecond(row[0].asReal())) << sql;
    }
}

} // namespace

// The rows of one INSERT ... SELECT get row ids one after another, whether SQLite inserts each
// row as it reads it or reads the whole query first (it reads the target itself): ids with gaps
// cost every later lookup through an index a search from the root.
TEST_F(ServerFunctions, RowsOfOneInsertSelectGetRowIdsOneAfterAnother) {
    auto s = logon("plom", "plom");
    exec(*s, "create table t (x number)");
    exec(*s, "insert into t values (0)");
    const struct {
        const char* insert;
        const char* inserted;   // the rows the insert added
        std::size_t count;
    } cases[] = {
        {"insert into t select level from dual connect by level <= 300", "select rowid from t where x between 1 and 300", 300},
        {"insert into t select x + 1000 from t", "select rowid from t where x >= 1000", 301},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.insert);
        exec(*s, c.insert);
        std::vector<std::int64_t> ids;
        for (const std::string& text : rows(*s, c.inserted)) {
            auto id = engine::server::decodeRowId(text);
            ASSERT_TRUE(id.has_value()) << text;
            ids.push_back(id->rowid);
        }
        ASSERT_EQ(ids.size(), c.count);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
        EXPECT_EQ(ids.back() - ids.front() + 1, static_cast<std::int64_t>(c.count));
    }
    EXPECT_EQ(rows(*s, "select count(*) from t"), std::vector<std::string>{"602"});
}
