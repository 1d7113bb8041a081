// Replaces a file's whole content by writing it aside and renaming it over the old one, without waiting for the disk.
#include "platform/FileReplacement.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>

namespace platform {

namespace {

constexpr int kNameAttempts = 16;

bool writeAll(QFile& file, const QByteArray& bytes) {
    return file.write(bytes) == bytes.size() && file.flush();
}

// Opens a new file beside `target` under a name nobody holds; the system's default permissions
// apply, as they would to the file written directly.
bool openAside(QFile& aside, const QString& target) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        aside.setFileName(target + QStringLiteral(".~") +
                          QString::number(QRandomGenerator::global()->generate(), 36));
        if (aside.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (aside.exists())
            continue;   // the name was taken: try another
        return false;
    }
    return false;
}

} // namespace

bool FileReplacement::replace(const QString& path, const QByteArray& bytes) {
    // A link is followed, so that the file it names gets the content and the link stays.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const bool existed = QFileInfo::exists(target);

    QFile aside;
    if (!openAside(aside, target)) {
        // A folder that takes no new file may still hold a writable file: write it in place, as
        // the program always has there.
        QFile direct(target);
        return direct.open(QIODevice::WriteOnly | QIODevice::Truncate) && writeAll(direct, bytes);
    }
    const bool written = writeAll(aside, bytes) &&
                         (!existed || aside.setPermissions(QFile::permissions(target)));
    aside.close();
    // rename() replaces the old file in one step, so no reader ever finds it missing or partly written.
    if (!written || std::rename(QFile::encodeName(aside.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        aside.remove();
        return false;
    }
    return true;
}

} // namespace platform
