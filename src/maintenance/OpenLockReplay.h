// Replays lock history rows to find the locks still open: each lock takes a slot, its unlock
// frees it, and a lock on a value another connection holds is noted in that connection's slot.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace maintenance {

class OpenLockReplay {
public:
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
