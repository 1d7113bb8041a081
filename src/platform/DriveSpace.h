// Size and free space of the file system that holds a folder: what the system check reads of a drive.
#pragma once

#include <QString>

#include <optional>

namespace platform {

struct SpaceOfDrive {
    qint64 sizeBytes = 0;
    qint64 freeBytes = 0;
};

// The program reads drives through this interface, so that a test can give a drive the size it
// needs; StorageDriveSpace reads the real file systems.
class DriveSpace {
public:
    virtual ~DriveSpace() = default;
    // Empty when the folder does not exist or its file system cannot be read.
    virtual std::optional<SpaceOfDrive> spaceOf(const QString& folder) const = 0;
};

// The file system holding the folder, as the operating system reports it (the space a user
// without special rights may still fill counts as free).
class StorageDriveSpace : public DriveSpace {
public:
    std::optional<SpaceOfDrive> spaceOf(const QString& folder) const override;
};

} // namespace platform
