// Tests of the ring of recent commands and of loading the stored ring into it.
#include "sqltools/CommandRing.h"

#include <gtest/gtest.h>

using namespace sqltools;

namespace {

TEST(CommandRing, PreviousAndNextStepThroughWhatWasRun) {
    CommandRing ring;
    for (const char* text : {"one", "two", "three"})
        ring.store(QString::fromUtf8(text));
    // The ring's cursor rests on the newest command, "three", so the first step back shows the one
    // stored before it.
    EXPECT_EQ(ring.previous(), "two");
    EXPECT_EQ(ring.previous(), "one");
    // Stepping back from slot 1 reaches slot 100, which was never filled, so Previous returns
    // nothing and iSkokSQLUkazi is left on slot 1.
    EXPECT_FALSE(ring.previous().has_value()) << "an empty slot stops Previous";
    EXPECT_EQ(ring.iSkokSQLUkazi, 1);
    // From slot 1, Next walks forward through slots 2 and 3 in the order the commands were stored.
    EXPECT_EQ(ring.next(), "two");
    EXPECT_EQ(ring.next(), "three");
    // Slot 4 was never filled, so Next also stops once it reaches the newest command.
    EXPECT_FALSE(ring.next().has_value());
}

TEST(CommandRing, ARepeatIsStoredOnceAndThe101stOverwritesSlot1) {
    CommandRing ring;
    ring.store(QStringLiteral("same"));
    // Storing the same text twice in a row fills only one slot, so iSQLUkazi stays on slot 1.
    ring.store(QStringLiteral("same"));
    EXPECT_EQ(ring.iSQLUkazi, 1);
    // Commands 2 to 100 fill slots 2 to 100, and the 101st wraps round to slot 1, overwriting
    // "same".
    for (int i = 2; i <= 101; ++i)
        ring.store(QStringLiteral("cmd %1").arg(i));
    EXPECT_EQ(ring.iSQLUkazi, 1);
    EXPECT_EQ(ring.slot(1), "cmd 101");
    // Previous wraps from slot 1 back to slot 100, and Next then returns to slot 1.
    EXPECT_EQ(ring.previous(), "cmd 100") << "Previous from slot 1 shows slot 100";
    EXPECT_EQ(ring.next(), "cmd 101");
}

// A stored ring with all 100 slots filled, where row n holds "stored n".
std::vector<HistoryRow> fullStore() {
    std::vector<HistoryRow> rows;
    for (int slot = 1; slot <= 100; ++slot)
        rows.push_back({slot, QStringLiteral("stored %1").arg(slot)});
    return rows;
}

// Reading starts just after the pointer: rows 4 to 100 go into slots 1 to 97, and rows 1 to 3 go
// into slots 98 to 100, so the pointer's command lands in slot 100.
TEST(HistoryRing, AWrappedStoreLoadsWithThePointersCommandNewest) {
    CommandRing ring;
    HistoryRing::place(fullStore(), 3, ring);
    EXPECT_EQ(ring.slot(100), "stored 3");
    EXPECT_EQ(ring.slot(98), "stored 1");
    EXPECT_EQ(ring.slot(1), "stored 4");
    EXPECT_EQ(ring.slot(97), "stored 100");
}

TEST(HistoryRing, AnUnwrappedStoreStopsAtItsFirstEmptySlot) {
    // Row 3 is empty and follows the pointer, so only rows 1 and 2 are placed, ending at slot 100,
    // and row 4 is never read.
    std::vector<HistoryRow> rows = {{1, "a"}, {2, "b"}, {3, ""}, {4, "left over"}};
    CommandRing ring;
    ring.setSlot(2, QStringLiteral("kept"));
    HistoryRing::place(rows, 2, ring);
    EXPECT_EQ(ring.slot(99), "a");
    EXPECT_EQ(ring.slot(100), "b");
    EXPECT_EQ(ring.slot(1), "");
    EXPECT_EQ(ring.slot(2), "kept") << "reading stopped at the empty slot";
}

TEST(HistoryRing, PointerTextAndItsRepair) {
    // An empty text gives 0, and trailing spaces are accepted. A text that is not a number, or is
    // above 100, gives no value.
    EXPECT_EQ(HistoryRing::pointer(QString()), 0);
    EXPECT_EQ(HistoryRing::pointer(QStringLiteral("37")), 37);
    EXPECT_EQ(HistoryRing::pointer(QStringLiteral("100")), 100);
    EXPECT_EQ(HistoryRing::pointer(QStringLiteral("5  ")), 5);
    EXPECT_FALSE(HistoryRing::pointer(QStringLiteral("x1")).has_value());
    EXPECT_FALSE(HistoryRing::pointer(QStringLiteral("101")).has_value());

    // The repaired pointer is the row just before the first empty one. If row 1 is empty it is 0,
    // and with no empty row it is 100.
    EXPECT_EQ(HistoryRing::repairedPointer({{1, "a"}, {2, "b"}, {3, ""}, {4, "c"}}), 2);
    EXPECT_EQ(HistoryRing::repairedPointer({{1, ""}, {2, "b"}}), 0);
    EXPECT_EQ(HistoryRing::repairedPointer(fullStore()), 100) << "no empty slot";
}

} // namespace
