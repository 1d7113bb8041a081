// The lock console's per-minute statistics: the binds from the inputs and the text of the results.
#pragma once

#include "access/OracleError.h"

#include <QList>
#include <QPair>
#include <QString>

namespace maintenance {

struct LockStatisticsInput {
    QString date;                    // DD.MM.YYYY
    QString fromHour, fromMinute;
    QString toHour, toMinute;
    QString count;                   // the number compared with
    bool atLeast = true;             // ">=", else "<="
    bool semaphor = true;
    bool alarm = true;
};

struct LockStatisticsBinds {
    QString datumOd;
    QString datumDo;
    int stev = 0;
    QString tip;       // VECJE or MANJSE
    QString tipAlarm;  // D or N
    QString tipSem;
};

class LockStatistics {
public:
    // A count that is no integer fails with the conversion error the user sees.
    static LockStatisticsBinds bind(const LockStatisticsInput& input);
    // One line per minute (minute, three tabs, count), an empty line after every tenth, then the total.
    static QString text(const QList<QPair<QString, qint64>>& minutes);
};

} // namespace maintenance
