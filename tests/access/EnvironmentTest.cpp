// The client environment: net service names and database links between embedded databases.
#include "BackendTest.h"

#include "access/Query.h"

#include <pwd.h>
#include <unistd.h>

using namespace dbaccess;

// Adds a second embedded database file beside the test database in the same temporary folder, so a
// link can go from one embedded database to the other.
class EnvironmentTest : public EmbeddedDatabaseTest {
protected:
    QString otherConnectString() const { return QStringLiteral("embedded:") + dir.filePath(QStringLiteral("other.sqlite")); }

    // Prepares and executes one statement that takes no binds and returns no rows; the caller
    // commits when another session must see the result.
    static void run(Session& session, const QString& sql) {
        Query q(session);
        q.setSqlText(sql);
        q.execute();
    }
};

TEST_F(EnvironmentTest, NetServiceNames_AreListedAsGivenAndMatchedWithoutRegardToCase) {
    environment.setAlias(QStringLiteral("prod"), QStringLiteral("PRODHOST"));
    environment.setAlias(QStringLiteral("Demo"), connectString());
    environment.setAlias(QStringLiteral("DEMO"), otherConnectString());   // replaces the entry above
    // Only two entries remain because "Demo" and "DEMO" are one name; the listing keeps the
    // spelling of the later setAlias.
    EXPECT_EQ(environment.netServiceNames(), (QStringList{"DEMO", "prod"}));
    EXPECT_EQ(environment.resolveAlias(QStringLiteral("demo")), otherConnectString());
    // A name with no entry resolves to itself, so a plain connect string passes through
    // resolveAlias unchanged.
    EXPECT_EQ(environment.resolveAlias(QStringLiteral("unknown")), QStringLiteral("unknown"));
    environment.clearAliases();
    EXPECT_TRUE(environment.netServiceNames().isEmpty());
}

TEST_F(EnvironmentTest, DatabaseLink_ReachesAnotherEmbeddedDatabaseByItsNetServiceName) {
    environment.setAlias(QStringLiteral("OTHERDB"), otherConnectString());
    Session other(environment);
    other.logon("PLOM", "PLOM", otherConnectString());
    run(other, "create table remote_rows (n number)");
    run(other, "insert into remote_rows values (7)");
    // The row is committed before the local session reads it through the link.
    other.commit();

    auto local = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    // The link names the net service name and not the connect string, so the remote select only
    // succeeds if OTHERDB is resolved through the alias set at the start.
    run(*local, "create database link otherlink connect to plom identified by plom using 'OTHERDB'");
    Query q(*local);
    q.setSqlText("select n from remote_rows@otherlink");
    q.execute();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), 7);
}

TEST_F(EnvironmentTest, DatabaseLink_ToAnUnknownServiceName_FailsWithOra12154) {
    auto local = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    // Creating a link to an unknown name succeeds; the failure only comes once a query goes
    // through the link.
    run(*local, "create database link nowhere connect to plom identified by plom using 'NO_SUCH_ALIAS'");
    Query q(*local);
    q.setSqlText("select * from dual@nowhere");
    EXPECT_EQ(errorOf([&] { q.execute(); }).code(), 12154);
}

TEST_F(EnvironmentTest, OsUser_WithoutUserVariables_IsTheAccountTheProcessRunsAs) {
    // As under cron: the environment names no user.
    const QByteArray user = qgetenv("USER");
    // Both variables are saved so that each can be put back afterwards.
    const QByteArray userName = qgetenv("USERNAME");
    qunsetenv("USER");
    qunsetenv("USERNAME");
    // The Environment is built only after both variables are gone, so it cannot read either of
    // them.
    const QString osUser = Environment().clientIdentity().osUser;
    // The variables are restored before the ASSERT below, so a failing check does not leave the
    // process without them.
    if (!user.isNull()) qputenv("USER", user);
    if (!userName.isNull()) qputenv("USERNAME", userName);
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(osUser, QString::fromLocal8Bit(account->pw_name));

    // With USER absent and USERNAME set, USERNAME is taken over the account name.
    qputenv("USERNAME", "from-username");
    qunsetenv("USER");
    EXPECT_EQ(Environment().clientIdentity().osUser, QStringLiteral("from-username"));
    if (!user.isNull()) qputenv("USER", user);
    // USERNAME is removed again when it was absent before, because this part of the test set it.
    if (userName.isNull()) qunsetenv("USERNAME");
    else qputenv("USERNAME", userName);
}
