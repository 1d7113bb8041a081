// Finds the files of one name under a folder and its sub-folders, with their time stamps.
#include "platform/FileSearch.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// Works depth first. This folder's files are added in name order, then each sub-folder is searched
// in name order. Hidden and system entries are included. Links are excluded, so a link cannot lead
// the search in a loop. A folder that cannot be read gives empty lists and adds nothing.
void searchFolder(const QString& folder, const QString& fileName, std::vector<FoundFile>& found) {
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                                                  QDir::Name);
    for (const QFileInfo& file : files) {
        if (file.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            found.push_back({file.filePath(), file.lastModified()});
    }
    const QFileInfoList folders = dir.entryInfoList(
        QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& sub : folders)
        searchFolder(sub.filePath(), fileName, found);
}

} // namespace

std::vector<FoundFile> FileSearch::find(const QString& folder, const QString& fileName) {
    std::vector<FoundFile> found;
    // A path that does not exist, or that names a file, gives an empty result without searching.
    if (QFileInfo(folder).isDir())
        searchFolder(folder, fileName, found);
    return found;
}

} // namespace platform
