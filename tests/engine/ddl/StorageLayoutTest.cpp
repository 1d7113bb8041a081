// How schema objects lie in SQLite beneath the dictionary: their storage names, the indexes, the
// triggers behind constraints and how numbers are stored. No dictionary view shows these.
#include "../PlomTestDatabase.h"

#include "engine/TestHooks.h"

namespace engine::testing {
namespace {

// Checks SQLite's own catalog beneath the engine through the test hooks rather than through a
// session.
class StorageLayout : public PlomTestDatabase {
protected:
    StorageLayout() : PlomTestDatabase("kalvendo-storage-") {}

    // Runs raw SQL on the SQLite database under the engine and returns its answer as text.
    std::string sqlite(const std::string& query) { return db_->testHooks().querySqlite(query); }
    // TYPE# 1 is an index, 2 a table.
    std::string storageName(const std::string& name, int type) {
        // The name is compared exactly with OBJ$, so a quoted mixed-case name must be passed in
        // its own case, and an unquoted one in upper case.
        return sqlite(R"(SELECT o."SQLITE_NAME" FROM "SYS.OBJ$" o JOIN "SYS.USER$" u ON u."USER#" = o."OWNER#"
                         WHERE u."NAME" = 'PLOM' AND o."NAME" = ')" + name + "' AND o.\"TYPE#\" = " + std::to_string(type));
    }
};

TEST_F(StorageLayout, TablesAreStoredAsOwnerDotNameKeepingQuotedCaseAndFollowRenames) {
    exec(*plom, "create table \"Mixed\" (\"lower\" number)");
    // A quoted name keeps its case both in the stored table name and in its columns.
    EXPECT_EQ(storageName("Mixed", 2), "PLOM.Mixed");
    EXPECT_EQ(sqlite("SELECT group_concat(name) FROM pragma_table_info('PLOM.Mixed')"), "lower");
    exec(*plom, "create table c (a number)");
    // Both ALTER TABLE ... RENAME TO and RENAME move the SQLite table along, so of the three names
    // only PLOM.C2 exists at the end.
    exec(*plom, "alter table c rename to child");
    EXPECT_EQ(storageName("CHILD", 2), "PLOM.CHILD");
    exec(*plom, "rename child to c2");
    EXPECT_EQ(storageName("C2", 2), "PLOM.C2");
    EXPECT_EQ(sqlite("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('PLOM.C', 'PLOM.CHILD', 'PLOM.C2')"),
              "1");
}

TEST_F(StorageLayout, IndexesAreSqliteIndexesAndMayShareATablesName) {
    exec(*plom, "create table t (id number, a varchar2(10), b number)");
    exec(*plom, "create index t_ab on t (a, b desc)");
    EXPECT_EQ(sqlite("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'PLOM.T_AB'"), "1");
    exec(*plom, "create table u (a number)");
    // The index U would clash with table U in SQLite's single name space, so its storage name gets
    // the #index suffix. T_AB has no clash and keeps PLOM.T_AB.
    exec(*plom, "create index u on t (a)");
    EXPECT_EQ(storageName("U", 1), "PLOM.U#index");
}

TEST_F(StorageLayout, FailedAndDroppedTablesLeaveNothingInSqlite) {
    // The reference to a missing table fails the CREATE after its primary key was already given,
    // yet neither a table nor an index of FL stays behind.
    EXPECT_EQ(errorOf(*plom, "create table fl (a number primary key, b number references missing)"), 942);
    EXPECT_EQ(sqlite("SELECT count(*) FROM sqlite_master WHERE name LIKE 'PLOM.FL%' OR tbl_name = 'PLOM.FL'"), "0");
    exec(*plom, "create table p (id number constraint pk_p primary key)");
    exec(*plom, "create table c (p_id number constraint fk_c references p)");
    // Dropping P with its constraints takes the table, the PK_P index and every entry tied to
    // PLOM.P out of sqlite_master.
    exec(*plom, "drop table p cascade constraints purge");
    EXPECT_EQ(sqlite("SELECT count(*) FROM sqlite_master WHERE tbl_name = 'PLOM.P' OR name IN ('PLOM.P', 'PLOM.PK_P')"), "0");
}

TEST_F(StorageLayout, TableWithoutConstraintsHasNoTriggers) {
    exec(*plom, "create table plain (a number, b date)");
    EXPECT_EQ(sqlite("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'PLOM.PLAIN'"), "0");
}

TEST_F(StorageLayout, NumbersKeepIntegerOrRealStorage) {
    exec(*plom, "create table c (id number primary key, name varchar2(5) not null, qty number(5,2))");
    // Both values arrive as text. The key is stored with integer type and the NUMBER(5,2) column
    // with real type, so '1.50' is held as the real 1.5.
    exec(*plom, "insert into c (id, name, qty) values ('12', 'x', '1.50')");
    EXPECT_EQ(sqlite(R"(SELECT typeof(id) || '|' || typeof(qty) FROM "PLOM.C" WHERE id = 12)"), "integer|real");
}

// The text of a password is kept as given when quoted, upper-cased otherwise (logons compare
// without regard to case, so only the stored text shows the difference).
TEST_F(StorageLayout, PasswordsAreKeptAsWritten) {
    auto system = logon("SYSTEM", "MANAGER");
    exec(*system, "create user novak identified by geslo");
    // Read straight from USER$: unquoted geslo is stored as GESLO, and quoted "Novo" keeps its
    // case.
    auto password = [&] { return sqlite(R"(SELECT "PASSWORD" FROM "SYS.USER$" WHERE "NAME" = 'NOVAK')"); };
    EXPECT_EQ(password(), "GESLO");
    exec(*system, "alter user novak identified by \"Novo\"");
    EXPECT_EQ(password(), "Novo");
}

// A user's database links go with the user, even when the user owns no object.
TEST_F(StorageLayout, DropUserTakesTheirDatabaseLinksEvenWhenTheyOwnNothing) {
    auto system = logon("SYSTEM", "MANAGER");
    exec(*system, "create user u identified by u");
    // The link row goes straight into LINK$, so U has a link but no row in OBJ$.
    db_->testHooks().executeSqlite(R"(INSERT INTO "SYS.LINK$" ("OWNER#", "NAME", "HOST")
                                      SELECT "USER#", 'FAR', 'X' FROM "SYS.USER$" WHERE "NAME" = 'U')");
    exec(*system, "drop user u");
    // The link must be gone both from the dictionary view and from the raw table.
    EXPECT_EQ(rows(*system, "select count(*) from dba_db_links where db_link = 'FAR'"), std::vector<std::string>{"0"});
    EXPECT_EQ(sqlite(R"(SELECT count(*) FROM "SYS.LINK$" WHERE "NAME" = 'FAR')"), "0");
}

} // namespace
} // namespace engine::testing
