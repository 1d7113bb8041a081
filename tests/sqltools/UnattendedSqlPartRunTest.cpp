// The IZVEDISQL command through the unattended run: the results file beside the statement file, the exit status, the window closed.
#include "../shell/UnattendedRunFixture.h"

#include "platform/TextFile.h"
#include "sqltools/SqlPartDriver.h"

#include <gtest/gtest.h>

namespace {

class UnattendedSqlPartRunTest : public ConnectingRunTest {
protected:
    void run(const QByteArray& statements) {
        ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("C/SQL")));
        QFile file(drivePath(QStringLiteral("C/SQL/PRIVS.SQL")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(statements);
        file.close();
        writeProgramFile(QStringLiteral("commands.txt"), "CONNECT plom plom srv1\r\nIZVEDISQL C:\\SQL\\PRIVS.SQL\r\n");
        createMain({"@commands.txt"});
        main->drivenWindows.add(QStringLiteral("IZVEDISQL"), std::make_unique<sqltools::SqlPartDriver>());
        main->answerBoxesAlone = true;
        main->FormActivate();
    }
};

TEST_F(UnattendedSqlPartRunTest, ResultsAreWrittenBesideTheStatementFileUnderTheOrganisationsCode) {
    run("select owner, count(*) from dba_tab_privs where grantee = 'PUBLIC' group by owner\r\n/\r\n");
    const auto results = platform::TextFile::read(drivePath(QStringLiteral("C/SQL/QUKALV.txt")));
    ASSERT_TRUE(results.has_value());
    EXPECT_TRUE(results->lines.contains(QStringLiteral("select owner, count(*) from dba_tab_privs where grantee = 'PUBLIC' group by owner")));
    EXPECT_EQ(results->lines.filter(QString(80, u'#')).size(), 1) << "the empty piece after the last \"/\" runs nothing";
    EXPECT_EQ(main->runExitCode(), 0);
    EXPECT_TRUE(closes());
}

TEST_F(UnattendedSqlPartRunTest, AFailedStatementFailsTheRunThatStillCloses) {
    run("select * from no_such_table\r\n/\r\n");
    EXPECT_TRUE(QFile::exists(drivePath(QStringLiteral("C/SQL/QUKALV.txt"))));
    EXPECT_EQ(main->runExitCode(), 1);
    EXPECT_TRUE(closes());
}

} // namespace
