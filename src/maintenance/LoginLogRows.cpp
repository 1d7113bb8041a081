// A new grid row starts at every row, or where the summed user or station changes.
#include "maintenance/LoginLogRows.h"

#include <optional>

namespace maintenance {

namespace {

// A status of "P" marks a session still logged in.
const QString kLoggedIn = QStringLiteral("P");
constexpr int kCount = 0;
constexpr int kDateTo = 5;
constexpr int kTime = 8;
// Cells 10 to 14 hold the five statistics in the order of LoginLogRecord::statistics.
constexpr int kFirstStatistic = 10;

// The text is trimmed first, so an empty (NULL) cell or any text that is not a whole number gives
// no value.
std::optional<qint64> number(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The cell plus the value, or nothing when either is no whole number.
std::optional<QString> added(const QString& cell, const QString& value) {
    const auto a = number(cell);
    const auto b = number(value);
    if (!a || !b) return std::nullopt;
    return QString::number(*a + *b);
}

// The count starts at 1. PerUser leaves the station cell empty, PerStation leaves the user and OS
// user cells empty, and None fills both plus the status and module-and-version in cell 7.
QStringList newRow(const LoginLogRecord& r, LoginLogSum sum) {
    QStringList row(LoginLogRows::kColumns);
    row[kCount] = QStringLiteral("1");
    row[4] = r.dateFrom;
    row[kDateTo] = r.dateTo;
    row[kTime] = r.time;
    row[LoginLogRows::kLoginFrom] = r.loginFrom;
    row[LoginLogRows::kConnection] = r.conn;
    row[LoginLogRows::kCounter] = r.counter;
    switch (sum) {
    case LoginLogSum::PerUser:
        row[1] = r.iplUser;
        row[LoginLogRows::kOsUser] = r.osUser;
        break;
    case LoginLogSum::PerStation:
        row[3] = r.station;
        break;
    case LoginLogSum::None:
        row[LoginLogRows::kStatus] = r.terminate;
        row[1] = r.iplUser;
        row[LoginLogRows::kOsUser] = r.osUser;
        row[3] = r.station;
        row[7] = r.module + QStringLiteral("  ") + r.version;
        break;
    }
    return row;
}

// Adds the row's counts to the grid row; false (and the grid row unchanged) when one does not add.
bool addTo(QStringList& row, const LoginLogRecord& r) {
    // The sums go into a copy, so a failure part-way leaves the grid row as it was.
    QStringList sum = row;
    const auto count = added(row[kCount], QStringLiteral("1"));
    const auto time = added(row[kTime], r.time);
    if (!count || !time) return false;
    sum[kCount] = *count;
    // The end date of a sum is the one from the last record added.
    sum[kDateTo] = r.dateTo;
    sum[kTime] = *time;
    for (int i = 0; i < 5; ++i) {
        const auto statistic = added(row[kFirstStatistic + i], r.statistics[i]);
        if (!statistic) return false;
        sum[kFirstStatistic + i] = *statistic;
    }
    row = sum;
    return true;
}

} // namespace

LoginLogGrid LoginLogRows::build(const QList<LoginLogRecord>& records, LoginLogSum sum) {
    LoginLogGrid grid;
    // The first record starts a row unless its user or station equals this sentinel.
    QString previousUser = QStringLiteral("********");
    QString previousStation = previousUser;
    for (const LoginLogRecord& r : records) {
        // In the summing modes logged-in records are dropped before they can start or join a row.
        if (sum != LoginLogSum::None && r.terminate == kLoggedIn) continue;
        const bool starts = sum == LoginLogSum::None || (sum == LoginLogSum::PerUser && r.iplUser != previousUser)
                            || (sum == LoginLogSum::PerStation && r.station != previousStation);
        if (starts) {
            // Both previous values are updated at every start, though each mode compares only one
            // of them.
            previousUser = r.iplUser;
            previousStation = r.station;
            grid.rows.append(newRow(r, sum));
        }
        QStringList& row = grid.rows.last();
        // In the summing modes only None reaches this with a logged-in record, whose statistics
        // cells are left empty.
        if (r.terminate == kLoggedIn) {
            for (int i = 0; i < 5; ++i) row[kFirstStatistic + i].clear();
        } else if (sum != LoginLogSum::None && !starts) {
            // The grid's size after the append is the failed row's 1-based number.
            if (!addTo(row, r)) grid.failedRows.append(static_cast<int>(grid.rows.size()));
        } else {
            // A single row, or the first record of a group, takes its statistics as they are.
            for (int i = 0; i < 5; ++i) row[kFirstStatistic + i] = r.statistics[i];
        }
    }
    // An empty grid still gets one row of 17 empty cells.
    if (grid.rows.isEmpty()) grid.rows.append(QStringList(kColumns));
    return grid;
}

} // namespace maintenance
