// Refresh definition files (".RFS"): lines in upper case, "#" lines ending blocks of KEY=VALUE lines.
#pragma once

#include "maintenance/RefreshInputs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace maintenance {

struct RefreshFileBlock {
    // The destination is named by OWNERS and TABLES, the source by OWNERD and TABLED, its link by DBLD.
    std::optional<QString> link, destOwner, sourceOwner, destTable, sourceTable;
    std::optional<QStringList> fields, unique;
    std::optional<bool> update, deleteRows, commit;
    std::optional<QString> seqField, seqName;
    bool closed = false;   // a "#" line ended it: the block is generated

    // The names and options the block sets; the five names are emptied first, as a block begins.
    void applyTo(RefreshInputs& inputs) const;
    // Ticks each FIELDS name on the first column of that name.
    void tickFields(RefreshInputs& inputs) const;
};

class RefreshFileReader {
public:
    static QList<RefreshFileBlock> read(const QStringList& lines);
};

} // namespace maintenance
