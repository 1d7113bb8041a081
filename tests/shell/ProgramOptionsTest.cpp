// The program asked about itself, started with nothing to do, and given a long command-file path,
// from a shell without a display.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ProgramOutput {
    bool ended = false;
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

ProgramOutput runProgram(const QStringList& arguments, const QString& folder) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("KALVENDO_HOME"), folder + QStringLiteral("/home"));
    environment.insert(QStringLiteral("KALVENDO_DRIVES"), folder + QStringLiteral("/drives"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.start(QStringLiteral(KALVENDO_PROGRAM), arguments);
    ProgramOutput output;
    output.ended = program.waitForFinished(120000);
    if (!output.ended)
        program.kill();
    output.exitCode = program.exitCode();
    output.standardOutput = QString::fromLocal8Bit(program.readAllStandardOutput());
    output.standardError = QString::fromLocal8Bit(program.readAllStandardError());
    return output;
}

struct InformationCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* standardOutput;   // must be there; empty: nothing is printed there
    const char* standardError;    // must be there; empty: nothing is printed there
};

class ProgramInformationTest : public ::testing::TestWithParam<InformationCase> {};

TEST_P(ProgramInformationTest, AnswersAndEndsAtOnce) {
    const InformationCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const ProgramOutput output = runProgram(c.arguments, folder.path());
    ASSERT_TRUE(output.ended) << "hung";
    EXPECT_EQ(output.exitCode, c.exitCode) << output.standardError.toStdString();
    if (*c.standardOutput)
        EXPECT_TRUE(output.standardOutput.contains(QString::fromUtf8(c.standardOutput))) << output.standardOutput.toStdString();
    else
        EXPECT_TRUE(output.standardOutput.isEmpty()) << output.standardOutput.toStdString();
    if (*c.standardError)
        EXPECT_TRUE(output.standardError.contains(QString::fromUtf8(c.standardError))) << output.standardError.toStdString();
    else
        EXPECT_TRUE(output.standardError.isEmpty()) << output.standardError.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Options, ProgramInformationTest,
    ::testing::Values(
        InformationCase{"Help", {QStringLiteral("--help")}, 0, "Usage: kalvendo", ""},
        InformationCase{"ShortHelp", {QStringLiteral("-h")}, 0, "CHECK_TABLES OWNER FILTER", ""},
        InformationCase{"Version", {QStringLiteral("--version")}, 0, "KALVENDO " KALVENDO_PROJECT_VERSION "\n", ""},
        InformationCase{"NothingToDo", {}, 1, "", "needs a command or a command file"},
        InformationCase{"OnlyTheClientLibrary", {QStringLiteral("OCIDLL=/nowhere/libclntsh.so")}, 1, "",
                        "needs a command or a command file"}),
    [](const ::testing::TestParamInfo<InformationCase>& info) { return std::string(info.param.name); });

// A Linux path is easily longer than the 50 characters a Windows command line allowed.
TEST(ProgramCommandFile, PathOfAnyLengthIsTakenWhole) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString relative = QStringLiteral("deploy/nightly/of-the-week/for-the-whole-company/")
        + QStringLiteral("commands-of-the-night-with-a-long-name-as-schedulers-write-them.txt");
    ASSERT_GT(relative.size(), 110);
    QDir(folder.path()).mkpath(QStringLiteral("home"));
    QDir(folder.path()).mkpath(QFileInfo(folder.filePath(relative)).path());
    QFile alias(folder.filePath(QStringLiteral("home/TNSNAMES.INI")));
    ASSERT_TRUE(alias.open(QIODevice::WriteOnly));
    alias.write("[ALIAS]\r\nDEMO=embedded:" + folder.filePath(QStringLiteral("demo.kdb")).toUtf8() + "\r\n");
    alias.close();
    QFile commands(folder.filePath(relative));
    ASSERT_TRUE(commands.open(QIODevice::WriteOnly));
    commands.write("CONNECT PLOM PLOM DEMO\r\n");
    commands.close();

    const ProgramOutput output = runProgram({u'@' + relative}, folder.path());
    ASSERT_TRUE(output.ended) << "hung";
    EXPECT_EQ(output.exitCode, 0) << output.standardError.toStdString();
    EXPECT_FALSE(output.standardError.contains(QStringLiteral("does not exist"))) << output.standardError.toStdString();
}

} // namespace
