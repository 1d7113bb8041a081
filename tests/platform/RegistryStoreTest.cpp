// Tests of the registry store: string values under backslash-separated keys.
#include "platform/RegistryStore.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

using platform::RegistryStore;

namespace {

// The key is several levels deep, so keyExists on its prefix checks that parent keys exist without
// being written.
const QString kLogin = "Software\\WQDSorvane\\KalVendo\\LoginData";

namespace fs = std::filesystem;

// Masking with perms::all keeps only the permission bits, so the result can be compared exactly
// with owner read and write.
fs::perms mode(const QString& path) {
    return fs::status(path.toStdString()).permissions() & fs::perms::all;
}

class RegistryStoreTest : public ::testing::Test {
protected:
    QString file() const { return dir_.filePath("registry.conf"); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(RegistryStoreTest, ValuesPersistAcrossInstances) {
    {
        RegistryStore store(file());
        ASSERT_TRUE(store.writeString(kLogin, "User", "x/y\\z=1"));
        // An empty value is stored and reads back as present, unlike a value that was never
        // written, which reads as nullopt.
        ASSERT_TRUE(store.writeString(kLogin, "Base", ""));
    }
    RegistryStore store(file());
    EXPECT_EQ(store.readString(kLogin, "User"), QString("x/y\\z=1"));
    EXPECT_EQ(store.readString(kLogin, "Base"), QString(""));
    EXPECT_FALSE(store.readString(kLogin, "Password").has_value());
    EXPECT_TRUE(store.keyExists(kLogin));
    EXPECT_TRUE(store.keyExists("Software\\WQDSorvane"));
}

TEST_F(RegistryStoreTest, DeleteValueKeepsTheRestOfTheKey) {
    RegistryStore store(file());
    store.writeString(kLogin, "User", "PLOM");
    store.writeString(kLogin, "Password", "secret");
    ASSERT_TRUE(store.deleteValue(kLogin, "Password"));
    EXPECT_FALSE(store.readString(kLogin, "Password").has_value());
    EXPECT_EQ(store.readString(kLogin, "User"), QString("PLOM"));
}

TEST_F(RegistryStoreTest, DeleteKeyRemovesItsValuesAndSubkeysOnly) {
    RegistryStore store(file());
    store.writeString(kLogin, "User", "PLOM");
    // The subkey under kLogin goes with it, while the sibling key under Software stays.
    store.writeString(kLogin + "\\Sub", "V", "1");
    store.writeString("Software\\Other", "V", "2");
    ASSERT_TRUE(store.deleteKey(kLogin));
    EXPECT_FALSE(store.keyExists(kLogin));
    EXPECT_FALSE(store.readString(kLogin + "\\Sub", "V").has_value());
    EXPECT_EQ(store.readString("Software\\Other", "V"), QString("2"));
    // An empty key path is refused and leaves the other keys untouched.
    EXPECT_FALSE(store.deleteKey(""));
    EXPECT_EQ(store.readString("Software\\Other", "V"), QString("2"));
}

TEST_F(RegistryStoreTest, TrailingAndLeadingBackslashesNameTheSameKey) {
    RegistryStore store(file());
    // Leading and trailing backslashes are ignored, so this writes to "Software\A".
    store.writeString("\\Software\\A\\", "V", "1");
    EXPECT_EQ(store.readString("Software\\A", "V"), QString("1"));
}

TEST(RegistryStoreDefaults, CurrentUserValuesLiveInUserConfigFolder) {
    // Without a path, the store is a per-user file whose path ends as checked here.
    EXPECT_TRUE(RegistryStore().location().endsWith("/KALVENDO/registry.conf"));
}

TEST_F(RegistryStoreTest, TheStoreOfSavedLoginsIsReadableByItsOwnerOnly) {
    {
        RegistryStore store(file());
        ASSERT_TRUE(store.writeString(kLogin, "Password", "secret"));
    }
    // The file is created readable and writable by its owner only.
    EXPECT_EQ(mode(file()), fs::perms::owner_read | fs::perms::owner_write);
    // A store written by an older version with the usual mode is closed at its next write.
    ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ReadOther));
    RegistryStore store(file());
    ASSERT_TRUE(store.writeString(kLogin, "User", "PLOM"));
    EXPECT_EQ(mode(file()), fs::perms::owner_read | fs::perms::owner_write);
}
