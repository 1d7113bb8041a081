// The repairs of an installation on its own session: invalid objects created again from the dictionary, the audit scripts and the copy of its statement table.
#include "MoreUsersFixture.h"

#include "deployment/AuditRun.h"
#include "deployment/InvalidRecreation.h"
#include "deployment/StatementTableCopy.h"

#include <QDir>

using deployment::AuditRun;
using deployment::InvalidRecreation;
using deployment::ObjectRef;
using deployment::StatementTableCopy;

namespace {

// Beside the fixture's main session, each test gets a second session logged on as the DEMO
// installation's owner IZAS2. The repairs run on that session, and the results are read back
// through column().
class InstallationRepairTest : public MoreUsersFixture {
protected:
    void SetUp() override {
        MoreUsersFixture::SetUp();
        installation = std::make_unique<dbaccess::Session>(environment);
        // The arguments are user, password and then the database alias DEMO.
        installation->logon(QStringLiteral("IZAS2"), QStringLiteral("IZAS2"), QStringLiteral("DEMO"));
    }

    void TearDown() override {
        // The installation session is released before the base fixture tears down the environment
        // it was made from.
        installation.reset();
        MoreUsersFixture::TearDown();
    }

    QString status(const QString& owner, const QString& name) {
        // value(0) returns an empty string when no such object exists, which the audit test relies
        // on to show nothing landed in PLOM.
        return column("select status from all_objects where owner = :b1 and object_name = :b2", {owner, name}).value(0);
    }

    // Each statement is committed at once, so its rows or objects are visible to the fixture's
    // other session that the checks query through.
    void runAs(dbaccess::Session& session, const QString& sql) {
        dbaccess::Query query(session);
        query.setSqlText(sql);
        query.execute();
        session.commit();
    }

