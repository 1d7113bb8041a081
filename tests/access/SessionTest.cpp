// Logon, back-end choice by connect string, transactions across sessions, break and server output,
// on every back end.
#include "BackendTest.h"

#include "access/Query.h"

#include <QFileInfo>

#include <atomic>
#include <thread>

using namespace dbaccess;

using SessionTest = BackendTest;
// Instantiates every TEST_P below once for each back end the macro lists; tests that need an
// embedded database file skip when seeded() is false.
KALVENDO_ON_EVERY_BACKEND(SessionTest);

using EmbeddedSessionTest = EmbeddedDatabaseTest;

namespace {

// Runs the query and returns its first column as an integer; callers pass count(*) queries, which
// give exactly one row.
qint64 countOf(Session& session, const QString& sql) {
    Query q(session);
    q.setSqlText(sql);
    q.execute();
    return q.field(0).asInteger();
}

} // namespace

// The database file must be absent before logon, and logon() both creates it and seeds it with
// users, so PLOM shows up in all_users; the default logon is SYSTEM and logonDatabase echoes the
// connect string.
TEST_P(SessionTest, Logon_CreatesAndSeedsMissingDatabaseFile) {
    if (!seeded())
        GTEST_SKIP() << "a real server has no database file to create";
    ASSERT_FALSE(QFileInfo::exists(databaseFile()));
    auto session = logon();
    EXPECT_TRUE(session->isConnected());
    EXPECT_TRUE(QFileInfo::exists(databaseFile()));
    EXPECT_EQ(session->logonUsername(), QStringLiteral("SYSTEM"));
    EXPECT_EQ(session->logonDatabase(), connectString());
    EXPECT_GT(countOf(*session, QStringLiteral("select count(*) from all_users where username = 'PLOM'")), 0);
}

// A failed logon throws an OracleError whose code and full message match the server's ORA-01017,
// and the session stays disconnected.
TEST_P(SessionTest, Logon_WithWrongPassword_FailsWithOra01017AndStaysDisconnected) {
    Session session(environment);
    const OracleError error = errorOf([&] { session.logon("PLOM", "wrong", connectString()); });
    EXPECT_EQ(error.code(), 1017);
    EXPECT_EQ(error.message(), QStringLiteral("ORA-01017: invalid username/password; logon denied"));
    EXPECT_FALSE(session.isConnected());
}

