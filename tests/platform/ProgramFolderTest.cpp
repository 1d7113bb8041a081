// Tests of where the program folder is: KALVENDO_HOME before the executable's folder.
#include "platform/ProgramFolder.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <optional>

using platform::ProgramFolder;

namespace {

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name))
            old_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

} // namespace

TEST(ProgramFolder, HomeOverrideWinsOverExecutableFolder) {
    EXPECT_EQ(ProgramFolder::choose("/opt/kalvendo/", "/usr/bin"), "/opt/kalvendo");
    EXPECT_EQ(ProgramFolder::choose("", "/usr/bin"), "/usr/bin");
}

TEST(ProgramFolder, ReadsKalvendoHome) {
    QTemporaryDir dir;
    ScopedEnv home("KALVENDO_HOME", dir.path().toUtf8());
    EXPECT_EQ(ProgramFolder::path(), QDir::cleanPath(dir.path()));
    EXPECT_EQ(ProgramFolder::filePath("MONITOR.INI"), QDir::cleanPath(dir.path()) + "/MONITOR.INI");
}

TEST(ProgramFolder, WithoutHomeIsFolderOfRunningProgram) {
    ScopedEnv home("KALVENDO_HOME", "");
    EXPECT_TRUE(QDir(ProgramFolder::path()).exists("platform_tests"));
}
