// Finds the files of one name under a folder and its sub-folders, with their time stamps.
#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace platform {

struct FoundFile {
    QString path;          // local path
    QDateTime modified;
};

class FileSearch {
public:
    // Every file named `fileName` (without regard to case) in `folder` and, recursively, in its
    // sub-folders: a folder's own files before those of its sub-folders, which are taken in name
    // order. Symbolic links are not followed; a folder that cannot be read is passed over.
    static std::vector<FoundFile> find(const QString& folder, const QString& fileName);
};

} // namespace platform
