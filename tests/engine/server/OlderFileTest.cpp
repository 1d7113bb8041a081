// A database file that an earlier version made, without the catalog parts this one added, opens
// and takes them on: nothing in it is lost, and the new features work on it.
#include "ServerFixture.h"

#include "engine/catalog/dictionary/Dictionary.h"

#include <sqlite3.h>

#include <filesystem>

using namespace engine;
using namespace engine::testing;

namespace {

class OlderFile : public ServerFixture {
protected:
    // Closes the fixture's database and makes a copy of its file to be aged by hand.
    std::string closedCopy() {
        db_.reset();
        const std::string path = file("older.kdb");
        std::filesystem::copy_file(file("db.kdb"), path);
        return path;
    }

    // Runs plain SQLite on the closed file, as an earlier version would have left it.
    static void age(const std::string& path, const char* sql) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(raw, sql, nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(raw);
    }

    static int dictionaryChanges(const std::string& path) {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        const int changes = catalog::upgradeDictionary(raw);
        sqlite3_close(raw);
        return changes;
    }
};

TEST_F(OlderFile, GetsTheCatalogPartsItLacksAndKeepsItsRows) {
    {
        auto s = logon("plom", "plom");
        exec(*s, "create table kept (a number)");
        exec(*s, "insert into kept values (42)");
        exec(*s, "commit");
    }
    const std::string path = closedCopy();
    // What a file of the earlier version lacks: the last column of the column rows (taken out of
    // the table's definition, as SQLite's own DROP COLUMN would check every view) and a catalog table.
    age(path, "PRAGMA writable_schema=ON;"
              "UPDATE sqlite_master SET sql = replace(sql, substr(sql, instr(sql, '\"IDENTITY$\"'), "
              "instr(sql, 'PRIMARY KEY') - instr(sql, '\"IDENTITY$\"')), '') WHERE name = 'SYS.COL$';"
              "PRAGMA writable_schema=OFF; DROP TABLE \"SYS.SETTINGS$\";");

    Server other;
    auto db = other.open(path);
    auto s = db->logon("plom", "plom");
    EXPECT_EQ(rows(*s, "select a from kept"), std::vector<std::string>{"42"});
    exec(*s, "create table t_id (id number generated always as identity, a varchar2(10))");
    exec(*s, "insert into t_id (a) values ('x')");
    EXPECT_EQ(rows(*s, "select id, a from t_id"), std::vector<std::string>{"1|x"});
    exec(*s, "create or replace procedure p_new is begin null; end;");
    EXPECT_EQ(rows(*s, "select status from user_objects where object_name = 'P_NEW'"), std::vector<std::string>{"VALID"});
}

TEST_F(OlderFile, GetsTheDictionaryViewsItLacksAndTheirNewDefinitions) {
    {
        // Nor had it the list types Oracle supplies in SYS.
        auto sys = logon("sys", "change_on_install");
        exec(*sys, "drop public synonym odcinumberlist");
        exec(*sys, "drop type sys.odcinumberlist");
    }
    const std::string path = closedCopy();
    // A fresh file is in step: nothing to add or rebuild.
    EXPECT_EQ(dictionaryChanges(path), 0);
    // The earlier version had no trigger ordering views and a USER_TAB_COMMENTS of two columns.
    age(path,
        "DROP VIEW \"SYS.USER_TRIGGER_ORDERING\"; DROP VIEW \"SYS.ALL_TRIGGER_ORDERING\";"
        "DROP VIEW \"SYS.DBA_TRIGGER_ORDERING\"; DROP VIEW \"SYS.INT$DBA_TRIGGER_ORDERING\";"
        "DELETE FROM \"SYS.SYN$\" WHERE \"OBJ#\" IN (SELECT \"OBJ#\" FROM \"SYS.OBJ$\" WHERE \"NAME\" LIKE '%TRIGGER_ORDERING');"
        "DELETE FROM \"SYS.OBJAUTH$\" WHERE \"OBJ#\" IN (SELECT \"OBJ#\" FROM \"SYS.OBJ$\" WHERE \"NAME\" LIKE '%TRIGGER_ORDERING');"
        "DELETE FROM \"SYS.COL$\" WHERE \"OBJ#\" IN (SELECT \"OBJ#\" FROM \"SYS.OBJ$\" WHERE \"NAME\" LIKE '%TRIGGER_ORDERING');"
        "DELETE FROM \"SYS.OBJ$\" WHERE \"NAME\" LIKE '%TRIGGER_ORDERING';"
        "DROP VIEW \"SYS.USER_TAB_COMMENTS\";"
        "CREATE VIEW \"SYS.USER_TAB_COMMENTS\" (\"TABLE_NAME\", \"COMMENTS\") AS SELECT 'OLD', 'OLD';"
        "DELETE FROM \"SYS.COL$\" WHERE \"OBJ#\" = (SELECT \"OBJ#\" FROM \"SYS.OBJ$\" WHERE \"NAME\" = 'USER_TAB_COMMENTS' "
        "AND \"OWNER#\" = 0) AND \"NAME\" NOT IN ('TABLE_NAME', 'COMMENTS');");

    {
        Server other;
        auto db = other.open(path);
        auto s = db->logon("plom", "plom");
        exec(*s, "create table t_c (a number)");
        exec(*s, "comment on table t_c is 'kept'");
        EXPECT_EQ(rows(*s, "select table_type, comments from user_tab_comments where table_name = 'T_C'"),
                  std::vector<std::string>{"TABLE|kept"});
        exec(*s, "create trigger t_c1 before insert on t_c for each row begin null; end;");
        exec(*s, "create trigger t_c2 before insert on t_c for each row follows t_c1 begin null; end;");
        EXPECT_EQ(rows(*s, "select trigger_name, referenced_trigger_name from user_trigger_ordering"),
                  std::vector<std::string>{"T_C2|T_C1"});
        EXPECT_EQ(rows(*s, "select column_value from table(odcinumberlist(1, 2))"), (std::vector<std::string>{"1", "2"}));
        EXPECT_EQ(rows(*s, "select count(*) from user_tab_columns where table_name = 'USER_TAB_COMMENTS'"),
                  std::vector<std::string>{"0"});
        EXPECT_EQ(rows(*s, "select count(*) from all_tab_columns where owner = 'SYS' and table_name = 'USER_TAB_COMMENTS'"),
                  std::vector<std::string>{"3"});
    }
    EXPECT_EQ(dictionaryChanges(path), 0);
}

} // namespace
