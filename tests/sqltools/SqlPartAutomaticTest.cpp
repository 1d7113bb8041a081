// The script worksheet's automatic run: the results file against a golden text, a missing statement file, an unwritable results file, one run per window.
#include "SqlPartFixture.h"

#include "platform/TextFile.h"
#include "sqltools/SqlPartDriver.h"

#include <QTimer>

#include <gtest/gtest.h>

using platform::DialogResult;

namespace {

class SqlPartAutomaticTest : public SqlPartFixture {
protected:
    // Shows the window as IZVEDISQL does, without waiting in a modal loop; true when it closed.
    bool runAutomatic(const QString& statementFile, const QString& resultsFile) {
        auto& w = open();
        w.pAuto = true;
        w.pFile = statementFile;
        w.pShraniFile = resultsFile;
        QObject::connect(&w, &sqltools::TfmSQLPart::automaticRunEnded, [this](bool failed) { ended = failed ? 1 : 0; });
        w.show();
        return uitest::waitUntil([this] { return !window; }, 60000);
    }

    QStringList header() {
        main->userVhodniParametri();
        return main->meVhod;
    }

    static QStringList section(const QString& statement, const QStringList& result) {
        return QStringList{QString(80, u'#'), statement, QString(80, u'_')} + result + QStringList{QString(), QString()};
    }

    static QStringList errorLayout(const QString& message, const QStringList& statement) {
        return QStringList{QStringLiteral("ERROR:"), QString(53, u'-'), message, QString(), QStringLiteral("STATEMENT:"),
                           QString(53, u'-')}
               + statement;
    }

    int ended = -1;   // 1 failed, 0 succeeded
};

TEST_F(SqlPartAutomaticTest, TheResultsFileHoldsTheHeaderAndEverySection) {
    dbaExecute(QStringLiteral("insert into plom.sp_t values (1, 'one')"));
    dbaExecute(QStringLiteral("insert into plom.sp_t values (2, 'two')"));
    writeFile(QStringLiteral("C:\\SQL\\RUN.SQL"),
              "select n from sp_t order by n\r\n/\r\nselect count(*) c from sp_t\r\n/\r\n"
              "update sp_t set name = 'x'\r\n/\r\nbegin dbms_output.put_line('out'); end;\r\n/\r\n"
              "select * from no_such_table\r\n/\r\n");
    dialogs.answerProgramMessage(DialogResult::Yes, QStringLiteral("Commit current transaction?"));
    ASSERT_TRUE(runAutomatic(QStringLiteral("C:\\SQL\\RUN.SQL"), QStringLiteral("C:\\SQL\\QUKALV.txt")));
    EXPECT_EQ(ended, 1) << "a failed statement fails the run";

    const auto content = platform::TextFile::read(localPath(QStringLiteral("C:\\SQL\\QUKALV.txt")));
    ASSERT_TRUE(content.has_value());
    QStringList lines = content->lines;
    // The server's own wording of the failure is its business; its place is ours.
    const qsizetype message = lines.indexOf(QStringLiteral("ERROR:")) + 2;
    ASSERT_GT(message, 1);
    EXPECT_TRUE(lines[message].startsWith(QStringLiteral("ORA-00942"))) << lines[message].toStdString();
    lines[message] = QStringLiteral("ORA-00942");

    const QStringList expected = header()
                                 + section(QStringLiteral("select n from sp_t order by n"),
                                           {QStringLiteral("N   "), QString(80, u'-'), QStringLiteral("1"), QStringLiteral("2")})
                                 + section(QStringLiteral("select count(*) c from sp_t"),
                                           {QStringLiteral("C   "), QString(80, u'-'), QStringLiteral("2")})
                                 + section(QStringLiteral("update sp_t set name = 'x'"), {QStringLiteral("Done")})
                                 + section(QStringLiteral("begin dbms_output.put_line('out'); end;"), {QStringLiteral("out")})
                                 + section(QStringLiteral("select * from no_such_table"),
                                           errorLayout(QStringLiteral("ORA-00942"), {QStringLiteral("select * from no_such_table")}));
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(dbaRows(QStringLiteral("select distinct name from plom.sp_t")), QStringList{"x"}) << "Yes at closing commits";
}

TEST_F(SqlPartAutomaticTest, AMissingStatementFileGivesTheHeaderAndItsError) {
    ASSERT_TRUE(QDir().mkpath(localPath(QStringLiteral("C:\\SQL"))));
    ASSERT_TRUE(runAutomatic(QStringLiteral("C:\\SQL\\NONE.SQL"), QStringLiteral("C:\\SQL\\QUKALV.txt")));
    EXPECT_EQ(ended, 1);
    const auto content = platform::TextFile::read(localPath(QStringLiteral("C:\\SQL\\QUKALV.txt")));
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->lines, header() + errorLayout(QStringLiteral("CANNOT READ FILE C:\\SQL\\NONE.SQL"), {}));
}

TEST_F(SqlPartAutomaticTest, AResultsFileThatCannotBeWrittenIsNamedAndFailsTheRun) {
    writeFile(QStringLiteral("C:\\SQL\\RUN.SQL"), "select 1 from dual\r\n/\r\n");
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("C:\\SQL\\RUN.SQL\\QU.txt"));
    ASSERT_TRUE(runAutomatic(QStringLiteral("C:\\SQL\\RUN.SQL"), QStringLiteral("C:\\SQL\\RUN.SQL\\QU.txt")));
    EXPECT_EQ(ended, 1);
}

TEST_F(SqlPartAutomaticTest, OnlyTheFirstActivationStartsTheRun) {
    auto& w = open();
    w.pAuto = true;
    w.FormActivate();
    EXPECT_TRUE(w.tiStart->isActive());
    w.tiStart->stop();
    w.FormActivate();
    EXPECT_FALSE(w.tiStart->isActive()) << "a later activation runs nothing again";
}

} // namespace
