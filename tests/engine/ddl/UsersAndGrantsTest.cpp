// Users, roles and privileges: USER$, SYSAUTH$ and OBJAUTH$ as GRANT and REVOKE leave them.
#include "DdlTestDatabase.h"

namespace engine::ddl::test {

class UsersAndGrantsTest : public DdlTest {
protected:
    // Tests run as SYSTEM with the DBA role unless they switch with context_.become.
    UsersAndGrantsTest() { context_.become("SYSTEM", {"DBA"}); }
    std::vector<std::string> sysauth(const char* grantee) {
        // Lists a grantee's SYSAUTH$ rows as privilege|is-role|admin, ordered by privilege. The
        // grantee is compared exactly, so it must be passed in upper case.
        return rows(std::string("SELECT \"PRIVILEGE\", \"IS_ROLE\", \"ADMIN_OPTION\" FROM \"SYS.SYSAUTH$\" a JOIN "
                                "\"SYS.USER$\" u ON u.\"USER#\" = a.\"GRANTEE#\" WHERE u.\"NAME\" = '") +
                    grantee + "' ORDER BY 1");
    }
};

TEST_F(UsersAndGrantsTest, CreateUserRecordsPasswordAndTablespaces) {
    // Unquoted password and tablespace names are stored upper-cased, and a user gets TYPE# 1. A
    // quoted password keeps its case.
    ddl("create user novak identified by geslo default tablespace plom_pr temporary tablespace temp "
        "quota unlimited on plom_pr");
    EXPECT_EQ(scalar("SELECT \"TYPE#\", \"PASSWORD\", \"DEFAULT_TABLESPACE\", \"TEMPORARY_TABLESPACE\" "
                     "FROM \"SYS.USER$\" WHERE \"NAME\" = 'NOVAK'"),
              "1|GESLO|PLOM_PR|TEMP");
    ddl("alter user novak identified by \"Novo\"");
    EXPECT_EQ(scalar("SELECT \"PASSWORD\" FROM \"SYS.USER$\" WHERE \"NAME\" = 'NOVAK'"), "Novo");
}

TEST_F(UsersAndGrantsTest, UserChangesOwnPasswordWithoutAlterUser) {
    context_.become("PLOM", {});
    // PLOM, holding no privileges, may change its own password but not another user's.
    ddl("alter user plom identified by secret");
    EXPECT_EQ(ddlError("alter user direru identified by secret"), 1031);
}

TEST_F(UsersAndGrantsTest, GrantsRolesAndSystemPrivileges) {
    ddl("create user u identified by u");
    // Roles are stored with IS_ROLE 1 and no admin option. WITH ADMIN OPTION marks only the
    // privileges named in its own statement.
    ddl("grant connect, zdr, dba to u");
    ddl("grant create session, create any table to u with admin option");
    EXPECT_EQ(sysauth("U"), (std::vector<std::string>{"CONNECT|1|NO", "CREATE ANY TABLE|0|YES", "CREATE SESSION|0|YES",
                                                      "DBA|1|NO", "ZDR|1|NO"}));
    // Each REVOKE removes just the named row and leaves the rest.
    ddl("revoke zdr from u");
    ddl("revoke create any table from u");
    EXPECT_EQ(sysauth("U"), (std::vector<std::string>{"CONNECT|1|NO", "CREATE SESSION|0|YES", "DBA|1|NO"}));
}

TEST_F(UsersAndGrantsTest, CreateRoleGivesTheCreatorAdminOption) {
    // The creator of a role gets it with admin option, and dropping the role takes that grant away
    // again.
    ddl("create role igrupa not identified");
    EXPECT_EQ(sysauth("SYSTEM"), (std::vector<std::string>{"DBA|1|NO", "IGRUPA|1|YES"}));
    ddl("drop role igrupa");
    EXPECT_EQ(sysauth("SYSTEM"), (std::vector<std::string>{"DBA|1|NO"}));
}

TEST_F(UsersAndGrantsTest, ObjectGrantsByOwnerAndWithGrantOption) {
    context_.become("PLOM", {});
    ddl("create table t (a number)");
    // UPDATE (a) is stored as a plain UPDATE row, and ALL on a table becomes seven privilege rows.
    // Each row has GRANTOR# 10, PLOM having made both grants.
    ddl("grant select, update (a) on t to direru with grant option");
    ddl("grant all on plom.t to zdr");
    EXPECT_EQ(rows("SELECT u.\"NAME\", \"PRIVILEGE\", \"GRANTABLE\", \"GRANTOR#\" FROM \"SYS.OBJAUTH$\" a "
                   "JOIN \"SYS.USER$\" u ON u.\"USER#\" = a.\"GRANTEE#\" ORDER BY 1, 2"),
              (std::vector<std::string>{"DIRERU|SELECT|YES|10", "DIRERU|UPDATE|YES|10", "ZDR|ALTER|NO|10",
                                        "ZDR|DELETE|NO|10", "ZDR|INDEX|NO|10", "ZDR|INSERT|NO|10",
                                        "ZDR|REFERENCES|NO|10", "ZDR|SELECT|NO|10", "ZDR|UPDATE|NO|10"}));
    // DIRERU may pass on SELECT, which it holds with grant option, but not DELETE, which it lacks.
    // It also may not revoke a grant that PLOM made.
    context_.become("DIRERU", {});
    ddl("grant select on plom.t to public");
    EXPECT_EQ(ddlError("grant delete on plom.t to public"), 1031);
    EXPECT_EQ(ddlError("revoke select on plom.t from zdr"), 1927);
    context_.become("PLOM", {});
    // REVOKE ALL by the owner clears each of ZDR's seven rows.
    ddl("revoke all on t from zdr");
    EXPECT_EQ(scalar("SELECT count(*) FROM \"SYS.OBJAUTH$\" WHERE \"GRANTEE#\" = 23"), "0");
}

TEST_F(UsersAndGrantsTest, RefusalsCarryOracleNumbers) {
    ddl("create user u identified by u");
    ddl("create table plom.t (a number)");
    // Each statement runs on its own against user U and table PLOM.T. A user name clashes with an
    // existing role, and a role name with an existing user.
    const std::pair<const char*, int> cases[] = {
        {"create user u identified by x", 1920},
        {"create user zdr identified by x", 1920},
        {"create role u", 1921},
        {"create user v identified by v default tablespace nowhere", 959},
        {"create user v", 924},
        {"drop user nobody", 1918},
        {"drop role nobody", 1919},
        {"grant nosuchrole to u", 1919},
        {"grant create nothing to u", 990},
        {"grant connect to nobody", 1917},
        {"revoke zdr from u", 1951},
        {"revoke create table from u", 1952},
        {"grant execute on plom.t to u", 2224},
        {"grant select on plom.nosuch to u", 942},
        {"grant select on plom.t to system", 1749},
    };
    for (const auto& [statement, code] : cases) EXPECT_EQ(ddlError(statement), code) << statement;
}

TEST_F(UsersAndGrantsTest, WithoutAuthorityGrantsAreRefused) {
    // As PLOM, with no roles, granting a role or privilege and creating a user or role are all
    // refused.
    context_.become("PLOM", {});
    EXPECT_EQ(ddlError("grant zdr to direru"), 1932);
    EXPECT_EQ(ddlError("grant create table to direru"), 1031);
    EXPECT_EQ(ddlError("create user x identified by x"), 1031);
    EXPECT_EQ(ddlError("create role r"), 1031);
}

TEST_F(UsersAndGrantsTest, DropUserWithObjectsNeedsCascade) {
    ddl("create user u identified by u");
    ddl("create table u.p (id number primary key)");
    ddl("create table plom.c (p_id number constraint fk_u references u.p)");
    ddl("create sequence u.s");
    ddl("grant select on u.p to plom");
    // Without CASCADE, the error names the user. With it, U's table and sequence, the foreign key
    // from PLOM.C into U.P and the grant on U.P all go, leaving only C in OBJ$.
    EXPECT_EQ(ddlFailure("drop user u").message(), "ORA-01922: CASCADE must be specified to drop 'U'");
    ddl("drop user u cascade");
    EXPECT_EQ(scalar("SELECT group_concat(\"NAME\") FROM \"SYS.OBJ$\""), "C");
    EXPECT_EQ(scalar("SELECT count(*) FROM \"SYS.CON$\""), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM \"SYS.OBJAUTH$\""), "0");
    // The child lost its foreign key too, so a p_id with no parent goes in.
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.C" VALUES (5))"), "");
}

TEST_F(UsersAndGrantsTest, DropUserTakesTheirDatabaseLinksEvenWhenTheyOwnNothing) {
    ddl("create user u identified by u");
    // The raw insert returns an empty string on success. U owns no object, yet dropping U still
    // deletes its link.
    EXPECT_EQ(sqlite(R"(INSERT INTO "SYS.LINK$" ("OWNER#", "NAME", "HOST") SELECT "USER#", 'FAR', 'X' FROM "SYS.USER$" )"
                     R"(WHERE "NAME" = 'U')"),
              "");
    ddl("drop user u");
    EXPECT_EQ(scalar("SELECT count(*) FROM \"SYS.LINK$\" WHERE \"NAME\" = 'FAR'"), "0");
}

} // namespace engine::ddl::test
