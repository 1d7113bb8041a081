// The system check's plain parts: the report's lines and flag, the Oracle drive letters, the newest SHRANI.HST.
#include "../platform/QtPrinters.h"
#include "maintenance/BackupHistorySearch.h"
#include "maintenance/OracleDrives.h"
#include "maintenance/SystemReport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using maintenance::OracleDrives;
using maintenance::SystemReport;

namespace {

// Each section title is followed by this 74-underscore rule in the same element, after a CR LF.
const QString kRule = QString(74, u'_');
constexpr qint64 kMb = 1048576;

TEST(SystemReport, SizesAreWholeMegabytesWithTheLocaleSeparators) {
    const SystemReport english(QLocale(QLocale::English, QLocale::UnitedStates));
    // 1234 MB plus one byte short of another MB shows as "1,234", and one byte short of 1 MB shows
    // as "0": sizes are cut to whole megabytes, never rounded up.
    EXPECT_EQ(english.megabytes(1234 * kMb + kMb - 1), QStringLiteral("1,234"));
    EXPECT_EQ(english.megabytes(kMb - 1), QStringLiteral("0"));
    const SystemReport slovenian(QLocale(QLocale::Slovenian, QLocale::Slovenia));
    EXPECT_EQ(slovenian.megabytes(1234567 * kMb), QStringLiteral("1.234.567"));
}

TEST(SystemReport, CountsComeGreatestFirstAndTiesInTableOrder) {
    SystemReport report;
    // Both tables with 10 rows keep their input order (A before C), and the 5000000000 count,
    // above the 32-bit range, prints in full. Each name is padded, so PLOM.D's six characters plus
    // five blanks make eleven. Three empty strings close the section.
    report.recordCounts({{QStringLiteral("PLOM.A"), 10}, {QStringLiteral("PLOM.B"), 500}, {QStringLiteral("PLOM.C"), 10},
                         {QStringLiteral("PLOM.D"), 5000000000LL}});
    EXPECT_EQ(report.lines, (QStringList{QStringLiteral("ŠTEVILO ZAPISOV V TABELAH\r\n") + kRule,
                                         "PLOM.D     \t\t\t5000000000", "PLOM.B     \t\t\t500", "PLOM.A     \t\t\t10",
                                         "PLOM.C     \t\t\t10", "", "", ""}));
}

TEST(SystemReport, LowDriveIsAnOracleDriveWithLessThanFiftyMegabytesFree) {
    SystemReport report(QLocale(QLocale::English, QLocale::UnitedStates));
    // Only the Oracle drives C and E are listed, and D is skipped. E has 30 MB free, under the 50
    // MB limit, so it is returned and flags the report; C has 40,000 MB free.
    const QList<QChar> low = report.disks({{u'C', 100000 * kMb, 40000 * kMb}, {u'D', 0, 0}, {u'E', 2048 * kMb, 30 * kMb}},
                                          {u'C', u'E'});
    EXPECT_EQ(low, (QList<QChar>{u'E'}));
    EXPECT_TRUE(report.flagged);
    EXPECT_EQ(report.lines, (QStringList{QStringLiteral("ZASEDENOST (DISKI) \r\n") + kRule,
                                         "DISK C :    VELIKOST: 100,000 Mb    PROSTO: 40,000 Mb",
                                         "DISK E :    VELIKOST: 2,048 Mb    PROSTO: 30 Mb", "", "", ""}));

    SystemReport noOracleFiles;
    // A low drive that holds no Oracle files is neither returned nor flagged.
    EXPECT_TRUE(noOracleFiles.disks({{u'E', 2048 * kMb, 30 * kMb}}, {u'C'}).isEmpty());
    EXPECT_FALSE(noOracleFiles.flagged);
    // A drive that cannot be read counts as full, and is not listed.
    SystemReport unreadable;
    EXPECT_EQ(unreadable.disks({{u'D', 0, 0}}, {u'D'}), (QList<QChar>{u'D'}));
    // The four lines are the title element and the three closing empty strings, with no row for D.
    EXPECT_EQ(unreadable.lines.size(), 4);
}

TEST(SystemReport, DisabledReferenceFlagsTheReport) {
    SystemReport none;
    // An empty list leaves the report unflagged.
    none.disabledReferences({});
    EXPECT_FALSE(none.flagged);
    SystemReport one;
    one.disabledReferences({{QStringLiteral("ARTIKLI"), QStringLiteral("FK_A"), QStringLiteral("PK_P")}});
    EXPECT_TRUE(one.flagged);
    EXPECT_EQ(one.lines.at(1), QStringLiteral("ARTIKLI    \tFK_A    \tPK_P"));
}

TEST(OracleDrives, LettersOfDataFilesAndHomeEachOnce) {
    struct Case {
        QStringList files;
        QString home;
        QList<QChar> letters;
    };
    // Letters appear once each, in first-seen order and without regard to case ("C:" and "c:" are
    // one), and the home's letter counts too; paths with no drive letter give none.
    const Case cases[] = {
        {{"C:\\ORADATA\\A.DBF", "C:\\ORADATA\\B.DBF", "E:\\ORADATA\\C.DBF"}, "", {u'C', u'E'}},
        {{"C:\\ORADATA\\A.DBF"}, "D:\\ORACLE\\ORA19", {u'C', u'D'}},
        {{"C:\\ORADATA\\A.DBF", "c:\\oradata\\b.dbf"}, "C:\\ORACLE", {u'C'}},
        {{"/u01/oradata/a.dbf", "/u02/oradata/b.dbf"}, "/opt/oracle", {}},
        {{}, "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OracleDrives::letters(c.files, c.home), c.letters) << c.files.join(u',').toStdString();
    // Each letter is preceded by two blanks.
    EXPECT_EQ(SystemReport::letterList({u'C', u'E'}), QStringLiteral("  C  E"));
}

class BackupHistorySearchTest : public ::testing::Test {
protected:
    QString write(const QString& relative, const QByteArray& content, const QDateTime& modified) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // The flush comes before setFileTime, so no buffered bytes are written at close after the
        // time is set, which would move it.
        file.flush();
        EXPECT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(BackupHistorySearchTest, NewestOfAllDrivesAndTheFirstFoundOfEqualTimes) {
    const QDateTime older(QDate(2024, 1, 1), QTime(22, 0));
    const QDateTime newer(QDate(2024, 1, 2), QTime(22, 0));
    write(QStringLiteral("C/SHRANI.HST"), "c", older);
    // The file is found in a subfolder and in lower case, so the search goes down into folders and
    // ignores case.
    const QString d = write(QStringLiteral("D/backup/shrani.hst"), "d", newer);
    const QStringList drives{dir.filePath(QStringLiteral("C")), dir.filePath(QStringLiteral("D"))};
    EXPECT_EQ(maintenance::BackupHistorySearch::newest(drives)->path, d);

    // This file has the same time as D's; C is searched first, so it wins the tie.
    const QString first = write(QStringLiteral("C/a/SHRANI.HST"), "c2", newer);
    EXPECT_EQ(maintenance::BackupHistorySearch::newest(drives)->path, first);
    // A drive folder that does not exist gives no result instead of an error.
    EXPECT_FALSE(maintenance::BackupHistorySearch::newest({dir.filePath(QStringLiteral("E"))}).has_value());
}

TEST(BackupHistorySearch, FailureIsTheWordNeuspesno) {
    EXPECT_TRUE(maintenance::BackupHistorySearch::reportsFailure({"12.01.2024 SHRANJEVANJE NEUSPEŠNO"}));
    // Only the exact word with Š counts: "USPEŠNO" alone and "NEUSPESNO" without the caron are not
    // failures.
    EXPECT_FALSE(maintenance::BackupHistorySearch::reportsFailure({"12.01.2024 SHRANJEVANJE USPEŠNO", "NEUSPESNO"}));
}

} // namespace
