// What a session may see: own objects, grants, ANY privileges, and the dictionary rule.
#include "ServerFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

// The helpers write catalog rows through raw SQLite instead of GRANT or CREATE SYNONYM. Names are
// spliced into the SQL text, so callers pass them in upper case, as the catalog stores them.
class Visibility : public ServerFixture {
protected:
    // Grants and synonyms written straight into the catalog, as DDL would record them.
    void grantSelect(const std::string& owner, const std::string& table, const std::string& grantee) {
        // This inserts one OBJAUTH$ row with the owner as grantor. If the owner, table or grantee
        // matches no row, the join yields nothing and no grant is made. PUBLIC is looked up in
        // USER$ like any user.
        db_->testHooks().executeSqlite(
            "INSERT INTO \"SYS.OBJAUTH$\" (\"OBJ#\", \"GRANTOR#\", \"GRANTEE#\", \"PRIVILEGE\") "
            "SELECT o.\"OBJ#\", o.\"OWNER#\", g.\"USER#\", 'SELECT' FROM \"SYS.OBJ$\" o "
            "JOIN \"SYS.USER$\" u ON u.\"USER#\" = o.\"OWNER#\", \"SYS.USER$\" g "
            "WHERE u.\"NAME\" = '" + owner + "' AND o.\"NAME\" = '" + table + "' AND g.\"NAME\" = '" + grantee + "'");
    }
    void publicSynonym(const std::string& name, const std::string& owner, const std::string& table) {
        // The synonym's object takes max(OBJ#) + 1. The second statement's max(OBJ#) therefore
        // finds that same new row and links it to the target owner and table.
        db_->testHooks().executeSqlite(
            "INSERT INTO \"SYS.OBJ$\" (\"OBJ#\", \"OWNER#\", \"NAME\", \"TYPE#\") "
            "SELECT max(\"OBJ#\") + 1, 1, '" + name + "', 5 FROM \"SYS.OBJ$\";"
            "INSERT INTO \"SYS.SYN$\" (\"OBJ#\", \"OWNER\", \"NAME\") SELECT max(\"OBJ#\"), '" + owner + "', '" +
            table + "' FROM \"SYS.OBJ$\"");
    }
};

// The plain user reads dual and the ALL_ and USER_ views but gets ORA-00942 on DBA_ views, V$ and
// GV$ views and SYS tables, as if they did not exist. The DBA session reads every one.
TEST_F(Visibility, DictionaryViewsNeedDbaOrSelectAnyDictionary) {
    auto plain = logon("direru", "direru");     // CONNECT and RESOURCE only
    auto dba = logon("system", "manager");
    struct Case {
        const char* query;
        bool plainSees;
    } cases[] = {
        {"select count(*) from dual", true},
        {"select count(*) from all_tables", true},
        {"select count(*) from user_tables", true},
        {"select count(*) from dba_tables", false},
        {"select count(*) from v$session", false},
        {"select count(*) from gv$session", false},
        {"select count(*) from v$parameter", false},
        {"select count(*) from sys.obj$", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(*plain, c.query), c.plainSees ? 0 : 942) << c.query;
        EXPECT_EQ(errorOf(*dba, c.query), 0) << c.query;
    }
}

// A user without ANY privileges gets 942 until the grant row exists. A user holding SELECT ANY
// TABLE reads the table with no grant.
TEST_F(Visibility, OtherUsersTablesNeedAGrantOrAnAnyPrivilege) {
    auto owner = logon("direru", "direru");
    exec(*owner, "create table secret (x number)");
    auto janez = logon("janez", "janez");      // no ANY privileges
    EXPECT_EQ(errorOf(*janez, "select * from direru.secret"), 942);
    grantSelect("DIRERU", "SECRET", "JANEZ");
    EXPECT_EQ(errorOf(*janez, "select * from direru.secret"), 0);
    auto utility = logon("orvi_util", "orvi_util");   // SELECT ANY TABLE
    EXPECT_EQ(errorOf(*utility, "select * from direru.secret"), 0);
}

// SHARED is not in the reader's own schema, so the unqualified name resolves through the public
// synonym, and the grant to PUBLIC lets the read succeed.
TEST_F(Visibility, UnqualifiedNamesFallBackToPublicSynonyms) {
    auto owner = logon("direru", "direru");
    exec(*owner, "create table shared (x number)");
    grantSelect("DIRERU", "SHARED", "PUBLIC");
    publicSynonym("SHARED", "DIRERU", "SHARED");
    auto janez = logon("janez", "janez");
    EXPECT_EQ(errorOf(*janez, "select * from shared"), 0);
}

} // namespace
