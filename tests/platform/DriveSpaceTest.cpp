// Tests of the drive space the system check reads: a folder's file system, nothing for a missing folder.
#include "platform/DriveSpace.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(DriveSpace, FolderGivesItsFileSystemAndAMissingOneNothing) {
    QTemporaryDir dir;
    const platform::StorageDriveSpace drives;
    const auto space = drives.spaceOf(dir.path());
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(space->sizeBytes, 0);
    EXPECT_LE(space->freeBytes, space->sizeBytes);
    EXPECT_FALSE(drives.spaceOf(dir.filePath(QStringLiteral("missing"))).has_value());
}

} // namespace