// A connect string that is neither a known back end nor a defined alias gives ORA-12154.
TEST_P(SessionTest, Logon_ToUnresolvableConnectString_FailsWithOra12154) {
    Session session(environment);
    const OracleError error = errorOf([&] { session.logon("PLOM", "PLOM", "PRODDB"); });
    EXPECT_EQ(error.code(), 12154);
    EXPECT_EQ(error.message(), QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified"));
    EXPECT_FALSE(session.isConnected());
}

// Logon with "DEMO" finds the alias "demo", so aliases match regardless of case, while
// logonDatabase keeps the name as typed rather than the string it resolved to; the "Alpha" alias
// is never connected to, only listed.
TEST_P(SessionTest, Logon_ThroughNetServiceName_ReachesItsDatabase) {
    if (!seeded())
        GTEST_SKIP() << "needs the seeded users of an embedded database";
    environment.setAlias(QStringLiteral("demo"), connectString());
    environment.setAlias(QStringLiteral("Alpha"), QStringLiteral("embedded:/nowhere/a.db"));
    EXPECT_EQ(environment.netServiceNames(), (QStringList{"Alpha", "demo"}));

    Session session(environment);
    session.logon("PLOM", "PLOM", "DEMO");
    EXPECT_TRUE(session.isConnected());
    EXPECT_EQ(session.logonDatabase(), QStringLiteral("DEMO"));
    EXPECT_TRUE(QFileInfo::exists(databaseFile()));
}

// After logoff both commit and statements fail with ORA-03114.
TEST_P(SessionTest, Calls_AfterLogoff_FailWithNotConnected) {
    auto session = logon();
    session->logoff();
    EXPECT_FALSE(session->isConnected());
    EXPECT_EQ(errorOf([&] { session->commit(); }).code(), 3114);
    EXPECT_EQ(errorOf([&] { run(*session, "select * from dual"); }).code(), 3114);
}

// Two sessions on one database: inTransaction turns on with the first insert and off at commit,
// and committed rows are visible in both directions.
TEST_P(SessionTest, CommittedRows_AreSeenByASecondSessionOnTheSameFile) {
    auto writer = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    auto reader = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    createTable(*writer, "shared_rows", "n number");
    run(*writer, "insert into shared_rows values (1)");
    EXPECT_TRUE(writer->inTransaction());
    writer->commit();
    EXPECT_FALSE(writer->inTransaction());
    EXPECT_EQ(countOf(*reader, "select count(*) from shared_rows"), 1);

    run(*reader, "insert into shared_rows values (2)");
    reader->commit();
    EXPECT_EQ(countOf(*writer, "select count(*) from shared_rows"), 2);
}

// rollback ends the transaction and discards the insert, so the table still exists but counts zero
// rows.
TEST_P(SessionTest, Rollback_UndoesTheSessionsUncommittedRows) {
    auto session = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    createTable(*session, "undone", "n number");
    run(*session, "insert into undone values (1)");
    session->rollback();
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(countOf(*session, "select count(*) from undone"), 0);
}

// Logoff without commit discards the insert, so a fresh session sees an empty table.
TEST_P(SessionTest, Logoff_RollsBackWhatWasNotCommitted) {
    auto session = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    createTable(*session, "left_open", "n number");
    run(*session, "insert into left_open values (1)");
    session->logoff();
    auto next = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    EXPECT_EQ(countOf(*next, "select count(*) from left_open"), 0);
}

// Fetching the rest of a query left open at logoff throws ORA-01012; the loop stops after 1000
// fetches so a fetch that never fails cannot hang the test.
TEST_P(SessionTest, LogoffWithOpenQuery_ClosesItsRowsInsteadOfCrashing) {
    auto session = logon();
    Query q(*session);
    q.setSqlText("select username from all_users");
    q.execute();
    session->logoff();
    EXPECT_EQ(errorOf([&] { for (int i = 0; i < 1000 && !q.eof(); ++i) q.next(); }).code(), 1012);
}

// Ten digits in eleven cross-joined copies make 10^11 combinations, far too many to count before a
// break lands; the breaker thread calls breakExecution every 50 ms until the query returns.
TEST_P(SessionTest, BreakExecution_FromAnotherThread_StopsALongQueryWithOra01013) {
    auto session = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    createTable(*session, "digits", "n number");
    for (int i = 0; i < 10; ++i)
        run(*session, QStringLiteral("insert into digits values (%1)").arg(i));
    session->commit();

    // Set by the main thread once the query has returned, which ends the breaker loop before join.
    std::atomic<bool> finished{false};
    // A break that lands before the query starts is a no-op, so keep breaking until it ends.
    std::thread breaker([&] {
        while (!finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            session->breakExecution();
        }
    });
    const OracleError error = errorOf([&] {
        run(*session, "select count(*) from digits a, digits b, digits c, digits d, digits e, "
                      "digits f, digits g, digits h, digits i, digits j, digits k");
    });
    finished = true;
    breaker.join();
    EXPECT_EQ(error.code(), 1013);
    EXPECT_EQ(error.message(), QStringLiteral("ORA-01013: user requested cancel of current operation"));
    // The session stays usable after a break.
    EXPECT_EQ(countOf(*session, "select count(*) from digits"), 10);
}

// A break that arrives while no call is running is not held for the next call: each later count
// still returns 1 and commit succeeds.
TEST_P(SessionTest, BreakExecution_AfterTheCallEnded_DoesNothingToTheNextCall) {
    auto session = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(countOf(*session, "select count(*) from dual"), 1);
        session->breakExecution();
    }
    EXPECT_EQ(countOf(*session, "select count(*) from dual"), 1);
    session->commit();
}

