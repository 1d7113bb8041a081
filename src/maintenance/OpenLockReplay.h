// Replays lock history rows to find the locks still open: each lock takes a slot, its unlock
// frees it, and a lock on a value another connection holds is noted in that connection's slot.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace maintenance {

class OpenLockReplay {
public:
    // A history row as the grid lists it, in whatever order the grid is sorted.
    struct HistoryRow {
        QDateTime when;
        QString lockDate;   // as shown
        QString message;
    };

    // Replays `rows` oldest first, whatever order they come in. The history keeps whole seconds
    // only, and the sorted grid orders the rows of one second by their text; within a second a
    // lock is replayed before an unlock, so that a lock released in the second it was taken is
    // not left open; otherwise rows keep the order they came in.
    void addHistory(std::vector<HistoryRow> rows);
    // One history row, oldest first.
    void add(const QString& lockDate, const QString& message);
    // One line per open lock, in slot order.
    QStringList lines() const;
    // Slots in use, counted from 1 to the highest one used.
    int top() const { return top_; }

private:
    struct Slot {
        QString lockDate;
        QString connection;
        QString user;
        QString value;
        QString otherConnection;
        QString otherUser;
        QString otherDate;
    };

    void lock(const QString& date, const QString& connection, const QString& user, const QString& value);
    void unlock(const QString& connection, const QString& value);
    Slot& slot(int number);   // counted from 1; the table grows as needed

    std::vector<Slot> slots_;
    int top_ = 1;
};

} // namespace maintenance
