// The running time of a worksheet's statement as its label shows it.
#pragma once

#include <QString>

namespace sqltools {

class ElapsedTime {
public:
    // Hours and ":" when there are hours, minutes and ":" when there are minutes or hours, the
    // seconds, and in the final text ":" and the milliseconds; whole days are dropped and each
    // number has at least two digits. 7 s read "07" while running, 1 h 2 min 3 s 45 ms "01:02:03:45" at the end.
    static QString text(qint64 milliseconds, bool final);
    static QString twoDigits(qint64 number);
};

} // namespace sqltools
