// How a detail level follows its master: the master table's primary-key columns become the detail query's variables and its WHERE clause.
#include "sqltools/MasterLink.h"

#include "access/DataSet.h"
#include "sqltools/DictionaryRead.h"
#include "sqltools/MasterDetailQueries.h"

namespace sqltools {

// The key's columns {ID, LINE} give "ID;LINE", in the order of their position in the key.
QString MasterLink::masterFields() const {
    QStringList names;
    for (const auto& column : keyColumns)
        names << column.first;
    return names.join(u';');
}

// Each variable is named after its column: "WHERE ID=:ID and LINE=:LINE".
QString MasterLink::wherePogoj() const {
    QStringList terms;
    for (const auto& column : keyColumns)
        terms << column.first + QStringLiteral("=:") + column.first;
    return QStringLiteral("WHERE ") + terms.join(QStringLiteral(" and "));
}

void MasterLink::declareIn(dbaccess::DataSet& detail) const {
    detail.deleteVariables();
    // Only the type "INTEGER" gives an integer variable; every other data type, NUMBER included,
    // is declared as text.
    for (const auto& [name, type] : keyColumns)
        detail.declareVariable(name, type == QStringLiteral("INTEGER") ? dbaccess::VariableType::Integer
                                                                        : dbaccess::VariableType::String);
}

// A table without a primary key yields no rows, and so nullopt.
std::optional<MasterLink> MasterLink::read(dbaccess::Session& session, const QString& owner, const QString& table) {
    dbaccess::DataSet quPKFields(session);
    openReadOnly(quPKFields, queries::primaryKeyFields(), {{QStringLiteral("upor"), owner}, {QStringLiteral("tabela"), table}});
    MasterLink link;
    for (; !quPKFields.isEmpty() && !quPKFields.eof(); quPKFields.next())
        link.keyColumns << qMakePair(quPKFields.field(QStringLiteral("COLUMN_NAME")).asString(),
                                     quPKFields.field(QStringLiteral("DATA_TYPE")).asString());
    if (link.keyColumns.isEmpty())
        return std::nullopt;
    return link;
}

// Every table of the owner that has a column of that name, read from the first row on.
QStringList MasterLink::tablesWithColumn(dbaccess::Session& session, const QString& owner, const QString& column) {
    dbaccess::DataSet quPK(session);
    openReadOnly(quPK, queries::tablesWithColumn(), {{QStringLiteral("upor"), owner}, {QStringLiteral("kolona"), column}});
    return columnValues(quPK, QStringLiteral("TABLE_NAME"));
}

} // namespace sqltools
