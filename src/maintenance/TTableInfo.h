// One table of the record-count step: its name as owner.table and its number of rows.
#pragma once

#include <QString>

namespace maintenance {

struct TTableInfo {
    QString Name;
    qint64 Count = 0;
};

} // namespace maintenance
