// The GRANT command through the unattended run, with the real grants window: exit status, standard error, the window closed.
#include "../shell/UnattendedRunFixture.h"

#include "access/DataSet.h"
#include "deployment/GrantDriver.h"
#include "deployment/TfmGrantAll.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Every run here is without a display, so boxes are answered alone and the outcome shows only in
// the report and the exit code.
class UnattendedGrantRunTest : public ConnectingRunTest {
protected:
    void run(const QByteArray& grantLine) {
        // The command file connects as plom and then runs the given GRANT line.
        writeProgramFile(QStringLiteral("commands.txt"), "CONNECT plom plom srv1\r\n" + grantLine + "\r\n");
        createMain({"@commands.txt"});
        main->drivenWindows.add(QStringLiteral("GRANT"), std::make_unique<deployment::GrantDriver>());
        main->answerBoxesAlone = true;
        main->runReport().setReportSink([this](const QString& line) { report << line; });
        main->FormActivate();
        // Runs the deferred deletes so a grants window that closed itself is gone before
        // grantWindowLeft looks for it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static bool grantWindowLeft() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<deployment::TfmGrantAll*>(widget))
                return true;
        return false;
    }

    // Counts PLOM's table privileges held by the grantee, read through a new SYSTEM session.
    qint64 grantsTo(const QString& grantee) {
        auto dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
        dbaccess::DataSet rows(*dba);
        rows.setSqlText(QStringLiteral("select count(*) from dba_tab_privs where owner = 'PLOM' and grantee = '%1'").arg(grantee));
        rows.open();
        return rows.field(0).asInteger();
    }

    QStringList report;
};

TEST_F(UnattendedGrantRunTest, AGrantWithoutErrorsEndsTheRunWithSuccess) {
    run("GRANT PLOM IGRUPA");
    EXPECT_GT(grantsTo(QStringLiteral("IGRUPA")), 10);
    EXPECT_FALSE(grantWindowLeft());
    EXPECT_EQ(main->runExitCode(), 0) << report.join(u'\n').toStdString();
    EXPECT_TRUE(closes());
}

TEST_F(UnattendedGrantRunTest, FailedObjectsGoToStandardErrorAndFailTheRunThatStillCloses) {
    // Grants to NOBODY fail object by object. Each failed object is reported on its own line,
    // prefixed with the command line, the exit code becomes 1, and the window and the program
    // still close.
    run("GRANT PLOM NOBODY");
    EXPECT_FALSE(grantWindowLeft());
    EXPECT_EQ(main->runExitCode(), 1);
    EXPECT_TRUE(closes()) << "the window and the program close as without errors";
    EXPECT_TRUE(report.contains(QStringLiteral("GRANT PLOM NOBODY: PR107PAR")))
        << "each object on a line of its own, after its command line:\n" << report.join(u'\n').toStdString();
    // No report line may mention DODELIPRAVICE.
    EXPECT_TRUE(report.filter(QStringLiteral("DODELIPRAVICE")).isEmpty());
}

} // namespace
