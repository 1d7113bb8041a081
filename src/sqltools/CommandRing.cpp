// A worksheet's ring of the last 100 commands, stepped through with Previous and Next, and filled from the stored ring of its user.
#include "sqltools/CommandRing.h"

namespace sqltools {

void CommandRing::store(const QString& text) {
    if (iSQLUkazi != 0 && slot(iSQLUkazi) == text)
        return;
    iSQLUkazi = iSQLUkazi >= kSlots ? 1 : iSQLUkazi + 1;
    setSlot(iSQLUkazi, text);
    iSkokSQLUkazi = iSQLUkazi;
}

std::optional<QString> CommandRing::show(int candidate) {
    if (slot(candidate).isEmpty())
        return std::nullopt;
    iSkokSQLUkazi = candidate;
    return slot(candidate);
}

std::optional<QString> CommandRing::previous() {
    const int candidate = iSkokSQLUkazi - 1 < 1 ? kSlots : iSkokSQLUkazi - 1;
    return show(candidate);
}

std::optional<QString> CommandRing::next() {
    const int candidate = iSkokSQLUkazi >= kSlots ? 1 : iSkokSQLUkazi + 1;
    return show(candidate);
}

void CommandRing::clear() {
    aSQLUkazi.fill(QString());
    iSQLUkazi = 0;
    iSkokSQLUkazi = 0;
}

std::optional<int> HistoryRing::pointer(const QString& text) {
    if (text.isEmpty())
        return 0;
    QString head = text.left(3);
    while (!head.isEmpty() && head.back().unicode() <= u' ')
        head.chop(1);
    bool ok = false;
    const int value = head.toInt(&ok);
    if (!ok || value < 0 || value > CommandRing::kSlots)
        return std::nullopt;
    return value;
}

int HistoryRing::repairedPointer(const std::vector<HistoryRow>& commands) {
    int last = 0;
    for (const HistoryRow& row : commands) {
        if (row.text.isEmpty())
            return last;
        last = row.slot;
    }
    // No empty slot: the last one written is the last slot there is (100 in a full ring).
    return last;
}

void HistoryRing::place(const std::vector<HistoryRow>& commands, int pointer, CommandRing& ring) {
    for (const HistoryRow& row : commands) {
        if (row.slot < 1 || row.slot > CommandRing::kSlots)
            continue;
        if (row.slot <= pointer) {
            ring.setSlot(CommandRing::kSlots - pointer + row.slot, row.text);
            continue;
        }
        ring.setSlot(row.slot - pointer, row.text);
        if (row.text.isEmpty())
            break;
    }
}

} // namespace sqltools
