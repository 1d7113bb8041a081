// The drive letters the Oracle server uses: those of its data files and of its home.
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace maintenance {

class OracleDrives {
public:
    // `fileNames` in name order, as the dictionary lists them. A letter counts only from a name
    // that begins with a letter and ":" (a Linux path gives none); letters are upper case, each
    // once, data files' first, then the home's.
    static QList<QChar> letters(const QStringList& fileNames, const QString& oracleHome);
    // The drive letter of a Windows path, or a null character.
    static QChar driveOf(const QString& path);
};

} // namespace maintenance
