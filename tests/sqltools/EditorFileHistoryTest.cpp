// The editor's file history: renewal, the 26th file, order of equal stamps, PL_SQL.INI round trip and the list lines.
#include "platform/IniFile.h"
#include "sqltools/EditorFileHistory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using sqltools::EditorFileHistory;
using sqltools::Tdatoteke;

// Each test gets a fresh temporary folder, so PL_SQL.INI starts absent and no state passes from
// one test to the next.
class EditorFileHistoryTest : public ::testing::Test {
protected:
    QString iniPath() const { return folder.filePath(QStringLiteral("cfg/KALVENDO/PL_SQL.INI")); }
    // Zero-pads the minute, so that minute 5 gives "2020.12.14 09:05:00" and the stamps compare as
    // text in time order.
    static QString stamp(int minute) { return QStringLiteral("2020.12.14 09:%1:00").arg(minute, 2, 10, QLatin1Char('0')); }

    QTemporaryDir folder;
};

// The entry names in the order the history holds them at the moment.
QStringList names(const EditorFileHistory& history) {
    QStringList out;
    for (const Tdatoteke& e : history.entries())
        out << e.ime;
    return out;
}

TEST_F(EditorFileHistoryTest, TouchRenewsAnEntryOrAddsOneAndThe26thReplacesTheOldest) {
    EditorFileHistory history(iniPath());
    // Reading an INI file that does not exist yet leaves the history empty.
    history.read();
    EXPECT_EQ(history.count(), 0) << "no file yet";
    ASSERT_TRUE(history.touch(QStringLiteral("a.sql"), QStringLiteral("/sql/"), stamp(1)));
    ASSERT_TRUE(history.touch(QStringLiteral("b.sql"), QStringLiteral("/sql/"), stamp(2)));
    // Touching a.sql again gives it the newer stamp and moves it to the front instead of adding a
    // second entry.
    ASSERT_TRUE(history.touch(QStringLiteral("a.sql"), QStringLiteral("/sql/"), stamp(3)));
    EXPECT_EQ(names(history), (QStringList{"a.sql", "b.sql"})) << "renewed, not added; newest first";
    // Entries match on the exact name and folder together, so a.sql in /other/ and A.sql each
    // count as a new file.
    history.touch(QStringLiteral("a.sql"), QStringLiteral("/other/"), stamp(4));
    history.touch(QStringLiteral("A.sql"), QStringLiteral("/sql/"), stamp(5));
    EXPECT_EQ(history.count(), 4) << "another folder or another case is another file";

    // Adding 21 files to the four entries gives 25, which is the most the history holds.
    for (int i = 0; i < 21; ++i)
        history.touch(QStringLiteral("f%1.sql").arg(i), QStringLiteral("/sql/"), stamp(10 + i));
    ASSERT_EQ(history.count(), 25);
    // The 26th file pushes out the entry with the lowest stamp. That is b.sql, with minute 2,
    // because a.sql was renewed to minute 3.
    history.touch(QStringLiteral("new.sql"), QStringLiteral("/sql/"), stamp(50));
    EXPECT_EQ(history.count(), 25);
    EXPECT_FALSE(names(history).contains(QStringLiteral("b.sql"))) << "the oldest stamp went";
    EXPECT_EQ(names(history).front(), QStringLiteral("new.sql"));

    // A second history reading the same file shows that each touch is written to PL_SQL.INI
    // straight away.
    EditorFileHistory again(iniPath());
    again.read();
    EXPECT_EQ(names(again), names(history)) << "the file holds what memory holds";
}

TEST_F(EditorFileHistoryTest, EqualStampsKeepTheirOrder) {
    EditorFileHistory history(iniPath());
    for (const char* name : {"x.sql", "y.sql", "z.sql"})
        history.touch(QString::fromLatin1(name), QStringLiteral("/sql/"), stamp(7));
    history.touch(QStringLiteral("w.sql"), QStringLiteral("/sql/"), stamp(6));
    // After sort, entries with equal stamps keep the order in which they were touched, and the
    // older w.sql goes last.
    history.sort();
    EXPECT_EQ(names(history), (QStringList{"x.sql", "y.sql", "z.sql", "w.sql"}));
}

