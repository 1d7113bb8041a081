// Tests of the main window's database services: one statement, table probe, parameter reads, report header, large rollback segment, restricted session.
#include "../ui/UiTestSupport.h"
#include "TfmMainFixture.h"

#include "access/OracleError.h"
#include "access/Query.h"

#include <QAction>
#include <QPlainTextEdit>

using platform::DialogResult;

namespace {

class ServicesTest : public TfmMainFixture {
protected:
    void SetUp() override {
        TfmMainFixture::SetUp();
        createMain();
        hooks();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    }

    static void run(dbaccess::Session& session, const QString& sql) {
        dbaccess::Query query(session);
        query.setSqlText(sql);
        query.execute();
    }

    // The first column of the first row, as the main session sees it.
    QString value(const QString& sql) {
        dbaccess::Query query(main->osOracle);
        query.setSqlText(sql);
        query.execute();
        return query.eof() ? QString() : query.field(0).asString();
    }

    // The switch's server procedure replaced by one that records what it was asked, so that the
    // test sees the segment name and state the window sends.
    void recordLargeRollbackSwitches() {
        auto dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
        run(*dba, QStringLiteral("create table ORVI_UTIL.RB_CALLS (seg varchar2(60), state varchar2(10))"));
        run(*dba, QStringLiteral("create or replace procedure ORVI_UTIL.activateLARGERB(pName in varchar2, pStatus in varchar2) is\n"
                                 "begin\n"
                                 "  insert into ORVI_UTIL.RB_CALLS values (pName, pStatus);\n"
                                 "end;"));
    }

    QString largeRollbackCalls() {
        dbaccess::Query query(main->osOracle);
        query.setSqlText(QStringLiteral("select seg || ':' || state from ORVI_UTIL.RB_CALLS"));
        query.execute();
        QStringList calls;
        for (; !query.eof(); query.next())
            calls << query.field(0).asString();
        return calls.join(u' ');
    }
};

TEST_F(ServicesTest, ExecDynRunsOneStatementAndShowsItsErrorAsFalse) {
    EXPECT_TRUE(main->execDyn(QStringLiteral("update plom.pr107par set val1_107 = 'X' where attr_007 = 'aiPhone'")));
    EXPECT_EQ(main->GetParam107(QStringLiteral("aiPhone")), "X");

    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-00942"));
    EXPECT_FALSE(main->execDyn(QStringLiteral("delete from plom.no_such_table")));
}

TEST_F(ServicesTest, TableExistsMatchesOwnerAndNameExactly) {
    EXPECT_TRUE(main->tableExists(QStringLiteral("ORVI_UTIL"), QStringLiteral("SORVANESYS")));
    EXPECT_FALSE(main->tableExists(QStringLiteral("ORVI_UTIL"), QStringLiteral("NO_SUCH_TABLE")));
    EXPECT_FALSE(main->tableExists(QStringLiteral("PLOM"), QStringLiteral("SORVANESYS")));
    EXPECT_FALSE(main->tableExists(QStringLiteral("orvi_util"), QStringLiteral("sorvanesys")));

    main->osOracle.logoff();
    EXPECT_THROW(main->tableExists(QStringLiteral("ORVI_UTIL"), QStringLiteral("SORVANESYS")), dbaccess::OracleError)
        << "errors reach the caller";
}

TEST_F(ServicesTest, BeriParameterReadsValueAndDescriptionOrLeavesThemEmpty) {
    QString value = QStringLiteral("stale"), description = QStringLiteral("stale");
    main->BeriParameter(QStringLiteral("Instalacija"), value, description);
    EXPECT_EQ(value, "DEMO");
    EXPECT_EQ(description, "Ime instalacije");

    main->BeriParameter(QStringLiteral("OracleVersion"), value, description);
    EXPECT_TRUE(value.isEmpty());
    EXPECT_TRUE(description.isEmpty());

    auto dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
    run(*dba, QStringLiteral("drop table ORVI_UTIL.SORVANESYS"));
    main->BeriParameter(QStringLiteral("Instalacija"), value, description);
    EXPECT_TRUE(value.isEmpty()) << "without the table there are no parameters";
}

TEST_F(ServicesTest, ReportHeaderHoldsTheOrganisationBetweenStarLines) {
    run(main->osOracle, QStringLiteral("update plom.pr107par set val1_107 = 'Ljubljana' where attr_007 = 'aiCity'"));
    run(main->osOracle, QStringLiteral("update plom.pr107par set val1_107 = '01 555 55 55' where attr_007 = 'aiPhone'"));
    main->userVhodniParametri();

    const QString stars(48, u'*');
    EXPECT_EQ(main->meVhod,
              QStringList({stars, QStringLiteral("KALVENDO D.O.O."), QStringLiteral("Dunajska cesta 1,Ljubljana"),
                           QStringLiteral("01 555 55 55"), stars, QString(), QString(), QString()}));
}

TEST_F(ServicesTest, GetParam107GivesEmptyForAMissingNameOrAFailedRead) {
    EXPECT_EQ(main->GetParam107(QStringLiteral("aiOrganization")), "KALVENDO d.o.o.");
    EXPECT_TRUE(main->GetParam107(QStringLiteral("noSuchParameter")).isEmpty());
    EXPECT_TRUE(main->GetParam107(QStringLiteral("ai' or '1'='1")).isEmpty()) << "a quote in the name finds nothing";
    main->osOracle.logoff();
    EXPECT_TRUE(main->GetParam107(QStringLiteral("aiOrganization")).isEmpty());
}

TEST_F(ServicesTest, SporociloIsTrueOnlyForYes) {
    dialogs.answerMessage(DialogResult::Yes, QStringLiteral("Start the job?"));
    EXPECT_TRUE(main->sporocilo(QStringLiteral("Start the job?")));
    dialogs.answerMessage(DialogResult::No);
    EXPECT_FALSE(main->sporocilo(QStringLiteral("Start the job?")));
    dialogs.answerMessage(DialogResult::Cancel);
    EXPECT_FALSE(main->sporocilo(QStringLiteral("Start the job?")));
}

TEST_F(ServicesTest, SessionInTransactionAsksEveryLivingWindowThatRegistered) {
    EXPECT_FALSE(main->SessionInTransaction());
    QObject idle;
    main->addTransactionProbe(&idle, [](const QString&) { return false; });
    EXPECT_FALSE(main->SessionInTransaction());
    {
        auto gone = std::make_unique<QObject>();
        main->addTransactionProbe(gone.get(), [](const QString&) { return true; });
        EXPECT_TRUE(main->SessionInTransaction());
    }
    EXPECT_FALSE(main->SessionInTransaction()) << "a closed window holds no transaction";
    bool busy = false;
    QString asked;
    QObject worksheet;
    main->addTransactionProbe(&worksheet, [&busy, &asked](const QString& ime) {
        asked = ime;
        return busy;
    });
    busy = true;
    EXPECT_TRUE(main->SessionInTransaction());
    EXPECT_EQ(asked, connectString()) << "the probe is asked about the main session's logon database";
}

TEST_F(ServicesTest, LiveQueryWithGroupByIsRefusedWithAMessage) {
    const QString query = QStringLiteral("select a, count(*) from t group by a");
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("SQL stavek z GROUP BY ukazom ne morem pretvoriti v LIVE"));
    EXPECT_EQ(main->postaviLiveQuery(query), query);
    EXPECT_EQ(main->postaviLiveQuery(QStringLiteral("select * from t e")), "select e.rowid,e.* from t e");
}

