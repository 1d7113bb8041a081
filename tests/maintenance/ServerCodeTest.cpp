// The application's lock and audit servers as the windows meet them: run as jobs, answering
// requests on pipes, logging them for the console, and ended by their stop calls.
#include "MaintenanceFixture.h"

#include "maintenance/LockMessage.h"

namespace {

// Each test gets its own client session logged on as ADMIN. The servers' package calls go through
// that session, while the checks of job, pipe and table contents go through the fixture's dbaValue
// and dbaRows.
class ServerCodeTest : public MaintenanceFixture {
protected:
    // The client is opened after the base SetUp and, in TearDown, released before the base
    // TearDown, so it never outlives the fixture it was opened through.
    void SetUp() override {
        MaintenanceFixture::SetUp();
        client = logon(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    }

    void TearDown() override {
        client.reset();
        MaintenanceFixture::TearDown();
    }

    // A block on the client's session with one text OUT bind :r.
    QString call(const QString& block) {
        // The bind is declared as a String of up to 2000 characters before execute and read back
        // after it. Blocks that never assign :r, such as the stop calls, are also run through
        // here, and their result is simply dropped by the caller.
        dbaccess::Query query(*client);
        query.setSqlText(block);
        query.declareVariable(QStringLiteral("r"), dbaccess::VariableType::String, 2000);
        query.execute();
        return query.getVariable(QStringLiteral("r")).toString();
    }

    QString request(const QString& code, int conn, const QString& type, const QString& value) {
        // The arguments are spliced into quoted literals, so they are expected to hold no single
        // quote. The two-argument arg fills %3 and %4 in one pass. For example, request("Z", 7,
        // "ARTIKLI", "100") runs "begin :r := plom.pckSemaphor.zahteva('Z', 7, 'ARTIKLI', '100');
        // end;".
        return call(QStringLiteral("begin :r := plom.pckSemaphor.zahteva('%1', %2, '%3', '%4'); end;").arg(code).arg(conn).arg(type, value));
    }

    // The server's job runs and waits on its pipe.
    bool serving(const QString& pipe) {
        // Both counts are compared as the text "1" on every poll. A job that runs but has not yet
        // opened its pipe keeps the wait going, as does a second running job.
        return waitUntil([&] {
            return dbaValue(QStringLiteral("select count(*) from dba_jobs_running")) == QLatin1String("1") &&
                   dbaValue(QStringLiteral("select count(*) from v$db_pipes where name = '%1'").arg(pipe)) == QLatin1String("1");
        });
    }

    void submitAsPlom(const QString& what) {
        // Runs on main->osOracle, the owner's session, and commits inside the block, since a job
        // given to dbms_job.submit only reaches the queue once committed. The block text goes
        // inside a quoted literal, so it must hold no single quote.
        dbaccess::Query submit(main->osOracle);
        submit.setSqlText(QStringLiteral("declare j number; begin dbms_job.submit(j, '%1'); commit; end;").arg(what));
        submit.execute();
    }

    std::unique_ptr<dbaccess::Session> client;
};

TEST_F(ServerCodeTest, TheLockServerKeepsLocksAndLogsEachRequestForTheConsole) {
    startLockServer();

    // Connection 7 takes ARTIKLI/100. Connection 8 asking for the same pair is told who holds it,
    // as hash-separated connection and user.
    EXPECT_EQ(request(QStringLiteral("Z"), 7, QStringLiteral("ARTIKLI"), QStringLiteral("100")), QStringLiteral("OK"));
    EXPECT_EQ(request(QStringLiteral("Z"), 8, QStringLiteral("ARTIKLI"), QStringLiteral("100")), QStringLiteral("ZASEDENO#7#ADMIN#"));
    EXPECT_EQ(dbaRows(QStringLiteral("select conn_sem, user_sem, tip__sem, vred_sem from plom.orvisemaphor")),
              QStringList{QStringLiteral("7|ADMIN|ARTIKLI|100")});
    // An AI request by connection 8 leaves one alarm row whose pipe name is ALARM followed by that
    // connection number.
    EXPECT_EQ(request(QStringLiteral("AI"), 8, QStringLiteral("ARTIKLI"), QStringLiteral("100")), QStringLiteral("OK"));
    EXPECT_EQ(dbaValue(QStringLiteral("select pipename from plom.orvi_alm")), QStringLiteral("ALARM8"));
    // Only the holder, connection 7, releases the lock, which leaves the semaphore table empty.
    EXPECT_EQ(request(QStringLiteral("O"), 7, QStringLiteral("ARTIKLI"), QStringLiteral("100")), QStringLiteral("OK"));
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from plom.orvisemaphor")), QStringLiteral("0"));

    // Messages starting with S# are left out, so only the four requests above are counted. Rows
    // logged at the same date keep their order through rowid.
    const QStringList logged = dbaRows(QStringLiteral("select lockmess, lockresp, lockconn, lockuser from orvi_util.orvi_lock where lockmess not like 'S#%' "
                                                      "order by lockdate, rowid"));
    ASSERT_EQ(logged.size(), 4);
    // dbaRows joins the columns with '|', so the split gives message, response, connection and
    // user in that order.
    const QStringList first = logged[0].split(u'|');
    // Only the start is fixed, as the pipe name LOCK7 and the user. The type and value after it
    // are read back through SplitLockMessage, so the console's parser must accept what the server
    // writes.
    EXPECT_TRUE(first[0].startsWith(QStringLiteral("Z#LOCK7#ADMIN#"))) << first[0].toStdString();
    EXPECT_EQ(first.mid(1), (QStringList{QStringLiteral("OK"), QStringLiteral("7"), QStringLiteral("ADMIN")}));
    const maintenance::LockTypeValue split = maintenance::LockMessage::SplitLockMessage(first[0]);
    EXPECT_EQ(split.type, QStringLiteral("ARTIKLI"));
    EXPECT_EQ(split.value, QStringLiteral("100"));
    // The third logged request is the AI from connection 8, carrying its alarm pipe name.
    EXPECT_TRUE(logged[2].startsWith(QStringLiteral("AI#ALARM8#ADMIN#"))) << logged[2].toStdString();

    // Erasing a connection is answered; the stop request ends the server and with it its job.
    EXPECT_EQ(call(QStringLiteral("begin plom.pckSemaphor.CLOSEALLCONN('8', :r); end;")), QStringLiteral("OK"));
    // Erasing connection 8 also removes the alarm row it registered.
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from plom.orvi_alm")), QStringLiteral("0"));
    call(QStringLiteral("begin plom.pckSemaphor.ShutdownSemaphor; end;"));
    // The job was submitted without an interval, so once its run ends, dbms_job removes it and
    // dba_jobs becomes empty.
    EXPECT_TRUE(waitUntil([&] { return dbaValue(QStringLiteral("select count(*) from dba_jobs")) == QLatin1String("0"); }));
}

TEST_F(ServerCodeTest, WithoutAServerErasingFailsAndAStaleStopDoesNotEndTheNextServer) {
    // With no server reading the pipe, the answer is some error text: not OK and not empty.
    const QString answer = call(QStringLiteral("begin plom.pckSemaphor.CLOSEALLCONN('3', :r); end;"));
    EXPECT_NE(answer, QStringLiteral("OK"));
    EXPECT_FALSE(answer.isEmpty());
    // This stop is sent while no server runs.
    call(QStringLiteral("begin plom.pckSemaphor.ShutdownSemaphor; end;"));

    startLockServer();
    // An S request for a T/V pair nobody holds is answered PROSTO, which shows the new server
    // reads its pipe. The job still running afterwards shows that the earlier stop did not end it.
    EXPECT_EQ(request(QStringLiteral("S"), 3, QStringLiteral("T"), QStringLiteral("V")), QStringLiteral("PROSTO"));
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from dba_jobs_running")), QStringLiteral("1"));
}

TEST_F(ServerCodeTest, TheAuditServerWritesChangesWhileAuditingIsOnAndEndsOnItsStop) {
    // Auditing is switched on through the parameter table before the server starts.
    dbaExecute(QStringLiteral("update plom.pr107par set val1_107 = 'TRUE' where attr_007 = 'Auditing'"));
    // One job-queue process is allowed, so the submitted server job actually runs.
    queueProcesses(1);
    submitAsPlom(QStringLiteral("begin plom.pckAuditServer.server; end;"));
    ASSERT_TRUE(serving(QStringLiteral("AUDIT")));
    // What an audit trigger hands over for a changed row.
    call(QStringLiteral("begin plom.PCKAUDITKLIENT.setAuditUser('JANEZ'); "
                        "plom.PCKAUDITKLIENT.auditRow('ARTIKLI', 'U', '100', 'CENA=0.12', 'CENA=0.15'); end;"));
    // The row is matched as user, action, key and new value. JANEZ comes from setAuditUser, and
    // the old value is not checked.
    EXPECT_TRUE(waitUntil([&] {
        return dbaValue(QStringLiteral("select aud_user || ' ' || aud_action || ' ' || aud_key || ' ' || aud_new "
                                       "from orvi_audit.aud_artikli")) == QLatin1String("JANEZ U 100 CENA=0.15");
    }));
    call(QStringLiteral("begin plom.PCKAUDITKLIENT.SHUTDOWNAUDIT; end;"));
    EXPECT_TRUE(waitUntil([&] { return dbaValue(QStringLiteral("select count(*) from dba_jobs")) == QLatin1String("0"); }));
}

TEST_F(ServerCodeTest, TheAuditServerPassesOverAStaleStopButEndsOnOneSentWhileItWritesItsBacklog) {
    dbaExecute(QStringLiteral("update plom.pr107par set val1_107 = 'TRUE' where attr_007 = 'Auditing'"));
    // The first stop is queued ahead of 100 audited rows, all in one block before any server runs.
    call(QStringLiteral("begin plom.PCKAUDITKLIENT.SHUTDOWNAUDIT; "
                        "for i in 1 .. 100 loop plom.PCKAUDITKLIENT.auditRow('ARTIKLI', 'U', to_char(i), 'CENA=1', 'CENA=2'); end loop; end;"));
    queueProcesses(1);
    submitAsPlom(QStringLiteral("begin plom.pckAuditServer.server; end;"));
    // The server writes what was queued before it ran; stopped now, it is still at it.
    ASSERT_TRUE(waitUntil([&] { return dbaValue(QStringLiteral("select count(*) from orvi_audit.aud_artikli")) != QLatin1String("0"); }));
    // This stop sits behind the 100 rows in the pipe. Once the job has ended, all 100 are written,
    // while the first stop, ahead of them, did not end the server.
    call(QStringLiteral("begin plom.PCKAUDITKLIENT.SHUTDOWNAUDIT; end;"));
    EXPECT_TRUE(waitUntil([&] { return dbaValue(QStringLiteral("select count(*) from dba_jobs")) == QLatin1String("0"); }));
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from orvi_audit.aud_artikli")), QStringLiteral("100"));
}

TEST_F(ServerCodeTest, AChangedRowReachesTheAuditThroughItsTrigger) {
    dbaExecute(QStringLiteral("update plom.pr107par set val1_107 = 'TRUE' where attr_007 = 'Auditing'"));
    queueProcesses(1);
    submitAsPlom(QStringLiteral("begin plom.pckAuditServer.server; end;"));
    ASSERT_TRUE(serving(QStringLiteral("AUDIT")));
    // The first article by key is used, so the table must hold at least one article.
    const QString key = dbaValue(QStringLiteral("select min(sifra_artikla) from plom.artikli"));
    ASSERT_FALSE(key.isEmpty());
    dbaExecute(QStringLiteral("update plom.artikli set cena = 0.25 where sifra_artikla = '%1'").arg(key));
    // The trigger's new value lists NAZIV with the article's current name, then CENA. 0.25 is
    // rendered as .25 by Oracle's number-to-text conversion, giving for example "U 100
    // NAZIV=Miza,CENA=.25". On a timeout, every audit row is printed.
    EXPECT_TRUE(waitUntil([&] {
        return dbaValue(QStringLiteral("select aud_action || ' ' || aud_key || ' ' || aud_new from orvi_audit.aud_artikli")) ==
               QStringLiteral("U %1 NAZIV=").arg(key) + dbaValue(QStringLiteral("select naziv from plom.artikli where sifra_artikla = '%1'").arg(key)) +
                   QStringLiteral(",CENA=.25");
    })) << dbaRows(QStringLiteral("select aud_action || ' ' || aud_key || ' ' || aud_new from orvi_audit.aud_artikli")).join(u';').toStdString();
    call(QStringLiteral("begin plom.PCKAUDITKLIENT.SHUTDOWNAUDIT; end;"));
    EXPECT_TRUE(waitUntil([&] { return dbaValue(QStringLiteral("select count(*) from dba_jobs")) == QLatin1String("0"); }));
}

} // namespace