TEST_F(EditorFileHistoryTest, ValuesHoldFoldersWithEitherSeparator) {
    struct Case {
        QString value;
        Tdatoteke entry;
    } cases[] = {
        {QStringLiteral("proc.sql/c:\\sql\\/2020.12.14 09:30:00"), {"proc.sql", "c:\\sql\\", "2020.12.14 09:30:00"}},
        {QStringLiteral("proc.sql//home/ana/sql//2020.12.14 09:30:00"), {"proc.sql", "/home/ana/sql/", "2020.12.14 09:30:00"}},
    };
    for (const Case& c : cases) {
        // The name ends at the first "/" and the stamp starts after the last "/", so the folder
        // between them may use either separator and keeps its own trailing one, which gives "//"
        // in the Unix case.
        const Tdatoteke parsed = EditorFileHistory::parse(c.value);
        EXPECT_EQ(parsed.ime, c.entry.ime);
        EXPECT_EQ(parsed.dir, c.entry.dir);
        EXPECT_EQ(parsed.datumUra, c.entry.datumUra);
        EXPECT_EQ(EditorFileHistory::valueOf(parsed), c.value);
    }
    // A folder of more than 120 characters, checked after a round trip through the file.
    const QString longFolder = QStringLiteral("/home/ana/") + QString(120, u'd') + u'/';
    EditorFileHistory history(iniPath());
    history.touch(QStringLiteral("long.sql"), longFolder, stamp(1));
    EditorFileHistory again(iniPath());
    again.read();
    ASSERT_EQ(again.count(), 1);
    EXPECT_EQ(again.entries()[0].dir, longFolder) << "no cut at 100 characters";
    // The raw INI value is name, "/", folder, "/", stamp, under key HFILE1 of section EDITPL.
    EXPECT_EQ(platform::IniFile(iniPath()).readString(QStringLiteral("EDITPL"), QStringLiteral("HFILE1")),
              QStringLiteral("long.sql/") + longFolder + u'/' + stamp(1));
}

TEST_F(EditorFileHistoryTest, ReadingStopsAtTheFirstMissingKeyAndRemoveWritesTheRest) {
    platform::IniFile ini(iniPath());
    QDir().mkpath(QFileInfo(iniPath()).path());
    ini.writeString(QStringLiteral("EDITPL"), QStringLiteral("HFILE1"), QStringLiteral("old.sql/c:\\a\\/2019.01.01 10:00:00"));
    ini.writeString(QStringLiteral("EDITPL"), QStringLiteral("HFILE2"), QStringLiteral("new.sql/c:\\a\\/2021.01.01 10:00:00"));
    // There is no HFILE3, so reading stops after HFILE2 and lost.sql is never loaded.
    ini.writeString(QStringLiteral("EDITPL"), QStringLiteral("HFILE4"), QStringLiteral("lost.sql/c:\\a\\/2022.01.01 10:00:00"));
    EditorFileHistory history(iniPath());
    history.read();
    // After reading, the entries are ordered newest stamp first, so the 2021 entry comes before
    // the 2019 one.
    EXPECT_EQ(names(history), (QStringList{"new.sql", "old.sql"}));
    // Each list line is the name without its extension in capitals, then nine spaces in these
    // cases, then the folder.
    EXPECT_EQ(history.listLines(), (QStringList{QStringLiteral("NEW") + QString(9, u' ') + QStringLiteral("c:\\a\\"),
                                                QStringLiteral("OLD") + QString(9, u' ') + QStringLiteral("c:\\a\\")}));
    // Removing entry 0 drops new.sql and rewrites the whole EDITPL section, which also clears the
    // stray HFILE4 key.
    ASSERT_TRUE(history.remove(0));
    EditorFileHistory again(iniPath());
    again.read();
    EXPECT_EQ(names(again), QStringList{"old.sql"});
    EXPECT_FALSE(ini.valueExists(QStringLiteral("EDITPL"), QStringLiteral("HFILE4"))) << "the section is written anew";
}

TEST_F(EditorFileHistoryTest, TheTimeStampSortsAsText) {
    // Year first and zero-padded, so sorting these stamps as text also sorts them by time.
    EXPECT_EQ(EditorFileHistory::historyTimestamp(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))),
              QStringLiteral("2020.01.02 03:04:05"));
}

} // namespace
