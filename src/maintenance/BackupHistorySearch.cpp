// The newest backup history file SHRANI.HST on the local drives C and D, and whether it reports a failed backup.
#include "maintenance/BackupHistorySearch.h"

namespace maintenance {

std::optional<platform::FoundFile> BackupHistorySearch::newest(const QStringList& folders) {
    std::optional<platform::FoundFile> newest;
    for (const QString& folder : folders) {
        for (platform::FoundFile& file : platform::FileSearch::find(folder, fileName())) {
            if (!newest || file.modified > newest->modified)
                newest = std::move(file);
        }
    }
    return newest;
}

bool BackupHistorySearch::reportsFailure(const QStringList& lines) {
    for (const QString& line : lines)
        if (line.contains(failureWord()))
            return true;
    return false;
}

} // namespace maintenance
