// The replace-procedure generator's dictionary queries, each on its own data set.
#include "maintenance/ReplaceDictionary.h"

#include "access/DataSet.h"
#include "maintenance/ReplaceProcQueries.h"

namespace maintenance {

namespace {

// A read-only data set over `lines` with its text variables set.
void openWith(dbaccess::DataSet& query, const QStringList& lines, const std::vector<std::pair<QString, QString>>& values) {
    // The data set is made read-only and set to query all records. Each variable is declared as a
    // string before its value is set, and only then is the set opened.
    query.setReadOnly(true);
    query.setQueryAllRecords(true);
    query.setSql(lines);
    for (const auto& [name, value] : values) {
        query.declareVariable(name, dbaccess::VariableType::String);
        query.setVariable(name, value);
    }
    query.open();
}

// Maps each row's OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE and DATA_PRECISION into a ColumnRow.
// DATA_PRECISION holds the precision, or the length when the precision is null, as the queries
// decode it.
std::vector<ColumnRow> columnRows(dbaccess::DataSet& query) {
    std::vector<ColumnRow> rows;
    // isEmpty is tested first, so an empty set yields no rows. After each row, next() moves on and
    // eof ends the loop.
    for (bool more = !query.isEmpty(); more; query.next(), more = !query.eof()) {
        rows.push_back({{query.field(QStringLiteral("OWNER")).asString(), query.field(QStringLiteral("TABLE_NAME")).asString(),
                         query.field(QStringLiteral("COLUMN_NAME")).asString()},
                        query.field(QStringLiteral("DATA_TYPE")).asString(),
                        query.field(QStringLiteral("DATA_PRECISION")).asString()});
    }
    return rows;
}

} // namespace

// replaceKey orders by key position, so the row read is the key's first column. A table with no
// primary key gives an empty set and no value.
std::optional<ReplaceDictionary::KeyColumn> ReplaceDictionary::keyColumn(dbaccess::Session& session, const QString& owner,
                                                                         const QString& table) {
    dbaccess::DataSet quKey(session);
    openWith(quKey, queries::replaceKey(), {{QStringLiteral("lastnik"), owner}, {QStringLiteral("tabela"), table}});
    if (quKey.isEmpty())
        return std::nullopt;
    return KeyColumn{quKey.field(QStringLiteral("COLUMN_NAME")).asString(), quKey.field(QStringLiteral("CONSTRAINT_NAME")).asString(),
                     quKey.field(QStringLiteral("DATA_TYPE")).asString(), quKey.field(QStringLiteral("DATA_PRECISION")).asString()};
}

std::vector<ColumnRow> ReplaceDictionary::keyColumns(dbaccess::Session& session, const QString& owner,
                                                     const QString& constraint, const QString& column,
                                                     const QString& owners) {
    dbaccess::DataSet quKolone(session);
    // Binds the referenced owner and constraint, the key column and the comma-wrapped owner list.
    // The union drops duplicate rows, and the result is ordered by owner, table and column.
    openWith(quKolone, queries::replaceColumns(),
             {{QStringLiteral("lastnik"), owner}, {QStringLiteral("kljuc"), constraint}, {QStringLiteral("kolona"), column},
              {QStringLiteral("lastniki"), owners}});
    return columnRows(quKolone);
}

std::vector<ColumnRow> ReplaceDictionary::similarColumns(dbaccess::Session& session, const QString& owners,
                                                         const QString& pattern) {
    dbaccess::DataSet quDodatno(session);
    // `pattern` goes straight into a LIKE, so any wildcards must already be in it.
    openWith(quDodatno, queries::similarColumns(), {{QStringLiteral("lastniki"), owners}, {QStringLiteral("kolona"), pattern}});
    return columnRows(quDodatno);
}

// Looks up the entry's own column. A missing column gives no value, and updateLine then falls back
// to the plain equality update.
std::optional<ColumnType> ReplaceDictionary::columnType(dbaccess::Session& session, const ReplaceEntry& entry) {
    dbaccess::DataSet quTip(session);
    openWith(quTip, queries::columnType(),
             {{QStringLiteral("lastnik"), entry.owner}, {QStringLiteral("tabela"), entry.table},
              {QStringLiteral("kolona"), entry.column}});
    if (quTip.isEmpty())
        return std::nullopt;
    // DATA_LENGTH is read as an integer and narrowed to int for rpad's length.
    return ColumnType{quTip.field(QStringLiteral("DATA_TYPE")).asString(),
                      static_cast<int>(quTip.field(QStringLiteral("DATA_LENGTH")).asInteger())};
}

} // namespace maintenance
