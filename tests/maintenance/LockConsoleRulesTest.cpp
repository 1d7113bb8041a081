// The lock console's text rules without a window: messages, the history filter, the print text,
// the replay of open locks and the statistics.
#include "maintenance/LockHistoryFilter.h"
#include "maintenance/LockMessage.h"
#include "maintenance/LockStatistics.h"
#include "maintenance/OpenLockReplay.h"

#include <gtest/gtest.h>

namespace maintenance {
namespace {

// SplitLockMessage reads back from the last '#': the field just before it becomes the value and
// the field before that becomes the type. Text after the last '#' is ignored, as "tail" shows. A
// message with no '#' yields two empty strings. "value#" has no second field, so only the value is
// set. The last case shows that a 250-character value comes back cut to 200 characters.
TEST(LockMessageTest, SplitTakesTheLastTwoFieldsBeforeTheLastHash) {
    const struct {
        QString message;
        QString type;
        QString value;
    } cases[] = {
        {QStringLiteral("Z#LOCK7#ADMIN#1234#ARTIKLI#100#"), QStringLiteral("ARTIKLI"), QStringLiteral("100")},
        {QStringLiteral("AI#ALARM7#ADMIN#12#PARTNER#5#tail"), QStringLiteral("PARTNER"), QStringLiteral("5")},
        {QStringLiteral("no hash at all"), QString(), QString()},
        {QStringLiteral("value#"), QString(), QStringLiteral("value")},
        {QStringLiteral("##"), QString(), QString()},
        {QStringLiteral("K#LOCK0#PLOM#5###"), QString(), QString()},
        {QStringLiteral("Z#T#") + QString(250, u'v') + u'#', QStringLiteral("T"), QString(200, u'v')},
    };
    // The message is streamed into each failure, so a failing row of the table can be told apart
    // from the others.
    for (const auto& c : cases) {
        const LockTypeValue split = LockMessage::SplitLockMessage(c.message);
        EXPECT_EQ(split.type, c.type) << c.message.toStdString();
        EXPECT_EQ(split.value, c.value) << c.message.toStdString();
    }
}

// The kind is named from the code before the first '#': "Z" is "Lock" and "AI" is "Notify
// Interest". The second field loses its LOCK/ALARM letters, leaving 7 or 12. The fourth field
// (1234, 9) appears nowhere in the printed line.
TEST(LockMessageTest, PrintLineNamesTheKindAndDropsTheConnectionPrefix) {
    EXPECT_EQ(LockMessage::printLine(QStringLiteral("02.03.2024 10:00:00"), QStringLiteral("Z#LOCK7#ADMIN#1234#ARTIKLI#100#"),
                                     QStringLiteral("OK")),
              QStringLiteral("02.03.2024 10:00:00\t\tLock  \t7 \tADMIN \tARTIKLI \t100 \t \t\tOK"));
    EXPECT_EQ(LockMessage::printLine(QStringLiteral("d"), QStringLiteral("AI#ALARM12#JANEZ#9#PARTNER#5#"), QStringLiteral("OK")),
              QStringLiteral("d\t\tNotify Interest \t12 \tJANEZ \tPARTNER \t5 \t \t\tOK"));
    // An unknown code has no kind; a message without "#" has no fields.
    EXPECT_EQ(LockMessage::printLine(QStringLiteral("d"), QStringLiteral("X#LOCK1#U#1#T#V#"), QStringLiteral("r")),
              QStringLiteral("d\t\t \t1 \tU \tT \tV \t \t\tr"));
    // A message without fields and an empty result keep the full tab layout, so the columns of the
    // printout stay aligned.
    EXPECT_EQ(LockMessage::printLine(QStringLiteral("d"), QStringLiteral("plain"), QString()),
              QStringLiteral("d\t\t \t \t \t \t \t \t\t"));
    // Only the header's closing rule is checked: the last line after splitting on '\n' is 220
    // dashes.
    EXPECT_EQ(LockMessage::printHeader().split(u'\n').last(), QString(220, u'-'));
}

// Builds a filter from the given semaphore boxes, with exactly the first two of the six alarm
// boxes ticked. The alarm boxes only matter once a test turns semaphor off.
LockHistoryFilter filterWith(QList<bool> semaphorCodes) {
    LockHistoryFilter filter;
    filter.semaphorCodes = std::move(semaphorCodes);
    filter.alarmCodes = {true, true, false, false, false, false};
    return filter;
}

// With the first three semaphore boxes ticked, vrsta joins their codes as "Z#O#D#" and dol is 2.
// Each empty text field binds as "*", the date falls back to today written as dd.MM.yyyy, and an
// empty duration binds as 0.
TEST(LockHistoryQueryTest, TheFilterBecomesTheBinds) {
    const QDate today(2024, 3, 15);
    LockHistoryFilter filter = filterWith({true, true, true, false, false, false, false});
    LockHistoryBinds binds = LockHistoryQuery::bind(filter, today);
    EXPECT_EQ(binds.vrsta, QStringLiteral("Z#O#D#"));
    EXPECT_EQ(binds.dol, 2);
    EXPECT_EQ(binds.conn, QStringLiteral("*"));
    EXPECT_EQ(binds.tip, QStringLiteral("*"));
    EXPECT_EQ(binds.vred, QStringLiteral("*"));
    EXPECT_EQ(binds.datum, QStringLiteral("15.03.2024"));
    EXPECT_EQ(binds.traja, 0);
    EXPECT_EQ(binds.userlock, QStringLiteral("*"));

    // Connection and type are wrapped in '#' on both sides, while value and user pass through
    // unchanged. The duration text "5" becomes the number 5.
    filter = filterWith({false, false, false, false, false, false, false});
    filter.connection = QStringLiteral("7");
    filter.type = QStringLiteral("ARTIKLI");
    filter.value = QStringLiteral("100");
    filter.duration = QStringLiteral("5");
    filter.user = QStringLiteral("ADMIN");
    binds = LockHistoryQuery::bind(filter, today);
    EXPECT_EQ(binds.vrsta, QStringLiteral("*"));   // no box ticked: every code
    EXPECT_EQ(binds.conn, QStringLiteral("#7#"));
    EXPECT_EQ(binds.tip, QStringLiteral("#ARTIKLI#"));
    EXPECT_EQ(binds.vred, QStringLiteral("100"));
    EXPECT_EQ(binds.traja, 5);
    EXPECT_EQ(binds.userlock, QStringLiteral("ADMIN"));

    // Switching semaphor off takes the codes from alarmCodes instead: two ticked boxes give
    // "AI#AB#", and dol becomes 3 instead of 2.
    filter.semaphor = false;
    binds = LockHistoryQuery::bind(filter, today);
    EXPECT_EQ(binds.vrsta, QStringLiteral("AI#AB#"));
    EXPECT_EQ(binds.dol, 3);
}

// orderLine is the sort clause only for dates inside the month before today; any other date gets
// the neutral " and 1=1". With today at 31.03.2024, 29.02.2024 is already outside, while
// 01.03.2024 is inside.
TEST(LockHistoryQueryTest, OnlyPeriodsWithinTheLastMonthAreSorted) {
    const QDate today(2024, 3, 31);
    const struct {
        QString date;
        bool sorted;
    } cases[] = {
        {QStringLiteral("29.02.2024"), false},   // one month before the 31st is the 29th of February
        {QStringLiteral("01.03.2024"), true},
        {QStringLiteral("31.03.2024"), true},
        {QStringLiteral("01.01.2020"), false},
    };
    for (const auto& c : cases) {
        LockHistoryFilter filter = filterWith({true, false, false, false, false, false, false});
        filter.date = c.date;
        const QString line = LockHistoryQuery::bind(filter, today).orderLine;
        EXPECT_EQ(line, c.sorted ? QStringLiteral(" order by LockDate desc, lockmess") : QStringLiteral(" and 1=1"))
            << c.date.toStdString();
    }
    // text() splices orderLine in as the twelfth of its fourteen lines.
    const QStringList lines = LockHistoryQuery::text(QStringLiteral(" and 1=1")).split(u'\n');
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[11], QStringLiteral(" and 1=1"));
}

// A duration that is not a number and a date that cannot exist both raise OracleError from bind,
// before any query is built.
TEST(LockHistoryQueryTest, ADurationOrADateThatIsNoneStopsTheQuery) {
    LockHistoryFilter filter = filterWith({true, false, false, false, false, false, false});
    filter.duration = QStringLiteral("abc");
    EXPECT_THROW(LockHistoryQuery::bind(filter, QDate(2024, 3, 1)), dbaccess::OracleError);
    filter.duration.clear();
    filter.date = QStringLiteral("32.13.2024");
    EXPECT_THROW(LockHistoryQuery::bind(filter, QDate(2024, 3, 1)), dbaccess::OracleError);
}

// Each expected line reads: holder date, holder user(connection), value, waiting user(connection),
// waiting date. Case two shows an "O" ending its own lock. Case three shows "D" ending one too. An
// "AI" on an open lock adds no waiter, so that line ends in an empty "()".
TEST(OpenLockReplayTest, LocksStillOpenAreListedWithTheConnectionsWaitingForThem) {
    struct Case {
        QStringList messages;
        QStringList lines;
    };
    const Case cases[] = {
        // A lock of another connection waits in the slot, which the first unlock then leaves alone.
        {{QStringLiteral("Z#LOCK1#ADMIN#11#T#V#"), QStringLiteral("Z#LOCK2#JANEZ#12#T#V#"), QStringLiteral("O#LOCK1#ADMIN#11#T#V#")},
         {QStringLiteral("d1 \tADMIN(1)  \tV  \tJANEZ(2)  d2")}},
        {{QStringLiteral("Z#LOCK1#ADMIN#11#T#V#"), QStringLiteral("O#LOCK1#ADMIN#11#T#V#")}, {}},
        {{QStringLiteral("Z#LOCK1#ADMIN#11#T#V#"), QStringLiteral("D#LOCK1#ADMIN#11#T#V#"), QStringLiteral("Z#LOCK3#X#1#T#W#"),
          QStringLiteral("AI#ALARM3#X#1#T#W#")},
         {QStringLiteral("d3 \tX(3)  \tW  \t()  ")}},
    };
    for (const Case& c : cases) {
        OpenLockReplay replay;
        // Message i gets the date "d(i+1)", so each date in an expected line points at the message
        // that set it.
        for (int i = 0; i < c.messages.size(); ++i) replay.add(QStringLiteral("d%1").arg(i + 1), c.messages[i]);
        EXPECT_EQ(replay.lines(), c.lines) << c.messages.join(u' ').toStdString();
    }
}

// addHistory orders rows by timestamp before replaying them, whatever order it is given. For two
// rows in the same second, the last two cases show the lock being applied before its unlock, so
// the pair cancels either way.
TEST(OpenLockReplayTest, TheHistoryIsReplayedOldestFirstWhateverItsOrder) {
    const QDateTime t0(QDate(2024, 3, 15), QTime(10, 0));
    // Each row carries the same instant twice: as a QDateTime for ordering and as hh:mm:ss text,
    // which is what the lines show.
    const auto row = [&](int seconds, const char* message) {
        const QDateTime when = t0.addSecs(seconds);
        return OpenLockReplay::HistoryRow{when, when.toString(QStringLiteral("hh:mm:ss")), QString::fromLatin1(message)};
    };
    struct Case {
        const char* name;
        std::vector<OpenLockReplay::HistoryRow> rows;
        QStringList lines;
    };
    const Case cases[] = {
        {"newest first: the holder stays the holder",
         {row(120, "O#LOCK1#ADMIN#11#T#V#"), row(60, "Z#LOCK2#JANEZ#12#T#V#"), row(0, "Z#LOCK1#ADMIN#11#T#V#")},
         {QStringLiteral("10:00:00 \tADMIN(1)  \tV  \tJANEZ(2)  10:01:00")}},
        {"newest first: an unlock ends its lock", {row(60, "O#LOCK8#PLOM#4#TEST#Q1#"), row(0, "Z#LOCK8#PLOM#4#TEST#Q1#")}, {}},
        {"a lock and its unlock in one second, unlock listed first",
         {row(0, "O#LOCK8#PLOM#4#TEST#Q1#"), row(0, "Z#LOCK8#PLOM#4#TEST#Q1#")},
         {}},
        {"a lock and its unlock in one second, lock listed first",
         {row(0, "Z#LOCK8#PLOM#4#TEST#Q1#"), row(0, "D#LOCK8#PLOM#4#TEST#Q1#")},
         {}},
        {"unsorted", {row(60, "Z#LOCK3#X#1#T#W#"), row(0, "Z#LOCK1#ADMIN#11#T#V#"), row(30, "O#LOCK1#ADMIN#11#T#V#")},
         {QStringLiteral("10:01:00 \tX(3)  \tW  \t()  ")}},
    };
    for (const Case& c : cases) {
        OpenLockReplay replay;
        replay.addHistory(c.rows);
        EXPECT_EQ(replay.lines(), c.lines) << c.name;
    }
}

// Each of the 2500 distinct values opens its own slot. top() reports the slot count, and the last
// slot keeps V2500, so nothing past 2000 is lost.
TEST(OpenLockReplayTest, TheTableGrowsPastTwoThousandOpenLocks) {
    OpenLockReplay replay;
    for (int i = 1; i <= 2500; ++i) replay.add(QStringLiteral("d"), QStringLiteral("Z#LOCK1#U#1#T#V%1#").arg(i));
    const QStringList lines = replay.lines();
    ASSERT_EQ(lines.size(), 2500);
    EXPECT_TRUE(lines.last().contains(QStringLiteral("V2500")));
    EXPECT_EQ(replay.top(), 2500);
}

// Minutes 14:30 to 14:40 carry counts 1 to 11. A blank line follows the tenth row (index 10), then
// come the eleventh row, another blank, a rule of 42 underscores and the total 66 = 1+2+…+11. That
// makes fifteen lines.
TEST(LockStatisticsTest, MinutesWithAnEmptyLineAfterEveryTenthAndTheTotal) {
    QList<QPair<QString, qint64>> minutes;
    for (int i = 0; i < 11; ++i) minutes.append({QStringLiteral("15.03.2024 14:%1").arg(30 + i), i + 1});
    const QStringList lines = LockStatistics::text(minutes).split(u'\n');
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], QStringLiteral("15.03.2024 14:30\t\t\t1"));
    EXPECT_EQ(lines[10], QString());
    EXPECT_EQ(lines[11], QStringLiteral("15.03.2024 14:40\t\t\t11"));
    EXPECT_EQ(lines[12], QString());
    EXPECT_EQ(lines[13], QString(42, u'_'));
    EXPECT_EQ(lines[14], QStringLiteral("  SKUPAJ : 66"));

    // The fields are date, from-hour, from-minute, to-hour, to-minute, count and three flags. bind
    // joins the date with each time, and the flags false/true/false come out as MANJSE, D and N. A
    // count of "x" is rejected with OracleError.
    LockStatisticsInput input{QStringLiteral("15.03.2024"), QStringLiteral("14"), QStringLiteral("30"), QStringLiteral("16"),
                              QStringLiteral("00"), QStringLiteral("0"), false, true, false};
    const LockStatisticsBinds binds = LockStatistics::bind(input);
    EXPECT_EQ(binds.datumOd, QStringLiteral("15.03.2024 14:30"));
    EXPECT_EQ(binds.datumDo, QStringLiteral("15.03.2024 16:00"));
    EXPECT_EQ(binds.tip, QStringLiteral("MANJSE"));
    EXPECT_EQ(binds.tipSem, QStringLiteral("D"));
    EXPECT_EQ(binds.tipAlarm, QStringLiteral("N"));
    input.count = QStringLiteral("x");
    EXPECT_THROW(LockStatistics::bind(input), dbaccess::OracleError);
}

} // namespace
} // namespace maintenance
