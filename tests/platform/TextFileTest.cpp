// Tests of text-file reading and writing: byte-order marks, the Windows-1250 fallback and line ends.
#include "platform/TextFile.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::TextEncoding;
using platform::TextFile;

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(TextFile, SplitsLinesAtEveryKindOfLineEnd) {
    struct Case {
        const char* text;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo", {"one", "two"}},
        {"one\rtwo\r", {"one", "two"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"mixed\rends\nhere\r\n", {"mixed", "ends", "here"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFile::splitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(TextFile, DetectsByteOrderMarksAndFallsBackToWindows1250) {
    const QString expected = QString::fromUtf8("Čas\r\nžaba");
    struct Case {
        QByteArray bytes;
        TextEncoding found;
    };
    const Case cases[] = {
        {QByteArray("\xEF\xBB\xBF") + expected.toUtf8(), TextEncoding::Utf8Bom},
        {TextFile::encode(expected, TextEncoding::Utf16LeBom), TextEncoding::Utf16LeBom},
        {TextFile::encode(expected, TextEncoding::Utf16BeBom), TextEncoding::Utf16BeBom},
        {QByteArray("\xC8" "as\r\n\x9E" "aba"), TextEncoding::Windows1250},
    };
    for (const Case& c : cases) {
        const TextFile::Content content = TextFile::decode(c.bytes);
        EXPECT_EQ(content.lines, (QStringList{QString::fromUtf8("Čas"), QString::fromUtf8("žaba")}));
        EXPECT_EQ(content.encoding, c.found);
    }
}

TEST(TextFile, UsesGivenFallbackForFilesWithoutMark) {
    const auto content = TextFile::decode(QString::fromUtf8("Čas").toUtf8(), TextEncoding::Utf8);
    EXPECT_EQ(content.lines, QStringList{QString::fromUtf8("Čas")});
    EXPECT_EQ(content.encoding, TextEncoding::Utf8);
}

TEST(TextFile, MissingFileCannotBeRead) {
    QTemporaryDir dir;
    EXPECT_FALSE(TextFile::read(dir.filePath("none.txt")).has_value());
}

TEST(TextFile, WritesLinesWithCrLfInWindows1250ByDefault) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.sql");
    ASSERT_TRUE(TextFile::write(path, {QString::fromUtf8("select 'č'"), "from dual"}));
    EXPECT_EQ(readBytes(path), QByteArray("select '\xE8'\r\nfrom dual\r\n"));
}

TEST(TextFile, WrittenFileReadsBackInEveryEncoding) {
    QTemporaryDir dir;
    const QStringList lines{QString::fromUtf8("Šola"), "", QString::fromUtf8("€ in ž")};
    for (TextEncoding e : {TextEncoding::Windows1250, TextEncoding::Utf8Bom, TextEncoding::Utf16LeBom,
                           TextEncoding::Utf16BeBom}) {
        const QString path = dir.filePath("f.txt");
        ASSERT_TRUE(TextFile::write(path, lines, e));
        const auto content = TextFile::read(path);
        ASSERT_TRUE(content.has_value());
        EXPECT_EQ(content->lines, lines) << static_cast<int>(e);
        EXPECT_EQ(content->encoding, e);
    }
}

// Both ways of writing replace the old file whole, keep what the owner allowed on it, follow a
// link to the file it names, and leave nothing beside it; neither leaves a trace where it cannot write.
TEST(TextFile, EveryDurabilityReplacesTheFileWholeAndLeavesNothingAside) {
    for (TextFile::Durability durability : {TextFile::Durability::OnDisk, TextFile::Durability::Replaceable}) {
        SCOPED_TRACE(static_cast<int>(durability));
        QTemporaryDir dir;
        const QString path = dir.filePath("PLOM.VER");
        writeBytes(path, QByteArray("an older and much longer content\r\n"));
        const auto allowed = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        ASSERT_TRUE(QFile::setPermissions(path, allowed));
        const QString link = dir.filePath("link.ver");
        ASSERT_TRUE(QFile::link(path, link));

        ASSERT_TRUE(TextFile::write(link, {"PROCEDURE#P#V01.00#", "FUNCTION#F#V01.02#"}, TextEncoding::Windows1250, durability));
        EXPECT_EQ(readBytes(path), QByteArray("PROCEDURE#P#V01.00#\r\nFUNCTION#F#V01.02#\r\n"));
        EXPECT_EQ(QFile::permissions(path) & QFileDevice::Permissions(0x7077), allowed);   // owner, group, others
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 2);

        EXPECT_FALSE(TextFile::write(dir.filePath("no/such/folder/f.txt"), {"x"}, TextEncoding::Windows1250, durability));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 2);
    }
}

TEST(TextFile, Utf16WithoutMarkHasNoPrefix) {
    EXPECT_EQ(TextFile::encode("ab", TextEncoding::Utf16Le), QByteArray("a\0b\0", 4));
}

TEST(TextFile, WriteIntoMissingFolderFails) {
    QTemporaryDir dir;
    EXPECT_FALSE(TextFile::write(dir.filePath("no/such/folder/f.txt"), {"x"}));
}

TEST(TextFile, ReadsFileWrittenByOtherProgram) {
    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    writeBytes(path, QByteArray("first\rsecond\nthird"));
    const auto content = TextFile::read(path);
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->lines, (QStringList{"first", "second", "third"}));
}
