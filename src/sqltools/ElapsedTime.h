// The running time of a worksheet's statement as its label shows it.
#pragma once

#include <QString>

namespace sqltools {

class ElapsedTime {
public:
    // Under a minute the seconds and " s"; from a minute on minutes and seconds ("1:02"), from an
    // hour on hours too ("1:01:01"). The final text adds the milliseconds after a point:
    // 2 ms read "0.002 s", 3.117 s "3.117 s", 1 h 2 min 3 s 45 ms "1:02:03.045".
    static QString text(qint64 milliseconds, bool final);
};

} // namespace sqltools
