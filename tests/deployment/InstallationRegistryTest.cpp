// InstallationRegistry: the rows both the manager and the multi-installation run read, a new row's
// defaults, application users, and the deletion of an installation as all or nothing.
#include "MoreUsersFixture.h"

#include "deployment/InstallationRegistry.h"

namespace {

using deployment::Installation;
using deployment::InstallationRegistry;

// Each call to registry() builds a new InstallationRegistry on the fixture's main session, so
// every step of a test starts from a fresh object over the same connection and its transaction
// state.
class InstallationRegistryTest : public MoreUsersFixture {
protected:
    InstallationRegistry registry() { return InstallationRegistry(main->osOracle); }
};

TEST_F(InstallationRegistryTest, ReadsTheDemoInstallationsInOrderWithTheirOwners) {
    // readInstallations is static and needs only the session; the seed holds two rows, and the
    // second, with index 2, is the one the later assertions pin down field by field.
    const std::vector<Installation> rows = InstallationRegistry::readInstallations(main->osOracle);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].userPlom, "PLOM");
    EXPECT_EQ(rows[1].userIndex, 2);
    EXPECT_EQ(rows[1].userName, "IZAS2");
    EXPECT_EQ(rows[1].instance, "DEMO");
    EXPECT_EQ(rows[1].userFaktur, "FZAS2");
    EXPECT_EQ(rows[1].passFaktur, "FZAS2");
    // The demo installation's owners are administrators and may log on by the alias.
    EXPECT_EQ(logonError("IZAS2", "IZAS2"), 0);
    EXPECT_EQ(logonError("FZAS2", "FZAS2"), 0);
    // In LIKE the underscore matches exactly one character, so '_ZAS2' catches IZAS2 and FZAS2;
    // the count of 2 shows both owners carry useradmi = 1.
    EXPECT_EQ(column("select username from plom.isec_users where useradmi = 1 and username like '_ZAS2'").size(), 2);
}

TEST_F(InstallationRegistryTest, NewRowTakesTheNextNumberTheHighestInstanceAndTheOwnersOfTheRule) {
    // Each case gives the rows to seed as "userindex, 'instance'" value lists and the defaults
    // expected. An empty table gives index 1 and an empty instance. Rows 1 and 4 give 5, which is
    // the highest index plus one and not the row count plus one, with instance B from the highest
    // row and names IZAS5 and FZAS5.
    const struct {
        QStringList rows;
        int userIndex;
        const char* instance;
    } cases[] = {
        {{}, 1, ""},
        {{"1, 'A'", "4, 'B'"}, 5, "B"},
    };
    for (const auto& c : cases) {
        // Clearing the table first means each case sees only its own rows, not the seed's or the
        // previous case's.
        dbaExecute("delete from orvi_util.orvi_instalations");
        for (const QString& row : c.rows)
            dbaExecute("insert into orvi_util.orvi_instalations (userindex, instance) values (" + row + ")");
        const InstallationRegistry::NewRow row = registry().newRowDefaults();
        const QString number = QString::number(c.userIndex);
        EXPECT_EQ(row.userIndex, c.userIndex);
        EXPECT_EQ(row.instance, QString::fromLatin1(c.instance));
        // Both userName and userPlom default to the same IZAS name; only userFaktur takes the FZAS
        // prefix.
        EXPECT_EQ(row.userName, "IZAS" + number);
        EXPECT_EQ(row.userPlom, "IZAS" + number);
        EXPECT_EQ(row.userFaktur, "FZAS" + number);
    }
}

TEST_F(InstallationRegistryTest, ApplicationUsersAreFoundByNameAndMadeWithTheirNameAsPassword) {
    InstallationRegistry users = registry();
    // An empty rowid excludes no row, so any row named ADMIN counts as taken.
    EXPECT_TRUE(users.userNameTaken("ADMIN", QString()));
    // value(0) yields an empty string if ADMIN had no row, which would make the next check match
    // the first one.
    const QString ownRowid = column("select rowid from orvi_util.orvi_inst_users where username = 'ADMIN'").value(0);
    EXPECT_FALSE(users.userNameTaken("ADMIN", ownRowid)) << "a row's own name is no duplicate";
    EXPECT_FALSE(users.userNameTaken("NOBODY", QString()));

    EXPECT_TRUE(users.createApplicationUser("NOVAK"));
    EXPECT_EQ(logonError("NOVAK", "NOVAK"), 0);
    EXPECT_FALSE(users.createApplicationUser("NOVAK")) << "the user exists";
    // makeLogin accepts a user that already exists, and the logon with JANEZ/JANEZ afterwards
    // shows its password is left as it was.
    EXPECT_TRUE(users.makeLogin("JANEZ"));
    EXPECT_EQ(logonError("JANEZ", "JANEZ"), 0) << "an existing user keeps its password";
    EXPECT_FALSE(users.makeLogin("ZDR")) << "a role's name is no login";
    // None of these calls may leave a transaction open on the shared session.
    EXPECT_FALSE(main->osOracle.inTransaction());
}

TEST_F(InstallationRegistryTest, DeletionRemovesTheRowsOfTheInstallationOrNone) {
    // An extra statement row and an extra user row for installation 2, so the deletion has rows in
    // every table to remove.
    dbaExecute("insert into orvi_util.orvi_exs (script_name, script_counter, script_stat, script_owner) values ('A', 1, 'X', 'IZAS2')");
    dbaExecute("insert into orvi_util.orvi_inst_users (userindex, username) values (2, 'I2X')");
    const auto counts = [this] {
        // The counts are, in order: IZAS2's statement rows, installation 2's users, installation
        // 2's own row, and all statement rows. Before deletion that is 2 seeded plus 1 inserted,
        // 1, 1, and 4 including PLOM's one row.
        return QStringList{QString::number(dbaCount("select count(*) from orvi_util.orvi_exs where script_owner = 'IZAS2'")),
                           QString::number(dbaCount("select count(*) from orvi_util.orvi_inst_users where userindex = 2")),
                           QString::number(dbaCount("select count(*) from orvi_util.orvi_instalations where userindex = 2")),
                           QString::number(dbaCount("select count(*) from orvi_util.orvi_exs"))};
    };
    // The seed's installation 2 has two statement rows of its own, PLOM one.
    EXPECT_EQ(counts(), (QStringList{"3", "1", "1", "4"}));

    // The injected error 1013 hits the delete of the installation row. The unchanged counts
    // afterwards show that any deletions run before it were undone as well.
    hooks().failExecution("delete orvi_util.orvi_instalations", 1, 1013);
    try {
        registry().deleteRows(2, "IZAS2");
        ADD_FAILURE() << "the injected failure was not reported";
    } catch (const dbaccess::OracleError& error) {
        EXPECT_EQ(error.code(), 1013);
    }
    EXPECT_EQ(counts(), (QStringList{"3", "1", "1", "4"}));
    EXPECT_FALSE(main->osOracle.inTransaction()) << "nothing of the deletion is left pending";

    // Without the injection the same call succeeds: installation 2's rows are gone, and only
    // PLOM's statement row stays, so the total drops from 4 to 1.
    registry().deleteRows(2, "IZAS2");
    EXPECT_EQ(counts(), (QStringList{"0", "0", "0", "1"}));
    // Installation 1's users are untouched. They are sorted because usersOf's order is not what
    // this test asserts.
    QStringList users = registry().usersOf(1);
    users.sort();
    EXPECT_EQ(users, (QStringList{"ADMIN", "JANEZ"}));
}

} // namespace