TEST_F(ServicesTest, LargeRollbackSegmentGoesOnlineThenOfflineAndTheTickFollows) {
    recordLargeRollbackSwitches();
    main->currLargeRBName = QStringLiteral("BIGRB");

    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("BIGRB :ONLINE"));
    main->mmActivateLargeRBClick();
    EXPECT_TRUE(main->mmActivateLargeRB.isChecked());

    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("BIGRB :OFFLINE"));
    main->mmActivateLargeRBClick();
    EXPECT_FALSE(main->mmActivateLargeRB.isChecked());

    EXPECT_EQ(largeRollbackCalls(), "BIGRB:ONLINE BIGRB:OFFLINE");
}

TEST_F(ServicesTest, LargeRollbackSegmentNameWithAQuoteReachesTheServerAsTyped) {
    recordLargeRollbackSwitches();
    main->currLargeRBName = QStringLiteral("RB'); drop table plom.pr107par; --");
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral(":ONLINE"));
    main->mmActivateLargeRBClick();
    EXPECT_EQ(largeRollbackCalls(), "RB'); drop table plom.pr107par; --:ONLINE");
    EXPECT_TRUE(main->tableExists(QStringLiteral("PLOM"), QStringLiteral("PR107PAR")));
}

TEST_F(ServicesTest, LargeRollbackFailureShowsTheErrorTextAndKeepsTheTick) {
    hooks().failExecution("activateLARGERB", 1, 1598, "rollback segment 'LARGERB' is not online");
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ERROR ON PUTING LARGERB ONLINE"));
    EXPECT_FALSE(main->mmActivateLargeRBClick());
    // The box names the server's reason as well.
    ASSERT_FALSE(dialogs.calls().empty());
    EXPECT_TRUE(dialogs.calls().back().message.text.contains(QStringLiteral("ORA-01598")));
    EXPECT_FALSE(main->mmActivateLargeRB.isChecked());
}

TEST_F(ServicesTest, LargeRollbackIsTriedWhenTheApplicationCannotSay) {
    recordLargeRollbackSwitches();
    hooks().failExecution("CanUseLargeRB", 1, 904, "invalid identifier");
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("LARGERB :ONLINE"));
    main->mmActivateLargeRBClick();
    EXPECT_TRUE(main->mmActivateLargeRB.isChecked());
}

