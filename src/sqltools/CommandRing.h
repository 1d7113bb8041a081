// A worksheet's ring of the last 100 commands, stepped through with Previous and Next, and filled from the stored ring of its user.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace sqltools {

// Slots count from 1 to 100; an empty text is an empty slot.
class CommandRing {
public:
    static constexpr int kSlots = 100;

    // After a statement: the text goes into the next slot unless it equals the newest one.
    void store(const QString& text);
    // The command of the slot before (after) the one shown last, which becomes the one shown;
    // nothing when that slot is empty.
    std::optional<QString> previous();
    std::optional<QString> next();

    const QString& slot(int number) const { return aSQLUkazi[static_cast<std::size_t>(number - 1)]; }
    void setSlot(int number, const QString& text) { aSQLUkazi[static_cast<std::size_t>(number - 1)] = text; }
    void clear();

    std::array<QString, kSlots> aSQLUkazi;
    int iSQLUkazi = 0;       // slot of the newest command; 0 when none was stored
    int iSkokSQLUkazi = 0;   // slot shown by the last Previous or Next, or stored last

private:
    std::optional<QString> show(int candidate);
};

// One row of ORVI_UTIL.ORVI_HIST: slot 0 holds the pointer, slots 1 to 100 the commands.
struct HistoryRow {
    int slot = 0;
    QString text;
};

// The stored ring of a user as a worksheet loads it.
class HistoryRing {
public:
    // The pointer of the pointer row's text: 0 when empty, else its first three characters
    // right-trimmed as a whole number from 0 to 100; nothing when they are not one.
    static std::optional<int> pointer(const QString& text);
    // For a pointer that is no number: the slot of the last command before the first empty slot
    // among `commands` (the rows after the pointer row), the last slot when none is empty (100 in
    // a full ring), 0 when the first is already empty.
    static int repairedPointer(const std::vector<HistoryRow>& commands);
    // Places the commands into the ring: the pointer's slot into ring slot 100, the slots before
    // it below it, the older slots above the pointer into the lowest ring slots; reading stops
    // after the first empty slot above the pointer. Ring slots that get no row keep their text.
    static void place(const std::vector<HistoryRow>& commands, int pointer, CommandRing& ring);
};

} // namespace sqltools
