// The version information reader: the file version's parts, the translation key, files without a resource and the program's own values.
#include "platform/TIFileInfo.h"

#include "platform/DateTimeFormat.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::TIFileInfo;
using platform::VersionResource;

// A resource with one translation (U.S. English, Windows Latin-1) and the given file version.
VersionResource resourceWithVersion(const QString& fileVersion) {
    VersionResource resource;
    resource.addTranslation(0x0409, 0x04E4);
    resource.setString(QStringLiteral("040904e4"), QStringLiteral("FileVersion"), fileVersion);
    resource.setString(QStringLiteral("040904e4"), QStringLiteral("ProductVersion"), QStringLiteral("6.1"));
    resource.setString(QStringLiteral("040904e4"), QStringLiteral("CompanyName"), QStringLiteral("WQD"));
    return resource;
}

struct VersionCase {
    const char* fileVersion;
    const char* version;
    const char* release;
    const char* build;
};

TEST(TIFileInfo, FileVersionSplitsIntoVersionReleaseAndBuild) {
    const VersionCase cases[] = {
        {"6.1.1.10", "6.01", "1", "10"},
        {"12.34.5.6.7", "12.34", "5", "6"},
        {"6.1", "6.01", "", ""},
        {"6", "", "", ""},
        {"", "", "", ""},
    };
    for (const VersionCase& c : cases) {
        const TIFileInfo info(QStringLiteral("prog.exe"), resourceWithVersion(QString::fromLatin1(c.fileVersion)));
        EXPECT_EQ(info.aiFileVersion(), c.fileVersion);
        EXPECT_EQ(info.aiVersion(), c.version) << c.fileVersion;
        EXPECT_EQ(info.aiRelease(), c.release) << c.fileVersion;
        EXPECT_EQ(info.aiBuild(), c.build) << c.fileVersion;
        EXPECT_EQ(info.aiCompanyName(), "WQD");
        EXPECT_EQ(info.aiComments(), QString()) << "a value the resource lacks is empty";
    }
}

struct KeyCase {
    quint16 language;
    quint16 codePage;
    const char* key;
};

TEST(TIFileInfo, TranslationKeyIsLanguageAndCodePageInHexWithOneLeadingZero) {
    const KeyCase cases[] = {
        {0x0409, 0x04E4, "040904e4"},
        {0x0409, 0x04B0, "040904b0"},
        {0x1409, 0x04B0, "140904b0"},
        // Only one zero is put in front, however short the key.
        {0x0009, 0x04B0, "0904b0"},
        {0x0000, 0x0000, "00"},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(TIFileInfo::translationKey(c.language, c.codePage), c.key);
}

TEST(TIFileInfo, ValuesAreReadFromTheStringTableOfTheFirstTranslation) {
    VersionResource resource;
    resource.addTranslation(0x0424, 0x04E2);   // Slovenian, Central European
    resource.addTranslation(0x0409, 0x04E4);
    resource.setString(QStringLiteral("042404e2"), QStringLiteral("ProductName"), QStringLiteral("Orodje"));
    resource.setString(QStringLiteral("040904e4"), QStringLiteral("ProductName"), QStringLiteral("Tool"));
    EXPECT_EQ(TIFileInfo(QStringLiteral("prog.exe"), resource).aiProductName(), "Orodje");

    // A short key reaches the table only as the key rule writes it.
    VersionResource shortKey;
    shortKey.addTranslation(0x0009, 0x04B0);
    shortKey.setString(QStringLiteral("000904b0"), QStringLiteral("ProductName"), QStringLiteral("Padded"));
    EXPECT_EQ(TIFileInfo(QStringLiteral("prog.exe"), shortKey).aiProductName(), QString());
    shortKey.setString(QStringLiteral("0904b0"), QStringLiteral("ProductName"), QStringLiteral("As written"));
    EXPECT_EQ(TIFileInfo(QStringLiteral("prog.exe"), shortKey).aiProductName(), "As written");
}

TEST(TIFileInfo, FileWithoutResourceHasNoFileInfoButItsDate) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plain.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no resource here");
    file.close();
    const QDateTime written(QDate(2021, 3, 4), QTime(5, 6, 7));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();

    const TIFileInfo info(path);
    for (const QString& value : {info.aiCompanyName(), info.aiFileDescription(), info.aiFileVersion(),
                                 info.aiInternalName(), info.aiLegalCopyright(), info.aiLegalTrademarks(),
                                 info.aiOriginalFilename(), info.aiProductName(), info.aiProductVersion(),
                                 info.aiComments(), info.aiRelease(), info.aiBuild()})
        EXPECT_EQ(value, "No file info.");
    EXPECT_EQ(info.aiVersion(), "No file info..No file info.");
    EXPECT_EQ(info.aiFileDate(), written);
    EXPECT_EQ(info.aiFileDateString(), "04.03.2021");
    EXPECT_EQ(info.aiFileTimeString(), "05:06:07");
}

TEST(TIFileInfo, MissingFileHasNoDate) {
    const TIFileInfo info(QStringLiteral("/no/such/file"));
    EXPECT_EQ(info.aiProductName(), "No file info.");
    EXPECT_FALSE(info.aiFileDate().isValid());
    EXPECT_EQ(info.aiFileDateString(), QString());
}

TEST(TIFileInfo, ProgramFileCarriesTheProjectVersion) {
    if (!QCoreApplication::instance()) {
        // Other tests of this program need widgets; the first one to run creates the application.
        static int argc = 1;
        static char name[] = "platform_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    const QString program = QCoreApplication::applicationFilePath();
    const TIFileInfo info(program);
    EXPECT_EQ(info.aiFileVersion(), KALVENDO_PROJECT_VERSION);
    EXPECT_EQ(info.aiProductVersion(), KALVENDO_PROJECT_VERSION);
    EXPECT_EQ(info.aiProductName(), "KALVENDO");
    EXPECT_EQ(info.aiOriginalFilename(), "kalvendo");
    EXPECT_EQ(info.aiInternalName(), "kalvendo");
    EXPECT_EQ(info.aiCompanyName(), QString());
    EXPECT_EQ(info.aiFileDate(), QFileInfo(program).lastModified());

    const QStringList parts = QStringLiteral(KALVENDO_PROJECT_VERSION).split(u'.');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(info.aiVersion(), parts[0] + u'.' + parts[1].rightJustified(2, u'0'));
    EXPECT_EQ(info.aiRelease(), parts[2]);
    EXPECT_EQ(info.aiBuild(), parts[3]);
}

} // namespace
