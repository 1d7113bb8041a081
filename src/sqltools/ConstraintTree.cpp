// Reads a table's primary key, indexes, foreign keys, unique keys, check constraints and triggers, grouped as the constraint tree shows them.
#include "sqltools/ConstraintTree.h"

#include "access/DataSet.h"
#include "sqltools/DictionaryRead.h"
#include "sqltools/TreeQueries.h"

#include <QHash>

namespace sqltools {

namespace {

// Binds upor and tabela to the exact owner and table given.
void openFor(dbaccess::DataSet& dataSet, const QString& sql, const QString& owner, const QString& table) {
    openReadOnly(dataSet, {sql}, {{QStringLiteral("upor"), owner}, {QStringLiteral("tabela"), table}});
}

QString text(const dbaccess::DataSet& dataSet, const char* field) {
    return dataSet.field(QString::fromLatin1(field)).asString();
}

// The column list of every constraint or index, joined with "," in the query's order.
QHash<QString, QString> columnLists(dbaccess::DataSet& dataSet, const char* nameField) {
    QHash<QString, QString> lists;
    for (; !dataSet.isEmpty() && !dataSet.eof(); dataSet.next()) {
        // operator[] inserts an empty list for a new name, so the first column gets no leading
        // comma; rows (C1, A), (C1, B) give C1 mapped to "A,B".
        QString& list = lists[text(dataSet, nameField)];
        list += (list.isEmpty() ? QString() : QStringLiteral(",")) + text(dataSet, "COLUMN_NAME");
    }
    // Closes the data set itself, so the caller can open the next query at once.
    dataSet.close();
    return lists;
}

} // namespace

ConstraintGroups ConstraintTree::read(dbaccess::Session& session, const QString& owner, const QString& table,
                                      const QString& dbl) {
    ConstraintGroups groups;
    // One data set serves all five queries; each is closed before the next open.
    dbaccess::DataSet quShowDelete(session);

    openFor(quShowDelete, queries::tableTriggers(dbl), owner, table);
    for (; !quShowDelete.isEmpty() && !quShowDelete.eof(); quShowDelete.next())
        groups.triggers << text(quShowDelete, "OWNER") + u'.' + text(quShowDelete, "TRIGGER_NAME");
    quShowDelete.close();

    openFor(quShowDelete, queries::constraintColumns(dbl), owner, table);
    // The column lists are read before the constraints, since each constraint row looks its list
    // up by constraint name alone, without owner.
    QHash<QString, QString> columns = columnLists(quShowDelete, "CONSTRAINT_NAME");
    openFor(quShowDelete, queries::tableConstraints(dbl), owner, table);
    for (; !quShowDelete.isEmpty() && !quShowDelete.eof(); quShowDelete.next()) {
        const QString name = text(quShowDelete, "OWNER") + u'.' + text(quShowDelete, "CONSTRAINT_NAME");
        // A constraint with no column rows gets an empty list, shown as "()".
        const QString list = columns.value(text(quShowDelete, "CONSTRAINT_NAME"));
        // Only the first letter of the type decides the group; a type matching none of C, P, R and
        // U is left out.
        const QString type = text(quShowDelete, "CONSTRAINT_TYPE").left(1);
        if (type == QStringLiteral("C"))
            groups.check << name + QString(8, u' ') + text(quShowDelete, "SEARCH_CONDITION");
        else if (type == QStringLiteral("P"))
            groups.primaryKey << name + QStringLiteral("    (") + list + u')';
        else if (type == QStringLiteral("R"))
            groups.referential << name + QStringLiteral("      (") + list + QStringLiteral(")   ")
                                      + text(quShowDelete, "R_CONSTRAINT_NAME") + QStringLiteral("  (")
                                      + text(quShowDelete, "DELETE_RULE") + u')';
        else if (type == QStringLiteral("U"))
            groups.unique << name + QStringLiteral("  (") + list + u')';
    }
    quShowDelete.close();

    openFor(quShowDelete, queries::indexColumns(dbl), owner, table);
    // The constraint lists are replaced by index lists keyed by index name, read before the index
    // loop.
    columns = columnLists(quShowDelete, "INDEX_NAME");
    openFor(quShowDelete, queries::tableIndexes(dbl), owner, table);
    for (; !quShowDelete.isEmpty() && !quShowDelete.eof(); quShowDelete.next()) {
        const QString name = text(quShowDelete, "INDEX_NAME");
        // Each index shows owner.name, its columns and the UNIQUENESS text.
        groups.indices << text(quShowDelete, "OWNER") + u'.' + name + QStringLiteral("  (") + columns.value(name)
                              + QStringLiteral(")  ") + text(quShowDelete, "UNIQUENESS");
    }
    quShowDelete.close();
    return groups;
}

} // namespace sqltools
