// The statements of the activity log viewer.
#pragma once

#include <QStringList>

namespace maintenance::orvilogqueries {

// One piece of the log per call; "END" after the last, "NOK" when the file cannot be read.
inline QStringList beri() {
    return {QStringLiteral("begin"),
            QStringLiteral("   :retNiz:=plom.pckOsnUtil.ORVI_showLog(:leto,:mesec,:tip,:flt,:cas);"),
            QStringLiteral("end;")};
}

inline QStringList logDirPath() {
    return {QStringLiteral("select val1_107  from plom.pr107par  where attr_007='LogDirPath'")};
}

} // namespace maintenance::orvilogqueries
