// A command file with CONNECT and SCRIPT, from the first activation to the close timer, with the real script window.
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

// Each test runs a command file that connects to the demo alias and runs SCRIPT upgrade_1 from
// c:\sql. The drives fixture maps that path to its C/SQL folder.
class UnattendedScriptRunTest : public DrivesFixture {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        workInProgramFolder();
        hooks();
        writeDemoAlias();
        writeProgramFile(QStringLiteral("commands.txt"), "CONNECT plom plom demo\r\nSCRIPT upgrade_1 c:\\sql\r\n");
        ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("C/SQL")));
        // The user at the screen closes a script window that stays open after its failure.
        QObject::connect(&user, &QTimer::timeout, [this] {
            auto* window = qobject_cast<deployment::TfmScript*>(QApplication::activeModalWidget());
            // Closes the script window only when the failure flag is set and no queued answer is
            // waiting. A window in a successful run, or one whose failure box is still unanswered,
            // is left alone.
            if (window && main && main->pExecuteScriptNapaka && dialogs.pendingAnswers() == 0)
                window->close();
        });
        // Polls every 50 ms.
        user.start(50);
    }

    void writeScript(const QByteArray& content) const {
        // SCRIPT upgrade_1 in c:\sql is read from C/SQL/UPGRADE_1.SQL under the drives folder.
        QFile file(drives.filePath(QStringLiteral("C/SQL/UPGRADE_1.SQL")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void runCommandFile() {
        createMain({"@commands.txt"});
        main->drivenWindows.add(QStringLiteral("SCRIPT"), std::make_unique<deployment::ScriptDriver>());
        main->FormActivate();
    }

    // Returns the status of each orvi_exs row for UPGRADE_1, in execution order. A script with two
    // statements separated by "/" lines gives two rows.
    QStringList statuses() {
        auto session = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
        dbaccess::DataSet rows(*session);
        rows.setSqlText(QStringLiteral("select script_stat from orvi_util.orvi_exs where script_name='UPGRADE_1' "
                                       "order by script_counter"));
        rows.open();
        QStringList result;
        // The loop runs only on a result that is not empty and stops at eof.
        for (bool more = !rows.isEmpty(); more; rows.next(), more = !rows.eof())
            result << rows.field(0).asString();
        return result;
    }

    QTimer user;
};

TEST_F(UnattendedScriptRunTest, SucceededScriptClosesTheProgram) {
    writeScript("create table plom.upg_t (id number)\r\n/\r\ninsert into plom.upg_t values (1)\r\n/\r\n");
    runCommandFile();
    EXPECT_TRUE(main->osOracle.isConnected());
    EXPECT_EQ(statuses(), (QStringList{QStringLiteral("X"), QStringLiteral("X")}));
    // The active close timer means the program is about to close itself.
    EXPECT_TRUE(main->tiCloseForm->isActive());
}

TEST_F(UnattendedScriptRunTest, FailedScriptShowsTheFailureAndKeepsTheProgramOpen) {
    writeScript("insert into plom.no_such_table values (1)\r\n/\r\n");
    // The box naming no_such_table is answered Yes. The script's single row is then marked "E",
    // and the close timer is not started.
    dialogs.answerProgramMessage(platform::DialogResult::Yes, QStringLiteral("no_such_table"));
    runCommandFile();
    EXPECT_EQ(statuses(), QStringList{QStringLiteral("E")});
    EXPECT_FALSE(main->tiCloseForm->isActive());
}

} // namespace