TEST_F(ServicesTest, LargeRollbackDoesNothingWhenTheApplicationSaysNo) {
    recordLargeRollbackSwitches();
    auto plom = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    run(*plom, QStringLiteral("create or replace package body PLOM.pckLogParam is\n"
                              "  gUser varchar2(100);\n"
                              "  procedure InitParam(pUser in varchar2) is begin gUser := pUser; end InitParam;\n"
                              "  function getUser return varchar2 is begin return gUser; end getUser;\n"
                              "  function CanUseLargeRB return varchar2 is begin return 'N'; end CanUseLargeRB;\n"
                              "end pckLogParam;"));
    main->mmActivateLargeRBClick();   // no box expected
    EXPECT_FALSE(main->mmActivateLargeRB.isChecked());
    EXPECT_TRUE(largeRollbackCalls().isEmpty());
}

TEST_F(ServicesTest, ClosingTheProgramSwitchesALargeRollbackSegmentOfTheCommandLineOffline) {
    recordLargeRollbackSwitches();
    main->currLargeRB = QStringLiteral("D");
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("LARGERB :OFFLINE"));
    main->FormClose();
    EXPECT_EQ(main->currLargeRB, "N");
    EXPECT_FALSE(main->mmActivateLargeRB.isChecked());
    EXPECT_EQ(largeRollbackCalls(), "LARGERB:OFFLINE");
}

TEST_F(ServicesTest, RestrictedSessionKeepsOutUsersWithoutTheRightUntilItIsLifted) {
    dialogs.answerMessage(DialogResult::Yes, QStringLiteral("preprečiti prijave"));
    main->mmRestrictedEnableClick();
    ASSERT_TRUE(uitest::waitUntil([this] { return main->activationIdle(); }, 60000)) << "the command runs on the worker";
    try {
        logon(QStringLiteral("JANEZ"), QStringLiteral("JANEZ"));
        ADD_FAILURE() << "a user without RESTRICTED SESSION logged on";
    } catch (const dbaccess::OracleError& error) {
        EXPECT_EQ(error.code(), 1035);
    }
    EXPECT_NO_THROW(logon(QStringLiteral("ADMIN"), QStringLiteral("ADMIN")));

    dialogs.answerMessage(DialogResult::No, QStringLiteral("omogočiti vsem uporabnikom"));
    main->mmRestrictedDisableClick();
    ASSERT_TRUE(uitest::waitUntil([this] { return main->activationIdle(); }, 60000)) << "the command runs on the worker";
    EXPECT_THROW(logon(QStringLiteral("JANEZ"), QStringLiteral("JANEZ")), dbaccess::OracleError) << "No keeps it";

    dialogs.answerMessage(DialogResult::Yes, QStringLiteral("omogočiti vsem uporabnikom"));
    main->mmRestrictedDisableClick();
    ASSERT_TRUE(uitest::waitUntil([this] { return main->activationIdle(); }, 60000)) << "the command runs on the worker";
    EXPECT_NO_THROW(logon(QStringLiteral("JANEZ"), QStringLiteral("JANEZ")));
}

TEST_F(ServicesTest, RestrictedSessionRefusedByTheServerShowsItsMessage) {
    main->osOracle.logoff();
    logonMain(QStringLiteral("JANEZ"), QStringLiteral("JANEZ"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ERROR ON RESTRICTED SESSION"));
    main->setRestrictedSession(QStringLiteral("ENABLE"));
    EXPECT_NO_THROW(logon(QStringLiteral("DIRERU"), QStringLiteral("DIRERU")));
}

TEST_F(ServicesTest, RestrictedSessionModeOtherThanEnableOrDisableNeverReachesTheServer) {
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ERROR ON RESTRICTED SESSION"));
    main->setRestrictedSession(QStringLiteral("ENABLE RESTRICTED SESSION; ALTER SYSTEM ENABLE"));
    EXPECT_NO_THROW(logon(QStringLiteral("JANEZ"), QStringLiteral("JANEZ")));
}

TEST_F(ServicesTest, UnrestrictedSessionsAreThoseWithoutTheGroupsRestrictedRight) {
    auto janez = logon(QStringLiteral("JANEZ"), QStringLiteral("JANEZ"));
    auto direru = logon(QStringLiteral("DIRERU"), QStringLiteral("DIRERU"));
    auto admin = logon(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));

    QString list;
    main->listUnrestrictedSessions(QStringLiteral("K"), list);
    QStringList users;
    for (const QString& line : list.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        users << line.section(u' ', 0, 0);
    users.sort();
    EXPECT_EQ(users, QStringList({QStringLiteral("DIRERU"), QStringLiteral("JANEZ")}))
        << "PLOM and ADMIN hold RESTRICTED SESSION through ZDR: " << list.toStdString();
    EXPECT_TRUE(list.endsWith(QStringLiteral("\r\n")));

    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("JANEZ "));
    main->mmShowSessionClick();
    ASSERT_TRUE(uitest::waitUntil([this] { return main->activationIdle(); }, 60000)) << "the command runs on the worker";
}

TEST_F(ServicesTest, UnrestrictedSessionListFailureIsShown) {
    main->osOracle.logoff();
    logonMain(QStringLiteral("JANEZ"), QStringLiteral("JANEZ"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-00942"));
    main->mmShowSessionClick();
    ASSERT_TRUE(uitest::waitUntil([this] { return main->activationIdle(); }, 60000)) << "the command runs on the worker";
}

} // namespace

