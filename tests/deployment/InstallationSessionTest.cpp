// InstallationSession and InstallationImport on a second session logged on by the alias of the test
// database: the rights block in its three modes, the parameter package, and the import of application users.
#include "MoreUsersFixture.h"

#include "access/Query.h"
#include "deployment/InstallationImport.h"
#include "deployment/InstallationSession.h"

namespace {

using deployment::InstallationImport;
using deployment::InstallationSession;

class InstallationSessionTest : public MoreUsersFixture {
protected:
    void SetUp() override {
        MoreUsersFixture::SetUp();
        tmp = std::make_unique<dbaccess::Session>(environment);
    }

    void TearDown() override {
        tmp.reset();
        MoreUsersFixture::TearDown();
    }

    std::unique_ptr<dbaccess::Session> tmp;
};

TEST_F(InstallationSessionTest, RightsCreateTheGroupRoleGrantTheOwnersObjectsAndGiveItToTheUsers) {
    // Besides the seeded table, view and procedure: a function, a package with its body, and the
    // lock server's package, which stays the owner's own.
    for (const char* ddl : {
             "create function izas2.stevilo return number is begin return 1; end;",
             "create package izas2.pckdemo is procedure p; end;",
             "create package body izas2.pckdemo is procedure p is begin null; end; end;",
             "create package izas2.pcksemaphorserver is procedure p; end;",
         })
        dbaExecute(QString::fromLatin1(ddl));
    dbaExecute("insert into orvi_util.orvi_inst_users (userindex, username) values (2, 'JANEZ')");
    InstallationSession instance(*tmp);

    instance.logon(QStringLiteral("DEMO"), "IZAS2", "IZAS2");
    instance.setRights("IZAS2", "GX");
    EXPECT_EQ(rolesOf("IZAS2"), (QStringList{"CONNECT", "DBA", "GZAS2", "IGRUPA"})) << "ZDR gives way to the group";
    EXPECT_EQ(rolesOf("FZAS2"), (QStringList{"CONNECT", "DBA", "GZAS2", "IGRUPA"}));
    const QStringList granted = objectGrantsTo("GZAS2");
    for (const char* grant : {"ISEC_USERS:SELECT", "ISEC_USERS:INSERT", "V_AKTIVNI_UPORABNIKI:SELECT",
                              "V_AKTIVNI_UPORABNIKI:UPDATE", "ONEMOGOCI_UPORABNIKA:EXECUTE", "STEVILO:EXECUTE",
                              "PCKDEMO:EXECUTE"})
        EXPECT_TRUE(granted.contains(QString::fromLatin1(grant))) << grant;
    EXPECT_FALSE(granted.join(u',').contains("PCKSEMAPHORSERVER"));
    EXPECT_FALSE(granted.join(u',').contains("RACUNI")) << "the other owner grants its own objects";

    instance.logon(QStringLiteral("DEMO"), "FZAS2", "FZAS2");
    instance.setRights("FZAS2", "X");
    EXPECT_TRUE(objectGrantsTo("GZAS2").contains("RACUNI:SELECT"));
    EXPECT_TRUE(objectGrantsTo("GZAS2").contains("STORNIRAJ_RACUN:EXECUTE"));

    instance.logon(QStringLiteral("DEMO"), "IZAS2", "IZAS2");
    instance.setRights("IZAS2", "U");
    EXPECT_EQ(rolesOf("JANEZ"), (QStringList{"CONNECT", "GZAS2", "IGRUPA", "RESOURCE"}));
    // Once more: every statement fails now (the role and the grants exist) and the block passes them over.
    instance.setRights("IZAS2", "GXU");
    instance.logoff();
    EXPECT_FALSE(tmp->isConnected());
}

TEST_F(InstallationSessionTest, ParameterPackageLearnsTheApplicationUserWhereItExists) {
    InstallationSession instance(*tmp);
    instance.initLogParam("ADMIN");   // not connected: nothing happens
    instance.logon(QStringLiteral("DEMO"), "PLOM", "PLOM");
    instance.initLogParam("ADMIN");
    dbaccess::Query user(*tmp);
    user.setSqlText("select pckLogParam.getUser from dual");
    user.execute();
    EXPECT_EQ(user.field(0).asString(), "ADMIN");
    instance.logon(QStringLiteral("DEMO"), "IZAS2", "IZAS2");
    instance.initLogParam("ADMIN");   // IZAS2 has no such package: passed over
    EXPECT_THROW(instance.logon(QStringLiteral("NOWHERE"), "IZAS2", "IZAS2"), dbaccess::OracleError);
    EXPECT_FALSE(tmp->isConnected());
}

class InstallationImportTest : public InstallationSessionTest {
protected:
    void SetUp() override {
        InstallationSessionTest::SetUp();
        dbaExecute("delete from izas2.isec_users");
        const char* names[] = {"MARKO", "ana", "PLOM", "EVA"};
        for (int i = 0; i < 4; ++i)
            dbaExecute(QStringLiteral("insert into izas2.isec_users (user__id, username) values (%1, '%2')").arg(i + 1).arg(names[i]));
        dbaExecute("create role i2eva");
    }

    // Imports as the window does: the pending names one by one, then the end.
    QStringList importAll() {
        InstallationSession(*tmp).logon(QStringLiteral("DEMO"), "IZAS2", "IZAS2");
        InstallationImport import(main->osOracle, *tmp);
        QStringList refused;
        for (const QString& name : import.pendingNames("IZAS2"))
            if (!import.importName(2, name))
                refused << name;
        import.finish();
        return refused;
    }

    QStringList applicationUsers() {
        return column("select username from izas2.isec_users order by user__id");
    }
};

TEST_F(InstallationImportTest, NamesBecomeUsersOfTheInstallationOnlyWithALoginThatWorks) {
    EXPECT_EQ(importAll(), QStringList{"EVA"});
    EXPECT_EQ(installationUsers(2), (QStringList{"I2ANA", "I2MARKO"}));
    EXPECT_EQ(applicationUsers(), (QStringList{"I2MARKO", "I2ANA", "PLOM", "EVA"}));
    EXPECT_EQ(logonError("I2MARKO", "I2MARKO"), 0);
    EXPECT_EQ(logonError("I2ANA", "I2ANA"), 0);
    EXPECT_FALSE(userExists("I2EVA"));
    EXPECT_FALSE(tmp->isConnected());
    EXPECT_FALSE(main->osOracle.inTransaction());

    // The second time only EVA is left, and still cannot be imported.
    EXPECT_EQ(importAll(), QStringList{"EVA"});
    EXPECT_EQ(installationUsers(2), (QStringList{"I2ANA", "I2MARKO"}));
    EXPECT_EQ(applicationUsers(), (QStringList{"I2MARKO", "I2ANA", "PLOM", "EVA"}));

    EXPECT_EQ(InstallationImport::applicationUserName(12, "ana"), "I12ANA");
}

} // namespace
