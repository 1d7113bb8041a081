// Scripts written as a deployment would be (schema, code, data loads, reports) run through the
// SCRIPT command on the embedded database: every statement must end "X".
#include "../shell/DrivesFixture.h"

#include "access/DataSet.h"
#include "deployment/ScriptDriver.h"
#include "deployment/TfmScript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QStringList kScripts = {QStringLiteral("SHOP_SCHEMA"), QStringLiteral("SHOP_CODE"), QStringLiteral("SHOP_LOAD")};

class DeploymentScriptsTest : public DrivesFixture {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        workInProgramFolder();
        hooks();
        writeDemoAlias();
        QByteArray commands = "CONNECT plom plom demo\r\n";
        for (const auto& script : kScripts) commands += "SCRIPT " + script.toLatin1() + " c:\\sql\r\n";
        writeProgramFile(QStringLiteral("commands.txt"), commands);
        ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("C/SQL")));
        for (const auto& script : kScripts) copyScript(script);
        // A script window that stays open after a failure is closed as a user would.
        QObject::connect(&user, &QTimer::timeout, [this] {
            auto* window = qobject_cast<deployment::TfmScript*>(QApplication::activeModalWidget());
            if (window && main && main->pExecuteScriptNapaka && dialogs.pendingAnswers() == 0) window->close();
        });
        user.start(50);
    }

    // The script as an administrator's editor on Windows saves it: CR LF line ends.
    void copyScript(const QString& name) const {
        QFile source(QStringLiteral(KALVENDO_DEPLOYMENT_SCRIPTS "/") + name + QStringLiteral(".SQL"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray text = source.readAll().replace("\r\n", "\n").replace("\n", "\r\n");
        QFile target(drives.filePath(QStringLiteral("C/SQL/") + name + QStringLiteral(".SQL")));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write(text);
    }

    // Each statement's status, and its error where it has one.
    QStringList outcomes(const QString& script) {
        auto session = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
        dbaccess::DataSet rows(*session);
        rows.setSqlText(QStringLiteral("select script_stat, script_err from orvi_util.orvi_exs where script_name='") + script +
                        QStringLiteral("' order by script_counter"));
        rows.open();
        QStringList result;
        for (bool more = !rows.isEmpty(); more; rows.next(), more = !rows.eof()) {
            QString status = rows.field(0).asString();
            if (status != QStringLiteral("X")) status += QStringLiteral(": ") + rows.field(1).asString();
            result << status;
        }
        return result;
    }

    QString value(const QString& sql) {
        auto session = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        dbaccess::DataSet rows(*session);
        rows.setSqlText(sql);
        rows.open();
        return rows.isEmpty() ? QString() : rows.field(0).asString();
    }

    QTimer user;
};

TEST_F(DeploymentScriptsTest, EveryStatementOfTheShopScriptsRuns) {
    createMain({"@commands.txt"});
    main->drivenWindows.add(QStringLiteral("SCRIPT"), std::make_unique<deployment::ScriptDriver>());
    main->FormActivate();

    for (const auto& script : kScripts) {
        const QStringList statuses = outcomes(script);
        EXPECT_FALSE(statuses.isEmpty()) << script.toStdString();
        for (int i = 0; i < statuses.size(); ++i)
            EXPECT_EQ(statuses[i].toStdString(), "X") << script.toStdString() << " statement " << i + 1;
    }
    // what the triggers, the package and the load left behind
    EXPECT_EQ(value(QStringLiteral("select count(*) from shop_customers where created_by = 'PLOM'")), QStringLiteral("4"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from shop_order_history")), QStringLiteral("4"));
    EXPECT_EQ(value(QStringLiteral("select listagg(city, ',') within group (order by city) from shop_report")),
              QStringLiteral("Celje,Ljubljana,Maribor"));
    EXPECT_TRUE(main->tiCloseForm->isActive());
}

} // namespace
