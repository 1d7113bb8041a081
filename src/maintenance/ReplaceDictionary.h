// What the replace-procedure generator reads from the dictionary: the key, the columns that hold it, similar columns and a column's type.
#pragma once

#include "maintenance/ReplaceProcedure.h"

#include <optional>
#include <vector>

namespace dbaccess {
class Session;
}

namespace maintenance {

// Each call opens its statement on the given session and throws OracleError when it fails.
class ReplaceDictionary {
public:
    struct KeyColumn {
        QString column;
        QString constraint;
        QString dataType;
        QString precision;
    };

    // The first column of the table's primary key; none when the table has no primary key.
    static std::optional<KeyColumn> keyColumn(dbaccess::Session& session, const QString& owner, const QString& table);
    // The referencing and same-named columns (quKolone); `owners` as ReplaceProcedure::ownerList makes it.
    static std::vector<ColumnRow> keyColumns(dbaccess::Session& session, const QString& owner, const QString& constraint,
                                             const QString& column, const QString& owners);
    // Columns of the owners whose names are like `pattern` (quDodatno).
    static std::vector<ColumnRow> similarColumns(dbaccess::Session& session, const QString& owners, const QString& pattern);
    static std::optional<ColumnType> columnType(dbaccess::Session& session, const ReplaceEntry& entry);
};

} // namespace maintenance
