// The job panels' plain rules: the cube's process status, the monitor's first run, the where
// clause of its warnings, and the table-size overview's walk.
#include "maintenance/CubeProcess.h"
#include "maintenance/MonitorSchedule.h"
#include "maintenance/OrviMonitorQueries.h"
#include "maintenance/TableSizeOverview.h"

#include <gtest/gtest.h>

using namespace maintenance;

namespace {

// Each case maps a status and a partly-done flag to the shown text and the running and finished
// flags. With "N" as the third argument, the stop button follows running. An empty status is
// neither running nor finished.
TEST(CubeProcess, StatusAndPartlyDoneGiveTextControlsAndRefresh) {
    const struct {
        const char* status;
        const char* partly;
        const char* text;
        bool running, finished;
    } cases[] = {
        {"I", "", "V IZVAJANJU", true, false},        {"I", "P", "V IZVAJANJU", true, false},
        {"O", "", "IZVEDENO", false, true},           {"O", "P", "DELNO IZVEDENO", false, true},
        {"O", "U", "DELNO IZVEDENO", false, true},    {"N", "", "IZVEDENO Z NAPAKAMI", false, true},
        {"N", "P", "DELNO IZVEDENO Z NAPAKAMI", false, true}, {"N", "U", "DELNO IZVEDENO Z NAPAKAMI", false, true},
        {"U", "", "", false, true},                   {"U", "U", "", false, true},
        {"P", "P", "", false, true},                  {"", "", "", false, false},
    };
    // Each failure message names the case by its status and partly-done flag.
    for (const auto& c : cases) {
        const CubeProcessView view = cubeProcessView(QString::fromLatin1(c.status), QString::fromLatin1(c.partly), QStringLiteral("N"));
        EXPECT_EQ(view.statusText, QString::fromLatin1(c.text)) << c.status << c.partly;
        EXPECT_EQ(view.running, c.running) << c.status << c.partly;
        EXPECT_EQ(view.stopButton, c.running) << c.status << c.partly;
        EXPECT_EQ(view.finished, c.finished) << c.status << c.partly;
    }
    // A stop already asked for hides its button.
    EXPECT_FALSE(cubeProcessView(QStringLiteral("I"), {}, QStringLiteral("D")).stopButton);
}

TEST(CubeProcess, OnlyARunningRecordWithoutItsJobIsClosedAtOpening) {
    EXPECT_TRUE(cubeProcessLeftRunning(QStringLiteral("3"), QStringLiteral("I"), 0));
    EXPECT_FALSE(cubeProcessLeftRunning(QStringLiteral("3"), QStringLiteral("I"), 1));
    EXPECT_FALSE(cubeProcessLeftRunning(QStringLiteral("3"), QStringLiteral("O"), 0));
    EXPECT_FALSE(cubeProcessLeftRunning(QString(), QStringLiteral("I"), 0));
}

// Even an exact multiple moves on: 10:00 gives 10:05 and 10:57 gives 11:00. The cases also cross
// midnight, the end of a year and a leap day. Results are formatted as DD.MM.YYYY HH:MI.
TEST(MonitorSchedule, FirstRunIsTheNextMultipleOfFiveMinutes) {
    const struct {
        QDate day;
        int hour, minute;
        const char* first;
    } cases[] = {
        {QDate(2024, 5, 10), 10, 0, "10.05.2024 10:05"},  {QDate(2024, 5, 10), 10, 3, "10.05.2024 10:05"},
        {QDate(2024, 5, 10), 10, 57, "10.05.2024 11:00"}, {QDate(2024, 5, 10), 23, 57, "11.05.2024 00:00"},
        {QDate(2024, 12, 31), 23, 58, "01.01.2025 00:00"}, {QDate(2024, 2, 29), 9, 5, "29.02.2024 09:10"},
    };
    for (const auto& c : cases) EXPECT_EQ(firstMonitorRun(c.day, c.hour, c.minute), QString::fromLatin1(c.first)) << c.first;
}

// The first condition opens the clause with "where", and each later one is joined with " and ".
TEST(MonitorSchedule, ConditionsJoinTheClause) {
    QString clause = addCondition({}, QStringLiteral("messType=:tip"));
    EXPECT_EQ(clause, QStringLiteral("where messType=:tip"));
    EXPECT_EQ(addCondition(clause, QStringLiteral("deleted='N'")), QStringLiteral("where messType=:tip and deleted='N'"));
}

// The deleted warnings are left out unless asked for; type and date filter only when given.
TEST(MonitorSchedule, WarningsFilterTakesOnlyTheGivenConditions) {
    using maintenance::monitorqueries::warningsWhere;
    // The arguments are type given, deleted included, date given. The conditions appear in the
    // order type, deleted='N', date, and when none applies the result is empty.
    EXPECT_EQ(warningsWhere(false, true, false), QString());
    EXPECT_EQ(warningsWhere(false, false, false), QStringLiteral("where deleted='N'"));
    EXPECT_EQ(warningsWhere(true, true, true), QStringLiteral("where messType=:tip and writeDate>=:datumOD"));
    EXPECT_EQ(warningsWhere(true, false, true), QStringLiteral("where messType=:tip and deleted='N' and writeDate>=:datumOD"));
}

// Feeds the rows to the overview in the given order and returns what `finish` emits.
QList<QStringList> walk(bool summary, qint64 threshold, const QList<TableCount>& rows) {
    TableSizeOverview overview(summary, threshold);
    for (const TableCount& row : rows) overview.add(row);
    return overview.finish();
}

// The count appears twice, as a number and as its text.
TableCount count(const char* table, qint64 records) { return {QString::fromLatin1(table), records, QString::number(records)}; }

// ARTIKLI (100, 700, 1500) gives last 1500, 3 runs, growth 1500-100=1400 and average 1400/3=466
// truncated. PARTNERJI gives 10 and 10/2=5. Under the threshold of 1000, only ARTIKLI's 1400 is
// kept.
TEST(TableSizeOverview, SummaryKeepsTablesThatGrewAtLeastTheThreshold) {
    const QList<TableCount> rows = {count("ARTIKLI", 100),  count("ARTIKLI", 700),  count("ARTIKLI", 1500),
                                    count("PARTNERJI", 10), count("PARTNERJI", 20), count("PR107PAR", 15)};
    EXPECT_EQ(walk(true, 1000, rows), (QList<QStringList>{{"ARTIKLI", "1500", "3", "1400", "466"}}));
    // With no threshold a table of one run shows growth 0 and average 0.
    EXPECT_EQ(walk(true, 0, rows), (QList<QStringList>{{"ARTIKLI", "1500", "3", "1400", "466"},
                                                        {"PARTNERJI", "20", "2", "10", "5"},
                                                        {"PR107PAR", "15", "1", "0", "0"}}));
    // No rows give no output, not even a summary.
    EXPECT_TRUE(walk(true, 0, {}).isEmpty());
}

// PR107PAR (15, 18, 30) gives a row for each later run: growth 3 from 15 to 18, then 12 from 18 to
// 30. Then comes a blank separator, then the summary: 30, 3 runs, growth 15, average 15/3=5.
TEST(TableSizeOverview, DetailModeListsEveryRunAfterTheFirst) {
    // Five empty cells stand for the separator row.
    const QStringList empty(5);
    EXPECT_EQ(walk(false, 0, {count("PR107PAR", 15), count("PR107PAR", 18), count("PR107PAR", 30)}),
              (QList<QStringList>{{"PR107PAR", "18", "1", "3", ""}, {"", "30", "2", "12", ""}, empty, {"PR107PAR", "30", "3", "15", "5"}}));
    // Every table but the last ends with its summary row without the average.
    EXPECT_EQ(walk(false, 0, {count("ARTIKLI", 5), count("ARTIKLI", 9), count("ISEC_USERS", 2), count("ISEC_USERS", 3)}),
              (QList<QStringList>{{"ARTIKLI", "9", "1", "4", ""},
                                  {"ARTIKLI", "9", "2", "4", ""},
                                  {"ISEC_USERS", "3", "1", "1", ""},
                                  empty,
                                  {"ISEC_USERS", "3", "2", "1", "0"}}));
}

} // namespace
