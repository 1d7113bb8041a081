// The pipes window: the application's pipes by owner, name and size, hanging pipes, and removal.
#include "MaintenanceFixture.h"

#include "maintenance/TfmPipes.h"
#include "ui/TThemedDBGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

using platform::DialogResult;

namespace {

class TfmPipesTest : public MaintenanceFixture {
protected:
    void SetUp() override {
        MaintenanceFixture::SetUp();
        // A pipe of SYS, of ADMIN, a public one, one of an installation, one the window does not list,
        // and one whose owner is gone.
        auto sys = std::make_unique<dbaccess::Session>(environment);
        sys->logon(QStringLiteral("SYS"), QStringLiteral("CHANGE_ON_INSTALL"), connectString(), dbaccess::LogonMode::SysDba);
        run(*sys, QStringLiteral("declare r number; begin r := dbms_pipe.create_pipe('LOCKSYS'); end;"));
        auto admin = logon(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
        run(*admin, QStringLiteral("declare r number; begin r := dbms_pipe.create_pipe('LOCK5', 16384); "
                                   "r := dbms_pipe.create_pipe('OTHER'); end;"));
        run(*admin, QStringLiteral("declare r number; begin dbms_pipe.pack_message('x'); r := dbms_pipe.send_message('ALARM3'); end;"));
        auto janez = logon(QStringLiteral("JANEZ"), QStringLiteral("JANEZ"));
        run(*janez, QStringLiteral("declare r number; begin r := dbms_pipe.create_pipe('IZAS_1', 4096); end;"));
        dbaExecute(QStringLiteral("create user gone identified by gone"));
        dbaExecute(QStringLiteral("grant create session to gone"));
        auto gone = logon(QStringLiteral("GONE"), QStringLiteral("GONE"));
        run(*gone, QStringLiteral("declare r number; begin r := dbms_pipe.create_pipe('LOCK99'); end;"));
        gone.reset();
        dbaExecute(QStringLiteral("drop user gone"));
        window = new maintenance::TfmPipes(*main);
        EXPECT_TRUE(settle(*window));
    }

    void TearDown() override {
        delete window.data();
        MaintenanceFixture::TearDown();
    }

    static void run(dbaccess::Session& session, const QString& block) {
        dbaccess::Query query(session);
        query.setSqlText(block);
        query.execute();
    }

    QStringList listed() {
        EXPECT_TRUE(settle(*window));
        QStringList names;
        dbaccess::DataSet& pipes = window->quPipes;
        pipes.fetchAll();
        for (int row = 0; row < pipes.recordCount(); ++row)
            names << pipes.field(row, pipes.fieldIndex(QStringLiteral("NAME"))).asString() + u'/' +
                         pipes.field(row, pipes.fieldIndex(QStringLiteral("USERNAME"))).asString();
        return names;
    }

    QPointer<maintenance::TfmPipes> window;
};

TEST_F(TfmPipesTest, TheApplicationsPipesWithoutThoseOfSys) {
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("ALARM3/"), QStringLiteral("IZAS_1/JANEZ"), QStringLiteral("LOCK5/ADMIN"),
                                     QStringLiteral("LOCK99/")}));
    window->rbSize->setChecked(true);
    window->btRefreshClick();
    EXPECT_EQ(listed().first(), QStringLiteral("LOCK5/ADMIN"));
    window->rbPipe->setChecked(true);

    const struct {
        QString user;
        QString pipe;
        bool hanging;
        QStringList names;
    } cases[] = {
        {QStringLiteral("ADM"), QString(), false, {QStringLiteral("LOCK5/ADMIN")}},
        {QString(), QStringLiteral("LOCK"), false, {QStringLiteral("LOCK5/ADMIN"), QStringLiteral("LOCK99/")}},
        {QString(), QString(), true, {QStringLiteral("LOCK99/")}},
    };
    for (const auto& c : cases) {
        window->edUser->setText(c.user);
        window->edPipe->setText(c.pipe);
        window->cbOnlyHanging->setChecked(c.hanging);
        window->btRefreshClick();
        EXPECT_EQ(listed(), c.names) << c.user.toStdString() << "/" << c.pipe.toStdString();
    }
}

TEST_F(TfmPipesTest, RemovingAnotherUsersPipeNeedsSys) {
    window->edPipe->setText(QStringLiteral("LOCK5"));
    window->btRefreshClick();
    ASSERT_EQ(listed().size(), 1);
    dialogs.answerProgramMessage(DialogResult::No, QStringLiteral("Delete pipe ?"));
    window->btDeleteClick();
    dialogs.answerProgramMessage(DialogResult::Yes, QStringLiteral("Delete pipe ?"))
        .answerProgramMessage(DialogResult::Ok, QStringLiteral("Rights problem! Connect as SYS user!"));
    window->btDeleteClick();
    EXPECT_EQ(listed().size(), 1);

    window->edPipe->setText(QStringLiteral("ALARM"));
    window->btRefreshClick();
    ASSERT_EQ(listed().size(), 1);
    dialogs.answerProgramMessage(DialogResult::Yes, QStringLiteral("Delete pipe ?"));
    window->btDeleteClick();
    EXPECT_TRUE(listed().isEmpty());
}

} // namespace
