// Views and CREATE TABLE AS SELECT: compiled queries become SQLite views and tables.
#include "DdlTestDatabase.h"

namespace engine::ddl::test {

class ViewAndQueryTest : public DdlTest {
protected:
    // Each test starts with T holding three rows put in by a raw insert; born has a value only in
    // the first row.
    ViewAndQueryTest() {
        ddl("create table t (id number(5) not null, name varchar2(20), born date)");
        sqlite(R"(INSERT INTO "PLOM.T" VALUES (1, 'Ana', 2450000.5), (2, 'Bor', NULL), (3, NULL, NULL))");
    }
};

TEST_F(ViewAndQueryTest, ViewKeepsItsTextAndDescribesItsColumns) {
    // The stored text leaves out the column list and WITH READ ONLY. The renamed columns take
    // their types from id and name, NUMBER with length 22 and VARCHAR2 with 20, and one dependency
    // on T is recorded.
    ddl("create view v (ident, ime) as select id, name from t where id < 3 with read only");
    EXPECT_EQ(scalar("SELECT \"TEXT\" FROM \"SYS.VIEW$\""), "select id, name from t where id < 3");
    EXPECT_EQ(rows("SELECT c.\"NAME\", \"TYPE_NAME\", \"LENGTH\" FROM \"SYS.COL$\" c JOIN \"SYS.OBJ$\" o USING (\"OBJ#\") "
                   "WHERE o.\"NAME\" = 'V' ORDER BY \"COL#\""),
              (std::vector<std::string>{"IDENT|NUMBER|22", "IME|VARCHAR2|20"}));
    // The view is a SQLite view named PLOM.V and answers to its own column names.
    EXPECT_EQ(rows(R"(SELECT ident, ime FROM "PLOM.V" ORDER BY ident)"), (std::vector<std::string>{"1|Ana", "2|Bor"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM \"SYS.DEPENDENCY$\" d JOIN \"SYS.OBJ$\" o ON o.\"OBJ#\" = d.\"P_OBJ#\" "
                     "WHERE o.\"NAME\" = 'T'"),
              "1");
}

TEST_F(ViewAndQueryTest, ReplaceKeepsTheObjectNumber) {
    // OR REPLACE keeps the OBJ# but replaces the columns, so afterwards only NAME is listed for
    // that object.
    ddl("create view v as select id from t");
    std::string id = scalar("SELECT \"OBJ#\" FROM \"SYS.OBJ$\" WHERE \"NAME\" = 'V'");
    EXPECT_EQ(ddlError("create view v as select name from t"), 955);
    ddl("create or replace view v as select name from t");
    EXPECT_EQ(scalar("SELECT \"OBJ#\" FROM \"SYS.OBJ$\" WHERE \"NAME\" = 'V'"), id);
    EXPECT_EQ(scalar("SELECT group_concat(c.\"NAME\") FROM \"SYS.COL$\" c WHERE \"OBJ#\" = " + id), "NAME");
}

TEST_F(ViewAndQueryTest, ForcedViewOverMissingTableIsCreatedInvalid) {
    EXPECT_EQ(ddlError("create view v as select * from missing"), 942);
    // FORCE creates the view despite the missing table, and OBJ$ gives it STATUS 5. It can be
    // dropped once.
    ddl("create or replace force view v as select * from missing");
    EXPECT_EQ(scalar("SELECT \"STATUS\" FROM \"SYS.OBJ$\" WHERE \"NAME\" = 'V'"), "5");
    ddl("drop view v");
    EXPECT_EQ(ddlError("drop view v"), 942);
}

TEST_F(ViewAndQueryTest, QueryErrorsPointIntoTheStatement) {
    // The offset counts from 0 to where nosuch begins: "create view v as select " is 24 characters
    // long.
    OraError e = ddlFailure("create view v as select nosuch from t");
    EXPECT_EQ(e.code(), 904);
    EXPECT_EQ(e.offset(), 24);
    // An expression with no alias is refused as a view column, and so is a column list longer than
    // the select list.
    EXPECT_EQ(ddlError("create view v as select id + 1 from t"), 998);
    EXPECT_EQ(ddlError("create view v (a, b) as select id from t"), 1730);
}

TEST_F(ViewAndQueryTest, CreateTableAsSelectCopiesRowsAndNotNull) {
    // The copy keeps NOT NULL from id (NULLABLE 0) and takes only the rows with id above 1.
    ddl("create table c as select * from t where id > 1");
    EXPECT_EQ(rows("SELECT c.\"NAME\", \"TYPE_NAME\", \"NULLABLE\" FROM \"SYS.COL$\" c JOIN \"SYS.OBJ$\" o USING (\"OBJ#\") "
                   "WHERE o.\"NAME\" = 'C' ORDER BY \"COL#\""),
              (std::vector<std::string>{"ID|NUMBER|0", "NAME|VARCHAR2|1", "BORN|DATE|1"}));
    EXPECT_EQ(rows(R"(SELECT id, coalesce(name, '-') FROM "PLOM.C" ORDER BY rowid)"),
              (std::vector<std::string>{"2|Bor", "3|-"}));
    // That NOT NULL holds even for a raw SQLite insert.
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.C" (id) VALUES (NULL))").substr(0, 9), "ORA-01400");
}

TEST_F(ViewAndQueryTest, CreateTableAsSelectWithColumnNames) {
    // The listed names replace the selected ones, and TABLESPACE is accepted before AS. A list
    // whose count differs from the select is refused, and so is a table name already in use.
    ddl("create table c (a, b) tablespace users as select id, name from t");
    EXPECT_EQ(rows(R"(SELECT a FROM "PLOM.C" ORDER BY a)"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(ddlError("create table d (a) as select id, name from t"), 1730);
    EXPECT_EQ(ddlError("create table c as select id from t"), 955);
}

} // namespace engine::ddl::test
