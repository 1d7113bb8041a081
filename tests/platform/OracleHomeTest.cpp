// Tests of the Oracle home the system check reports: the registry's machine value, else the environment, else empty.
#include "platform/OracleHome.h"

#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using platform::OracleHome;
using platform::RegistryStore;

namespace {

class OracleHomeTest : public ::testing::Test {
protected:
    // The variable is saved and cleared, so each test sees only what it sets itself. TearDown uses
    // the null test to tell "unset" from "set but empty" when putting it back.
    void SetUp() override {
        saved = qgetenv("ORACLE_HOME");
        qunsetenv("ORACLE_HOME");
    }
    void TearDown() override {
        if (saved.isNull())
            qunsetenv("ORACLE_HOME");
        else
            qputenv("ORACLE_HOME", saved);
    }

    QTemporaryDir dir;
    // The machine store is a file in a fresh temporary folder, so it starts with no values in each
    // test.
    RegistryStore machine{dir.filePath(QStringLiteral("machine.conf"))};
    QByteArray saved;
};

// With both sources set, the value from the registry is the one returned.
TEST_F(OracleHomeTest, RegistryValueComesFirst) {
    ASSERT_TRUE(machine.writeString(QStringLiteral("SOFTWARE\\ORACLE\\HOME0"), QStringLiteral("ORACLE_HOME"),
                                    QStringLiteral("C:\\ORACLE\\ORA92")));
    qputenv("ORACLE_HOME", "/opt/oracle");
    EXPECT_EQ(OracleHome::find(machine), QStringLiteral("C:\\ORACLE\\ORA92"));
}

TEST_F(OracleHomeTest, EnvironmentWhenTheRegistryHasNone) {
    qputenv("ORACLE_HOME", "/opt/oracle/product/19c");
    EXPECT_EQ(OracleHome::find(machine), QStringLiteral("/opt/oracle/product/19c"));
}

TEST_F(OracleHomeTest, EmptyWhenNeitherNamesOne) {
    EXPECT_TRUE(OracleHome::find(machine).isEmpty());
}

} // namespace