    std::unique_ptr<dbaccess::Session> installation;
};

TEST_F(InstallationRepairTest, Recreation_MakesTheInvalidViewAndTriggerValidAndKeepsTheCondition) {
    // The seed leaves both the view and the trigger INVALID, so recreate has real work to do here.
    ASSERT_EQ(status("IZAS2", "V_AKTIVNI_UPORABNIKI"), "INVALID");
    ASSERT_EQ(status("IZAS2", "BTISEC_USERS"), "INVALID");
    // The trigger's WHEN clause is saved so it can be compared after recreation; losing it would
    // change which rows the trigger touches.
    const QString condition = column("select when_clause from all_triggers where owner = 'IZAS2' and trigger_name = 'BTISEC_USERS'").value(0);
    ASSERT_FALSE(condition.isEmpty());
    InvalidRecreation recreation(main->osOracle, *installation, {});
    EXPECT_TRUE(recreation.recreate("IZAS2", ObjectRef{"IZAS2", "V_AKTIVNI_UPORABNIKI", "VIEW"}));
    EXPECT_TRUE(recreation.recreate("IZAS2", ObjectRef{"IZAS2", "BTISEC_USERS", "TRIGGER"}));
    EXPECT_EQ(status("IZAS2", "V_AKTIVNI_UPORABNIKI"), "VALID");
    EXPECT_EQ(status("IZAS2", "BTISEC_USERS"), "VALID");
    EXPECT_EQ(column("select when_clause from all_triggers where owner = 'IZAS2' and trigger_name = 'BTISEC_USERS'").value(0),
              condition);
    // The condition still holds: a given value is kept, a missing one is set.
    runAs(*installation, "insert into isec_users (user__id, username, userenab) values (40, 'A', 0)");
    runAs(*installation, "insert into isec_users (user__id, username) values (41, 'B')");
    EXPECT_EQ(column("select userenab from izas2.isec_users where user__id in (40, 41) order by user__id"),
              (QStringList{"0", "1"}));
    // Another kind of object has no text and is passed over.
    EXPECT_FALSE(recreation.recreate("IZAS2", ObjectRef{"IZAS2", "ISEC_USERS", "TABLE"}));
}

TEST_F(InstallationRepairTest, Recreation_OfAnObjectThatCannotCompileThrowsTheServersError) {
    // Creating the table, then a view on it, then dropping the table leaves a view that can no
    // longer compile.
    runAs(*installation, "create table izas2.t_gone (a number)");
    runAs(*installation, "create view izas2.v_gone as select a from izas2.t_gone");
    runAs(*installation, "drop table izas2.t_gone");
    InvalidRecreation recreation(main->osOracle, *installation, {});
    try {
        recreation.recreate("IZAS2", ObjectRef{"IZAS2", "V_GONE", "VIEW"});
        FAIL() << "the view was created";
    } catch (const dbaccess::OracleError& error) {
        // 942 is the server's "table or view does not exist", passed through unchanged in the
        // thrown OracleError.
        EXPECT_EQ(error.code(), 942);
    }
}

TEST_F(InstallationRepairTest, Audit_RunsTheListedFilesEachAsOneStatementInTheInstallationsNames) {
    // The scripts folder is derived from the fixture's home path and created before any file is
    // written.
    QDir folder(AuditRun::folder(home.path()));
    ASSERT_TRUE(folder.mkpath("."));
    const auto write = [&folder](const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Before audit.lst exists, scriptFiles returns no value at all rather than an empty list.
    EXPECT_FALSE(AuditRun::scriptFiles(folder.path()).has_value());
    // The list uses CRLF line ends and a blank line. The expected result drops the blank line and
    // keeps the names as written. NI.SQL is listed but never written, so it comes out Missing.
    write("audit.lst", "PAR.SQL\r\n\r\nPCK.SQL\r\nNAPAKA.SQL\r\nNI.SQL\r\n");
    // The file is written in lower case while the list says PAR.SQL; its Ran outcome shows the
    // lookup does not depend on the name's case.
    write("par.sql", "create or replace procedure PLOM.P_AUDIT is\nbegin\n  null;\nend;");
    write("PCK.SQL", "create or replace package PLOM.PCKAUDITSERVER is\n  x number;\nend;");
    // This view reads a table that does not exist, so running it gives Failed while the other
    // files still run.
    write("NAPAKA.SQL", "create or replace view PLOM.V_AUDIT as select * from PLOM.NI_TABELE");
    const std::optional<QStringList> files = AuditRun::scriptFiles(folder.path());
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(*files, (QStringList{"PAR.SQL", "PCK.SQL", "NAPAKA.SQL", "NI.SQL"}));
    // The rename turns every "PLOM." prefix into "IZAS2.", so the objects are created in the
    // installation's schema. The empty status for PLOM.P_AUDIT confirms nothing was made under
    // PLOM.
    const auto asIzas2 = [](const QString& text) { return QString(text).replace("PLOM.", "IZAS2."); };
    QList<AuditRun::Outcome> outcomes;
    for (const QString& file : *files)
        outcomes << AuditRun::runScriptFile(*installation, folder.path(), file, asIzas2);
    EXPECT_EQ(outcomes, (QList<AuditRun::Outcome>{AuditRun::Outcome::Ran, AuditRun::Outcome::Ran, AuditRun::Outcome::Failed,
                                                  AuditRun::Outcome::Missing}));
    EXPECT_EQ(status("IZAS2", "P_AUDIT"), "VALID");
    EXPECT_EQ(status("IZAS2", "PCKAUDITSERVER"), "VALID");
    EXPECT_EQ(status("PLOM", "P_AUDIT"), "");
}

TEST_F(InstallationRepairTest, Copy_TakesTheOwnersOwnRowsUnderTheInstallationsNameThenDropsItsTable) {
    // The installation's own statement table lacks the owner and date columns that
    // orvi_util.orvi_exs has; the copy has to fill those.
    runAs(*installation, "create table orvi_exs (script_name varchar2(30), script_counter number, script_stat varchar2(1), "
                         "script_cont long, script_err varchar2(2000))");
    // At 5000 characters, the text is longer than a VARCHAR2 column can hold, so the LONG column's
    // content must survive the copy whole.
    const QString longText = QString(5000, u'x');
    {
        dbaccess::Query insert(*installation);
        insert.setSqlText("insert into orvi_exs values ('UVOZ_1', 1, 'X', :t, null)");
        insert.declareVariable("t", dbaccess::VariableType::String);
        insert.setVariable("t", longText);
        insert.execute();
        runAs(*installation, "insert into orvi_exs values ('UVOZ_1', 2, 'E', 'select 1 from dual', 'ORA-1')");
    }
    // The rows are stored under IZAS9, a name other than the session's schema IZAS2, and none
    // exist before the copy.
    EXPECT_FALSE(StatementTableCopy::exists(*installation, "IZAS9"));
    StatementTableCopy::copy(*installation, "IZAS9");
    // Both rows arrive under owner IZAS9 with script_date filled, in counter order: X from row 1,
    // then E from row 2.
    EXPECT_EQ(column("select script_stat from orvi_util.orvi_exs where script_owner = 'IZAS9' and script_date is not null "
                     "order by script_counter"),
              (QStringList{"X", "E"}));
    EXPECT_EQ(column("select script_cont from orvi_util.orvi_exs where script_owner = 'IZAS9' and script_counter = 1").value(0),
              longText);
    // After copying, the installation's own ORVI_EXS table no longer exists.
    EXPECT_EQ(column("select count(*) from all_tables where owner = 'IZAS2' and table_name = 'ORVI_EXS'").value(0), "0");
    // A second run finds the rows and is refused before it copies anything.
    EXPECT_TRUE(StatementTableCopy::exists(*installation, "IZAS9"));
}

} // namespace
