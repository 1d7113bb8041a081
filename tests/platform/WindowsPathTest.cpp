// Tests of the mapping of Windows paths onto this file system.
#include "platform/WindowsPath.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::WindowsPath;

namespace {

// A drives folder holding C/sql/deploy.sql, C/sql/Sub/x.sql and D/data.
class WindowsPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(root()).mkpath("C/sql/Sub"));
        ASSERT_TRUE(QDir(root()).mkpath("D/data"));
        touch("C/sql/deploy.sql");
        touch("C/sql/Sub/x.sql");
    }

    QString root() const { return dir_.path(); }
    QString local(const QString& rel) const { return root() + "/" + rel; }

    void touch(const QString& rel) {
        QFile f(local(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(WindowsPathTest, FindsComponentsWithoutRegardToCase) {
    const WindowsPath paths(root());
    struct Case {
        const char* windows;
        const char* local;
    };
    const Case cases[] = {
        {"C:\\SQL\\DEPLOY.SQL", "C/sql/deploy.sql"},
        {"c:\\sql\\deploy.sql", "C/sql/deploy.sql"},
        {"C:\\Sql\\sub\\X.SQL", "C/sql/Sub/x.sql"},
        {"C:/sql/deploy.sql", "C/sql/deploy.sql"},
        {"d:\\DATA", "D/data"},
        {"C:\\SQL\\", "C/sql/"},
        {"C:\\sql\\.\\Sub\\..\\deploy.sql", "C/sql/deploy.sql"},
        {"C:SQL\\DEPLOY.SQL", "C/sql/deploy.sql"},
        {"\\SQL\\DEPLOY.SQL", "C/sql/deploy.sql"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paths.toLocal(c.windows), local(c.local)) << c.windows;
}

TEST_F(WindowsPathTest, MissingPartKeepsBestMatchAndRestAsWritten) {
    const WindowsPath paths(root());
    EXPECT_EQ(paths.toLocal("C:\\SQL\\NEW\\Out.LOG"), local("C/sql/NEW/Out.LOG"));
    EXPECT_EQ(paths.toLocal("C:\\SQL\\new.sql"), local("C/sql/new.sql"));
    EXPECT_EQ(paths.toLocal("E:\\x\\y.txt"), local("E/x/y.txt"));
}

TEST_F(WindowsPathTest, RelativePathResolvesAgainstBaseFolder) {
    const WindowsPath paths(root());
    EXPECT_EQ(paths.toLocal("SUB\\X.SQL", local("C/sql")), local("C/sql/Sub/x.sql"));
    EXPECT_EQ(paths.toLocal("..\\DEPLOY.SQL", local("C/sql/Sub")), local("C/sql/deploy.sql"));
}

TEST_F(WindowsPathTest, LocalAbsolutePathStaysLocal) {
    const WindowsPath paths(root());
    EXPECT_EQ(paths.toLocal(local("C/SQL/DEPLOY.SQL")), local("C/sql/deploy.sql"));
    EXPECT_EQ(paths.toLocal("/no/such/file"), "/no/such/file");
}

TEST_F(WindowsPathTest, ExactNameIsPreferredOverOtherCase) {
    touch("C/sql/DEPLOY.SQL");
    const WindowsPath paths(root());
    EXPECT_EQ(paths.toLocal("C:\\sql\\DEPLOY.SQL"), local("C/sql/DEPLOY.SQL"));
    EXPECT_EQ(paths.toLocal("C:\\sql\\deploy.sql"), local("C/sql/deploy.sql"));
}

TEST_F(WindowsPathTest, DrivePathsShowAsWindowsPaths) {
    const WindowsPath paths(root());
    EXPECT_EQ(paths.toWindows(local("C/sql/deploy.sql")), "C:\\sql\\deploy.sql");
    EXPECT_EQ(paths.toWindows(local("C/sql/")), "C:\\sql\\");
    EXPECT_EQ(paths.toWindows(local("C")), "C:\\");
    EXPECT_EQ(paths.toWindows("/etc/hosts"), "/etc/hosts");
    EXPECT_EQ(paths.toWindows(local("unc/x")), local("unc/x"));
}

TEST_F(WindowsPathTest, WindowsFolderIsUnderDriveC) {
    ASSERT_TRUE(QDir(root()).mkpath("C/windows"));
    EXPECT_EQ(WindowsPath(root()).windowsFolder(), local("C/windows"));
}

TEST(WindowsPathDefaults, DrivesFolderIsInUserDataFolder) {
    EXPECT_TRUE(WindowsPath::defaultDrivesFolder().endsWith("/kalvendo/drives"));
}
