// How a detail level follows its master: the master table's primary-key columns become the detail query's variables and its WHERE clause.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace dbaccess {
class DataSet;
class Session;
}

namespace sqltools {

struct MasterLink {
    QList<QPair<QString, QString>> keyColumns;   // name, data type, in key position order

    // The master fields for DataSet::setMaster: the key columns joined by ";".
    QString masterFields() const;
    // "WHERE A=:A and B=:B".
    QString wherePogoj() const;
    QString firstColumn() const { return keyColumns.isEmpty() ? QString() : keyColumns.first().first; }

    // Declares one variable per key column in `detail` (integer for INTEGER columns, else text),
    // after deleting the ones it had.
    void declareIn(dbaccess::DataSet& detail) const;

    // The primary key of owner.table; empty when the table has none.
    static std::optional<MasterLink> read(dbaccess::Session& session, const QString& owner, const QString& table);
    // The tables of `owner` that have a column of that name.
    static QStringList tablesWithColumn(dbaccess::Session& session, const QString& owner, const QString& column);
};

} // namespace sqltools
