// A database file that an earlier version made, without the catalog parts this one added, opens
// and takes them on: nothing in it is lost, and the new features work on it.
#include "ServerFixture.h"

#include <sqlite3.h>

#include <filesystem>

using namespace engine;
using namespace engine::testing;

namespace {

class OlderFile : public ServerFixture {};

TEST_F(OlderFile, GetsTheCatalogPartsItLacksAndKeepsItsRows) {
    {
        auto s = logon("plom", "plom");
        exec(*s, "create table kept (a number)");
        exec(*s, "insert into kept values (42)");
        exec(*s, "commit");
    }
    db_.reset();
    const std::string path = file("older.kdb");
    std::filesystem::copy_file(file("db.kdb"), path);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // What a file of the earlier version lacks: the last column of the column rows (taken out of
    // the table's definition, as SQLite's own DROP COLUMN would check every view) and a catalog table.
    char* message = nullptr;
    const int rc = sqlite3_exec(raw,
                                "PRAGMA writable_schema=ON;"
                                "UPDATE sqlite_master SET sql = replace(sql, substr(sql, instr(sql, '\"IDENTITY$\"'), "
                                "instr(sql, 'PRIMARY KEY') - instr(sql, '\"IDENTITY$\"')), '') WHERE name = 'SYS.COL$';"
                                "PRAGMA writable_schema=OFF; DROP TABLE \"SYS.SETTINGS$\";",
                                nullptr, nullptr, &message);
    ASSERT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_close(raw);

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

} // namespace
