// Replaces a file's whole content by writing it aside and renaming it over the old one, without waiting for the disk.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// For files the program can write again at any time from what it holds (a version file made from
// the database): a failed or interrupted write leaves the old file whole, and a reader sees either
// the old content or the new, never part of it. The content is handed to the system, not waited
// for on the disk: a power cut just after may lose the newest content, which the next write restores.
class FileReplacement {
public:
    // False when the file cannot be written; the old file is then left as it was.
    static bool replace(const QString& path, const QByteArray& bytes);
};

} // namespace platform
