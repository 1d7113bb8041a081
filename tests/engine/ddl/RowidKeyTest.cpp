// Which tables keep their integer primary key as SQLite's rowid, and how DDL that takes the key
// away gives the table a rowid of its own again without losing a row.
#include "DdlTestDatabase.h"

namespace engine::ddl::test {

class RowidKeyTest : public DdlTest {
protected:
    // The column SQLite keeps as the rowid of PLOM.T, or "".
    std::string rowidKey() {
        return scalar(R"(SELECT CASE WHEN count(*) = 1 AND max(upper(type)) = 'INTEGER' THEN max(name) ELSE '' END
                         FROM pragma_table_info('PLOM.T') WHERE pk > 0)");
    }
};

TEST_F(RowidKeyTest, OnlyAnIntegerKeyOfOneColumnBecomesTheRowid) {
    struct Case {
        const char* columns;
        const char* key;
    };
    const Case cases[] = {
        {"id number(10) primary key, name varchar2(10)", "ID"},
        {"id integer constraint pk_t primary key", "ID"},
        {"id number(18, 0), name varchar2(10), constraint pk_t primary key (id)", "ID"},
        {"id number primary key", ""},           // fractions allowed
        {"id number(10, 2) primary key", ""},
        {"id number(19) primary key", ""},       // beyond SQLite's integers
        {"code varchar2(10) primary key", ""},
        {"a number(5), b number(5), primary key (a, b)", ""},
        {"id number(10) unique", ""},
        {"id number(10) primary key disable", ""},
    };
    for (const auto& c : cases) {
        ddl(std::string("create table t (") + c.columns + ")");
        EXPECT_EQ(rowidKey(), c.key) << c.columns;
        ddl("drop table t");
    }
}

// Once the key is gone from the column SQLite would still refuse a repeated value or number a
// NULL itself: the table is rebuilt with the same rows under the same rowids.
TEST_F(RowidKeyTest, TakingTheKeyAwayKeepsRowsAndRowids) {
    const char* changes[] = {
        "alter table t drop primary key",
        "alter table t disable primary key",
        "alter table t modify id number(10, 2)",
    };
    for (const char* change : changes) {
        ddl("create table t (id number(10) constraint pk_t primary key, name varchar2(20))");
        ASSERT_EQ(sqlite(R"(INSERT INTO "PLOM.T" (id, name) VALUES (5, 'five'), (-3, 'minus three'))"), "");
        ddl(change);
        EXPECT_EQ(rowidKey(), "") << change;
        EXPECT_EQ(rows(R"(SELECT rowid, id, name FROM "PLOM.T" ORDER BY rowid)"),
                  (std::vector<std::string>{"-3|-3|minus three", "5|5|five"}))
            << change;
        ddl("drop table t");
    }
}

// A key that still fits survives the rebuilds other column changes make.
TEST_F(RowidKeyTest, OtherColumnChangesKeepTheRowidKey) {
    ddl("create table t (id number(10) primary key, name varchar2(10), old number)");
    ASSERT_EQ(sqlite(R"(INSERT INTO "PLOM.T" (id, name) VALUES (7, 'seven'))"), "");
    for (const char* change : {"alter table t add (extra number(3))", "alter table t drop column old",
                               "alter table t modify id number(12)", "alter table t modify name varchar2(20)"}) {
        ddl(change);
        EXPECT_EQ(rowidKey(), "ID") << change;
    }
    EXPECT_EQ(rows(R"(SELECT rowid, id, name FROM "PLOM.T")"), std::vector<std::string>{"7|7|seven"});
}

} // namespace engine::ddl::test
