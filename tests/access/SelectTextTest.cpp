// SelectText: the FROM table and alias of a query, and where an added condition goes.
#include "access/SelectText.h"

#include <gtest/gtest.h>

using dbaccess::SelectText;

namespace {

// Each case pairs a query with the FROM table, alias and rowid reference it should yield; an empty
// string means none was found.
struct TableCase {
    const char* sql;
    const char* table;
    const char* alias;
    const char* rowid;
};

// The cases cover a schema-qualified table, a join list where only the first table counts, a
// scalar subquery in the select list whose FROM is skipped, a database link, quoted identifiers, a
// derived table (no table, bare rowid), FROM inside comments and string literals, and a WITH
// clause; with no alias the rowid reference uses the last dotted part of the table, so "plom.t"
// gives "t.rowid".
TEST(SelectText, FindsTheFirstTableOfTheOutermostFrom) {
    const TableCase cases[] = {
        {"SELECT exs.*,exs.rowid FROM ORVI_UTIL.ORVI_EXS exs WHERE SCRIPT_NAME=:S", "ORVI_UTIL.ORVI_EXS", "exs", "exs.rowid"},
        {"select rowid,xxx.* from orvi_util.sistemski_parametri xxx", "orvi_util.sistemski_parametri", "xxx", "xxx.rowid"},
        {"select t.*, rowid from plom.t order by 1", "plom.t", "", "t.rowid"},
        {"select a.*, a.rowid from t a, u b where a.id = b.id", "t", "a", "a.rowid"},
        {"select (select max(x) from inner_t) m, rowid from outer_t where 1=1", "outer_t", "", "outer_t.rowid"},
        {"select * from t@remote.link x", "t@remote.link", "x", "x.rowid"},
        {"select \"Mixed\".* , rowid from \"Owner\".\"Mixed\"", "\"Owner\".\"Mixed\"", "", "\"Mixed\".rowid"},
        {"select * from (select * from t) v", "", "", "rowid"},
        {"-- from comment\nselect 'from x' c, rowid /* from y */ from z", "z", "", "z.rowid"},
        {"with w as (select * from a) select * from w join b on w.id = b.id", "w", "", "w.rowid"},
    };
    for (const TableCase& c : cases) {
        const SelectText text(QString::fromUtf8(c.sql));
        EXPECT_TRUE(text.isQuery()) << c.sql;
        EXPECT_EQ(text.table(), QString::fromUtf8(c.table)) << c.sql;
        EXPECT_EQ(text.alias(), QString::fromUtf8(c.alias)) << c.sql;
        EXPECT_EQ(text.rowidReference(), QString::fromUtf8(c.rowid)) << c.sql;
    }
    // A statement that is not a query is reported as not being one.
    EXPECT_FALSE(SelectText("update t set x = 1").isQuery());
}

// With no WHERE, withCondition adds "\nwhere c = 1\n"; with one, it wraps the existing condition
// in parentheses and ANDs the new one, and it splits before the first outer ORDER BY, GROUP BY or
// FOR UPDATE, which then follows a newline. Clause words inside a subquery, a comment or a string
// literal do not count, and the newline before ")" keeps a trailing line comment from swallowing
// the parenthesis.
TEST(SelectText, AddsTheConditionToTheWhereClauseBeforeTheClausesThatFollowIt) {
    const struct {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"select * from t", "select * from t\nwhere c = 1\n"},
        {"select * from t x order by 1", "select * from t x \nwhere c = 1\norder by 1"},
        {"select * from t where a = 1 or b = 2 order by a",
         "select * from t where ( a = 1 or b = 2 \n) and c = 1\norder by a"},
        {"select * from t where a in (select b from u where b > 0 order by b) group by a",
         "select * from t where ( a in (select b from u where b > 0 order by b) \n) and c = 1\ngroup by a"},
        {"select * from t where a = 1 -- trailing comment", "select * from t where ( a = 1 -- trailing comment\n) and c = 1\n"},
        {"select * from t where s = 'order by' for update", "select * from t where ( s = 'order by' \n) and c = 1\nfor update"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectText(QString::fromUtf8(c.sql)).withCondition("c = 1"), QString::fromUtf8(c.expected)) << c.sql;
}

} // namespace
