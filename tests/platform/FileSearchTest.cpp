// Tests of the file search of the system check: names without regard to case, a folder's own files first, no symbolic links.
#include "platform/FileSearch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::FileSearch;

namespace {

class FileSearchTest : public ::testing::Test {
protected:
    // The parent folders are made first because opening the QFile does not create them. A failed
    // ASSERT here returns only from this helper.
    void write(const QString& relative) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    // Hits are turned into paths relative to the temporary folder, so the expected lists do not
    // depend on where that folder is.
    QStringList found(const QString& name = QStringLiteral("SHRANI.HST")) const {
        QStringList relative;
        for (const platform::FoundFile& file : FileSearch::find(dir.path(), name))
            relative << QDir(dir.path()).relativeFilePath(file.path);
        return relative;
    }

    QTemporaryDir dir;
};

TEST_F(FileSearchTest, FolderOwnFilesComeBeforeItsSubFoldersWhichComeInNameOrder) {
    write(QStringLiteral("b/SHRANI.HST"));
    write(QStringLiteral("a/deep/shrani.hst"));
    write(QStringLiteral("a/Shrani.Hst"));
    write(QStringLiteral("SHRANI.HST"));
    write(QStringLiteral("c/other.txt"));
    // Names match regardless of case. Within each folder, its own hit comes before its subfolders,
    // and subfolders are searched one at a time in name order, so "a/deep" comes before "b".
    // Folder "c" has no matching name.
    EXPECT_EQ(found(), (QStringList{"SHRANI.HST", "a/Shrani.Hst", "a/deep/shrani.hst", "b/SHRANI.HST"}));
}

TEST_F(FileSearchTest, SymbolicLinksAreNotFollowed) {
    write(QStringLiteral("real/SHRANI.HST"));
    // Both a link to a folder and a link to a matching file are skipped, so the one real file is
    // reported exactly once.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("linked"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real/SHRANI.HST")), dir.filePath(QStringLiteral("SHRANI.HST"))));
    EXPECT_EQ(found(), (QStringList{"real/SHRANI.HST"}));
}

TEST_F(FileSearchTest, MissingFolderFindsNothing) {
    EXPECT_TRUE(FileSearch::find(dir.filePath(QStringLiteral("none")), QStringLiteral("SHRANI.HST")).empty());
}

TEST_F(FileSearchTest, EachHitCarriesItsModificationTime) {
    write(QStringLiteral("SHRANI.HST"));
    const QDateTime stamp = QDateTime(QDate(2024, 3, 1), QTime(12, 0));
    QFile file(dir.filePath(QStringLiteral("SHRANI.HST")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The time is set after writing, because writing would change it. The hit must then carry this
    // exact time.
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    const auto hits = FileSearch::find(dir.path(), QStringLiteral("SHRANI.HST"));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].modified, stamp);
}

} // namespace
