// Test fixture for the installation registry and its manager: the deployment fixture with the alias DEMO on the test database and readers of users, roles and grants.
#pragma once

#include "DeploymentFixture.h"

#include "access/OracleError.h"
#include "deployment/TfmMoreUsers.h"

#include <QPointer>

class MoreUsersFixture : public DeploymentFixture {
protected:
    void TearDown() override {
        if (manager)
            delete manager.data();
        DeploymentFixture::TearDown();
    }

    // The manager opens on the overview, which it fills on a worker; that is waited for.
    deployment::TfmMoreUsers& openManager() {
        manager = new deployment::TfmMoreUsers(*main);
        EXPECT_TRUE(waitForOperation(*manager));
        return *manager;
    }

    // Serves events until the manager's operation has ended.
    static bool waitForOperation(deployment::TfmMoreUsers& w) {
        return serveEventsWhile([&w] { return w.isRunning(); });
    }

    void SetUp() override {
        DeploymentFixture::SetUp();
        // The installations' instance DEMO is this database under another name, as on a host.
        writeDemoAlias();
        environment.setAlias(QStringLiteral("DEMO"), connectString());
        main->CurrentUserIpl = QStringLiteral("ADMIN");
    }

    // The logon error of `user`, or 0 when the logon through the alias DEMO succeeds.
    int logonError(const QString& user, const QString& password) {
        dbaccess::Session session(environment);
        try {
            session.logon(user, password, QStringLiteral("DEMO"));
            return 0;
        } catch (const dbaccess::OracleError& error) {
            return error.code();
        }
    }

    QStringList column(const QString& sql, const QStringList& binds = {}) {
        dbaccess::DataSet rows(*dba);
        rows.setSqlText(sql);
        for (int i = 0; i < binds.size(); ++i) {
            rows.declareVariable(QStringLiteral("b%1").arg(i + 1), dbaccess::VariableType::String);
            rows.setVariable(QStringLiteral("b%1").arg(i + 1), binds[i]);
        }
        rows.setQueryAllRecords(true);
        rows.open();
        QStringList values;
        for (bool more = !rows.isEmpty(); more; rows.next(), more = !rows.eof())
            values << rows.field(0).asString();
        return values;
    }

    QStringList rolesOf(const QString& grantee) {
        return column(QStringLiteral("select granted_role from dba_role_privs where grantee = :b1 order by 1"), {grantee});
    }

    QStringList systemPrivilegesOf(const QString& grantee) {
        return column(QStringLiteral("select privilege from dba_sys_privs where grantee = :b1 order by 1"), {grantee});
    }

    // "TABLE:PRIVILEGE" of every object grant to `grantee`.
    QStringList objectGrantsTo(const QString& grantee) {
        return column(QStringLiteral("select table_name || ':' || privilege from dba_tab_privs where grantee = :b1 order by 1"),
                      {grantee});
    }

    bool userExists(const QString& name) {
        return !column(QStringLiteral("select username from dba_users where username = :b1"), {name}).isEmpty();
    }

    QStringList installationUsers(int userIndex) {
        return column(QStringLiteral("select username from orvi_util.orvi_inst_users where userindex = :b1 order by 1"),
                      {QString::number(userIndex)});
    }

    // Messages shown since the start of the test, in order.
    QStringList messages() const {
        QStringList texts;
        for (const platform::DialogCall& call : dialogs.calls())
            texts << call.message.text;
        return texts;
    }

    QPointer<deployment::TfmMoreUsers> manager;
};
