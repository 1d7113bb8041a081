// The drive letters the Oracle server uses: those of its data files and of its home.
#include "maintenance/OracleDrives.h"

namespace maintenance {

QChar OracleDrives::driveOf(const QString& path) {
    if (path.size() < 2 || path.at(1) != u':')
        return {};
    const QChar letter = path.at(0).toUpper();
    return letter >= u'A' && letter <= u'Z' ? letter : QChar();
}

QList<QChar> OracleDrives::letters(const QStringList& fileNames, const QString& oracleHome) {
    QList<QChar> found;
    const auto add = [&found](QChar letter) {
        if (!letter.isNull() && !found.contains(letter))
            found << letter;
    };
    QString previous;
    for (const QString& name : fileNames) {
        // Names come in order: a new drive shows as a change of the first two characters.
        if (name.left(2) != previous)
            add(driveOf(name));
        previous = name.left(2);
    }
    add(driveOf(oracleHome));
    return found;
}

} // namespace maintenance
