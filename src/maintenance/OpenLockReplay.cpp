// The replay keeps the console's own rules: a slot is free when its value is empty, a lock looks
// at the slots up to one past the top, and an unlock clears only a slot nobody waits for.
#include "maintenance/OpenLockReplay.h"

#include "maintenance/LockMessage.h"

#include <algorithm>

namespace maintenance {

namespace {

constexpr qsizetype kFieldLength = 200;

// The text before the first "#" of `text`; empty without one.
QString beforeHash(const QString& text) {
    const qsizetype at = text.indexOf(u'#');
    return at < 0 ? QString() : text.left(at);
}

} // namespace

OpenLockReplay::Slot& OpenLockReplay::slot(int number) {
    if (static_cast<std::size_t>(number) > slots_.size()) slots_.resize(static_cast<std::size_t>(number) + 1024);
    return slots_[static_cast<std::size_t>(number) - 1];
}

void OpenLockReplay::addHistory(std::vector<HistoryRow> rows) {
    const auto isLock = [](const HistoryRow& row) { return row.message.startsWith(u'Z'); };
    std::stable_sort(rows.begin(), rows.end(), [&](const HistoryRow& a, const HistoryRow& b) {
        if (a.when != b.when) return a.when < b.when;
        return isLock(a) && !isLock(b);
    });
    for (const HistoryRow& row : rows) add(row.lockDate, row.message);
}

void OpenLockReplay::add(const QString& lockDate, const QString& message) {
    const qsizetype hash = message.indexOf(u'#');
    const QString rest = hash < 0 ? QString() : message.mid(hash + 1, kFieldLength);
    // Positions as the console counts them, from 1; a rest without "#LOCK" counts as position 0.
    const qsizetype lockAt = rest.indexOf(QLatin1String("#LOCK")) + 1;
    const qsizetype tenStart = lockAt + 5;   // 1-based
    const QString ten = rest.mid(tenStart - 1, 10);
    const QString connection = beforeHash(ten);
    QString user;
    if (const qsizetype inTen = ten.indexOf(u'#'); inTen >= 0)
        user = beforeHash(rest.mid(tenStart - 1 + inTen + 1, 10));
    const QString code = message.left(1);
    const QString value = LockMessage::SplitLockMessage(message).value;
    if (code == QLatin1String("Z")) lock(lockDate, connection, user, value);
    else if (code == QLatin1String("O") || code == QLatin1String("D")) unlock(connection, value);
}

void OpenLockReplay::lock(const QString& date, const QString& connection, const QString& user, const QString& value) {
    int target = 0;
    int firstFree = 0;
    bool waiting = false;
    for (int i = 1; i <= top_ + 1; ++i) {
        Slot& s = slot(i);
        if (s.value.isEmpty()) {
            if (firstFree == 0) firstFree = i;
            continue;
        }
        if (s.value != value || !s.otherConnection.isEmpty()) continue;
        if (s.connection == connection) {
            target = i;
            break;
        }
        // Another connection holds the value: this request waits for it.
        s.otherConnection = connection;
        s.otherUser = user;
        s.otherDate = date;
        waiting = true;
    }
    if (target == 0 && !waiting) target = firstFree;
    if (target == 0) return;
    if (target > top_) top_ = target;
    Slot& s = slot(target);
    s.lockDate = date;
    s.value = value;
    s.connection = connection;
    s.user = user;
    s.otherConnection.clear();
}

void OpenLockReplay::unlock(const QString& connection, const QString& value) {
    for (int i = 1; i <= top_; ++i) {
        Slot& s = slot(i);
        if (s.value.isEmpty() || s.value != value || s.connection != connection || !s.otherConnection.isEmpty()) continue;
        s = Slot{};
        if (i == top_) --top_;
        return;
    }
}

QStringList OpenLockReplay::lines() const {
    QStringList result;
    for (const Slot& s : slots_) {
        if (s.value.isEmpty()) continue;
        result << s.lockDate + u' ' + u'\t' + s.user + u'(' + s.connection + QLatin1String(")  \t") + s.value +
                      QLatin1String("  \t") + s.otherUser + u'(' + s.otherConnection + QLatin1String(")  ") + s.otherDate;
    }
    return result;
}

} // namespace maintenance
