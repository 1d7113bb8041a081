// DDL on a table while a query of it still has rows to fetch: the DDL runs, the query keeps
// the rows it had when it was opened.
#include "ServerFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

class DdlWithOpenCursor : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        owner = logon("plom", "plom");
        exec(*owner, "create table t (x number, z number)");
        for (int i = 1; i <= 5; ++i) exec(*owner, "insert into t (x) values (" + std::to_string(i) + ")");
        owner->commit();
    }

    void TearDown() override {
        owner.reset();
        ServerFixture::TearDown();
    }

    // The first row is fetched so that the query is known to be part-way through.
    static std::unique_ptr<Cursor> openHalfRead(Session& s, const std::string& sql) {
        BindSet binds;
        auto result = s.execute(sql, binds);
        std::vector<Value> row;
        EXPECT_TRUE(result.cursor->fetch(row));
        EXPECT_EQ(text(row.at(0)), "1");
        return std::move(result.cursor);
    }

    static std::vector<std::string> rest(Cursor& cursor) {
        std::vector<std::string> out;
        std::vector<Value> row;
        while (cursor.fetch(row)) out.push_back(text(row.at(0)));
        return out;
    }

    std::unique_ptr<Session> owner;
};

const std::vector<std::string> kRestOfRows{"2", "3", "4", "5"};

TEST_F(DdlWithOpenCursor, DdlWhileQueryHasRowsPendingRunsAndTheQueryKeepsItsRows) {
    const char* ddl[] = {
        "alter table t add (y number)",
        "alter table t drop column z",
        "alter table t modify (x number(10))",
        "create index t_x on t (x)",
        "truncate table t",
        "drop table t",
        "rename t to t2",
        "create or replace trigger t_bi before insert on t for each row begin :new.z := 0; end;",
        "create or replace procedure p is begin delete from t; end;",
    };
    for (const char* statement : ddl) {
        SCOPED_TRACE(statement);
        auto cursor = openHalfRead(*owner, "select x from t order by x");
        EXPECT_EQ(errorOf(*owner, statement), 0);
        EXPECT_EQ(rest(*cursor), kRestOfRows);
        cursor.reset();
        TearDown();
        SetUp();
    }
}

TEST_F(DdlWithOpenCursor, DdlWhileAnotherSessionsQueryHasRowsPendingRuns) {
    auto reader = logon("plom", "plom");
    auto cursor = openHalfRead(*reader, "select x from t");
    EXPECT_EQ(errorOf(*owner, "alter table t add (y number)"), 0);
    EXPECT_EQ(rest(*cursor), kRestOfRows);
    EXPECT_EQ(rows(*reader, "select count(y) || '/' || count(*) from t"), std::vector<std::string>{"0/5"});
}

TEST_F(DdlWithOpenCursor, SeveralOpenQueriesAndRepeatedDdlEachKeepTheirRows) {
    auto first = openHalfRead(*owner, "select x from t order by x");
    auto second = openHalfRead(*owner, "select x from t");
    exec(*owner, "alter table t add (y number)");
    auto third = openHalfRead(*owner, "select x from t order by x");
    exec(*owner, "create index t_x on t (x)");
    exec(*owner, "drop table t");
    EXPECT_EQ(rest(*first), kRestOfRows);
    EXPECT_EQ(rest(*second), kRestOfRows);
    EXPECT_EQ(rest(*third), kRestOfRows);
}

TEST_F(DdlWithOpenCursor, ErrorOfALaterRowComesOnItsFetch) {
    exec(*owner, "insert into t (x) values (0)");
    owner->commit();
    BindSet binds;
    auto result = owner->execute("select 10 / x from t", binds);
    std::vector<Value> row;
    ASSERT_TRUE(result.cursor->fetch(row));
    exec(*owner, "alter table t add (y number)");
    int fetched = 1;
    int code = 0;
    try {
        while (result.cursor->fetch(row)) ++fetched;
    } catch (const OraError& e) {
        code = e.code();
    }
    EXPECT_EQ(fetched, 5);
    EXPECT_EQ(code, 1476);
}

} // namespace
