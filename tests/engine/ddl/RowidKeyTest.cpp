// Which tables keep their integer primary key as SQLite's rowid, and how DDL that takes the key
// away gives the table a rowid of its own again without losing a row. What the key does for DML
// is in tests/engine/cases/rowidkeys.case.
#include "../PlomTestDatabase.h"

#include "engine/TestHooks.h"

namespace engine::testing {
namespace {

class RowidKeyTest : public PlomTestDatabase {
protected:
    RowidKeyTest() : PlomTestDatabase("kalvendo-rowidkey-") {}

    // The column SQLite keeps as the rowid of PLOM.T, or "".
    std::string rowidKey() {
        return db_->testHooks().querySqlite(
            R"(SELECT CASE WHEN count(*) = 1 AND max(upper(type)) = 'INTEGER' THEN max(name) ELSE '' END
               FROM pragma_table_info('PLOM.T') WHERE pk > 0)");
    }
    // Rows of PLOM.T as SQLite holds them: rowid, id and name.
    std::string stored() {
        return db_->testHooks().querySqlite(
            R"(SELECT group_concat(rowid || '|' || id || '|' || name, ';') FROM (SELECT rowid, * FROM "PLOM.T" ORDER BY rowid))");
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
        exec(*plom, std::string("create table t (") + c.columns + ")");
        EXPECT_EQ(rowidKey(), c.key) << c.columns;
        exec(*plom, "drop table t purge");
    }
}

// Once the key is gone from the column SQLite would still refuse a repeated value or number a
// NULL itself: the table is rebuilt with the same rows under the same rowids.
TEST_F(RowidKeyTest, TakingTheKeyAwayKeepsRowsAndRowids) {
    for (const char* change : {"alter table t drop primary key", "alter table t disable primary key",
                               "alter table t modify id number(10, 2)"}) {
        exec(*plom, "create table t (id number(10) constraint pk_t primary key, name varchar2(20))");
        exec(*plom, "insert into t (id, name) values (5, 'five')");
        exec(*plom, "insert into t (id, name) values (-3, 'minus three')");
        exec(*plom, "commit");
        exec(*plom, change);
        EXPECT_EQ(rowidKey(), "") << change;
        EXPECT_EQ(stored(), "-3|-3|minus three;5|5|five") << change;
        exec(*plom, "drop table t purge");
    }
}

// A key that still fits survives the rebuilds other column changes make.
TEST_F(RowidKeyTest, OtherColumnChangesKeepTheRowidKey) {
    exec(*plom, "create table t (id number(10) primary key, name varchar2(10), old number)");
    exec(*plom, "insert into t (id, name) values (7, 'seven')");
    exec(*plom, "commit");
    for (const char* change : {"alter table t add (extra number(3))", "alter table t drop column old",
                               "alter table t modify id number(12)", "alter table t modify name varchar2(20)"}) {
        exec(*plom, change);
        EXPECT_EQ(rowidKey(), "ID") << change;
    }
    EXPECT_EQ(stored(), "7|7|seven");
}

} // namespace
} // namespace engine::testing
