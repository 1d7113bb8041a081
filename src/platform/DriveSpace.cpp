// Size and free space of the file system that holds a folder, read through QStorageInfo.
#include "platform/DriveSpace.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace platform {

std::optional<SpaceOfDrive> StorageDriveSpace::spaceOf(const QString& folder) const {
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return SpaceOfDrive{storage.bytesTotal(), storage.bytesAvailable()};
}

} // namespace platform