// getLine reports status 1 on an empty buffer and clears the line passed in, which starts as
// "stale" to show that.
TEST_P(SessionTest, ServerOutput_OnEmptyBuffer_GivesStatusNoneLeft) {
    auto session = logon();
    session->enableServerOutput(20000);
    EXPECT_TRUE(session->serverOutputEnabled());
    QString line = QStringLiteral("stale");
    int status = 0;
    session->getLine(line, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(line.isEmpty());
    session->disableServerOutput();
    EXPECT_FALSE(session->serverOutputEnabled());
}

// Status 0 means a line came back; lines arrive in put_line order, then status 1.
TEST_P(SessionTest, ServerOutput_LinesPutByABlock_ComeBackInOrderThenStatusNoneLeft) {
    auto session = logon();
    session->enableServerOutput(20000);
    run(*session, "begin dbms_output.put_line('first'); dbms_output.put_line('second'); end;");
    QString line;
    int status = -1;
    session->getLine(line, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(line, QStringLiteral("first"));
    session->getLine(line, status);
    EXPECT_EQ(line, QStringLiteral("second"));
    session->getLine(line, status);
    EXPECT_EQ(status, 1);
}

// Forty lines of growing length (50 to 2000 x's after the prefix, 41000 x's in all), then a null
// line and "last"; the null line comes back as an empty string. The read loop stops at status 1 or
// at 100 lines so a stuck status cannot loop forever.
TEST_P(SessionTest, ServerOutput_ManyMoreLinesThanOneRead_ComeBackWholeAndInOrder) {
    auto session = logon();
    session->enableServerOutput(100000);
    run(*session, "begin for i in 1 .. 40 loop dbms_output.put_line('line ' || i || ' ' || rpad('x', i * 50, 'x')); "
                  "end loop; dbms_output.put_line(null); dbms_output.put_line('last'); end;");
    QStringList lines;
    QString line;
    int status = 0;
    for (session->getLine(line, status); status == 0 && lines.size() < 100; session->getLine(line, status))
        lines << line;
    ASSERT_EQ(lines.size(), 42);
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(lines[i - 1], QStringLiteral("line %1 ").arg(i) + QString(i * 50, QLatin1Char('x')));
    EXPECT_EQ(lines[40], QString());
    EXPECT_EQ(lines[41], QStringLiteral("last"));
    // Drained: another read finds nothing, and output of a later block comes through.
    session->getLine(line, status);
    EXPECT_EQ(status, 1);
    run(*session, "begin dbms_output.put_line('again'); end;");
    session->getLine(line, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(line, QStringLiteral("again"));
}

// Each case either logs on (code 0, and logonMode then reports the mode used) or fails with the
// given code: SYS as SysDba and a lowercase system in normal mode succeed, PLOM as SysDba gets
// ORA-01031, an unknown user ORA-01017.
TEST_P(SessionTest, Logon_InEachMode_GivesTheServersAnswer) {
    if (!seeded())
        GTEST_SKIP() << "needs the seeded users of an embedded database";
    const struct {
        const char* user;
        const char* password;
        LogonMode mode;
        int code;   // 0: logged on
    } cases[] = {
        {"SYS", "CHANGE_ON_INSTALL", LogonMode::SysDba, 0},
        {"system", "manager", LogonMode::Normal, 0},
        {"PLOM", "PLOM", LogonMode::SysDba, 1031},
        {"NOBODY", "NOBODY", LogonMode::Normal, 1017},
    };
    for (const auto& c : cases) {
        Session session(environment);
        if (c.code == 0) {
            session.logon(c.user, c.password, connectString(), c.mode);
            EXPECT_TRUE(session.isConnected()) << c.user;
            EXPECT_EQ(session.logonMode(), c.mode);
        } else {
            EXPECT_EQ(errorOf([&] { session.logon(c.user, c.password, connectString(), c.mode); }).code(), c.code)
                << c.user;
        }
    }
}

// A real client library tells the server about the process itself; the embedded back end takes
// what the environment says.
TEST_F(EmbeddedSessionTest, ClientIdentity_IsWhatTheServerShowsForTheSession) {
    // The identity set on the environment before logon is what v$session shows as program, osuser
    // and terminal, for exactly one session.
    environment.setClientIdentity({QStringLiteral("janez"), QStringLiteral("PC-17"), QStringLiteral("kalvendo-test")});
    auto session = logon();
    EXPECT_EQ(countOf(*session, "select count(*) from v$session where program = 'kalvendo-test' "
                                "and osuser = 'janez' and terminal = 'PC-17'"),
              1);
}

// Two threads share one session, each running 30 bound queries; a wrong sum or any OracleError
// counts as a failure. Numbers above t in 1..100 sum to (100·101 − t(t+1))/2, so t = 10 gives
// (10100 − 110)/2 = 4995 and t = 60 gives (10100 − 3660)/2 = 3220.
TEST_P(SessionTest, SharedByTwoThreads_EachCallSeesItsOwnCompleteResult) {
    auto session = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    createTable(*session, "hundred", "n number");
    for (int i = 1; i <= 100; ++i)
        run(*session, QStringLiteral("insert into hundred values (%1)").arg(i));
    session->commit();

    // Atomic because both reader threads increment it.
    std::atomic<int> wrong{0};
    auto sumAbove = [&](int threshold) {
        Query q(*session);
        q.setSqlText("select n from hundred where n > :t order by n");
        // The :t bind is declared as an integer before it is set and before execute.
        q.declareVariable("t", VariableType::Integer);
        q.setVariable("t", threshold);
        q.execute();
        qint64 sum = 0;
        for (; !q.eof(); q.next())
            sum += q.field(0).asInteger();
        return sum;
    };
    auto reader = [&](int threshold) {
        const qint64 expected = (100 * 101 - threshold * (threshold + 1)) / 2;
        for (int round = 0; round < 30; ++round) {
            try {
                if (sumAbove(threshold) != expected)
                    ++wrong;
            } catch (const OracleError&) {
                ++wrong;
            }
        }
    };
    std::thread a(reader, 10);
    std::thread b(reader, 60);
    a.join();
    b.join();
    EXPECT_EQ(wrong, 0);
}
