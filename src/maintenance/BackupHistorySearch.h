// The newest backup history file SHRANI.HST on the local drives C and D, and whether it reports a failed backup.
#pragma once

#include "platform/FileSearch.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace maintenance {

class BackupHistorySearch {
public:
    static QString fileName() { return QStringLiteral("SHRANI.HST"); }
    // The word with which the backup procedure writes a failure into the file.
    static QString failureWord() { return QStringLiteral("NEUSPEŠNO"); }

    // The newest file of all found under the local folders, searched in the order given; of
    // equal time stamps, the first found.
    static std::optional<platform::FoundFile> newest(const QStringList& folders);
    static bool reportsFailure(const QStringList& lines);
};

} // namespace maintenance
