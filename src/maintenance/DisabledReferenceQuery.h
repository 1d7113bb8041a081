// The query of the rows that keep a disabled foreign key from being enabled.
#pragma once

#include <QString>
#include <QStringList>

namespace maintenance {

// A disabled foreign key as the dictionary describes it.
struct DisabledKey {
    QString owner;                  // the key's table
    QString table;
    QStringList columns;            // in position order
    QString referencedOwner;        // the table of the key it references
    QString referencedTable;
    QStringList referencedColumns;  // the referenced key's index columns, in key order
};

class DisabledReferenceQuery {
public:
    // The key's rows with a value in every key column (Oracle checks no row with a NULL there)
    // that find no referenced row; the n-th key column is paired with the n-th referenced
    // column. Empty when the key references no table.
    static QString build(const DisabledKey& key);
};

} // namespace maintenance
