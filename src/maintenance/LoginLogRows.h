// The login log window's grid rows from the rows of its cursor: single rows, or consecutive rows
// summed per user or per station.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace maintenance {

// One cursor row, each value as text (an empty text for NULL).
struct LoginLogRecord {
    QString terminate, iplUser, osUser, station, dateFrom, dateTo, time, loginFrom, conn, counter, module, version;
    std::array<QString, 5> statistics;   // block gets and changes, consistent gets and changes, physical reads
};

enum class LoginLogSum { None, PerUser, PerStation };

struct LoginLogGrid {
    QList<QStringList> rows;   // 17 cells each; one empty row when no row was made
    QList<int> failedRows;     // grid rows (from 1) whose sum could not be added; they keep their values
};

class LoginLogRows {
public:
    static constexpr int kColumns = 17;
    static constexpr int kOsUser = 2;
    static constexpr int kStatus = 6;
    static constexpr int kLoginFrom = 9;
    static constexpr int kConnection = 15;
    static constexpr int kCounter = 16;

    // Sums group only consecutive rows, so the order of the cursor decides which rows meet;
    // logged-in rows ("P") are left out of sums.
    static LoginLogGrid build(const QList<LoginLogRecord>& records, LoginLogSum sum);
};

} // namespace maintenance
