// What the worksheet's statement builders read from the data dictionary: stored code, its arguments, tables and their columns.
#include "sqltools/BuilderDictionary.h"

#include "access/DataSet.h"

namespace sqltools {

namespace {

// Reads a column of the current row by its Latin-1 field name and gives it as text.
QString text(const dbaccess::DataSet& dataSet, const char* field) {
    return dataSet.field(QString::fromLatin1(field)).asString();
}

// Closes before opening, so a data set still open from an earlier read runs again with the
// variables just set.
void reopen(dbaccess::DataSet& dataSet) {
    dataSet.close();
    dataSet.open();
}

} // namespace

StoredObjects BuilderDictionary::storedObjects(dbaccess::DataSet& quObjekti, dbaccess::DataSet& quPackages,
                                               const QString& owner, const QString& filter) {
    StoredObjects objects;
    // Both binds are prefixes: owner "SC" and filter "" give upor "SC%" and objekt "%", so an
    // empty owner or filter admits every name.
    quObjekti.setVariable(QStringLiteral("upor"), owner + u'%');
    quObjekti.setVariable(QStringLiteral("objekt"), filter + u'%');
    reopen(quObjekti);
    for (; !quObjekti.isEmpty() && !quObjekti.eof(); quObjekti.next()) {
        const QPair<QString, QString> object{text(quObjekti, "OWNER"), text(quObjekti, "OBJECT_NAME")};
        const QString type = text(quObjekti, "OBJECT_TYPE");
        // Rows of any other object type are passed over; only procedures and functions land in the
        // two lists.
        if (type == QStringLiteral("PROCEDURE"))
            objects.procedures << object;
        else if (type == QStringLiteral("FUNCTION"))
            objects.functions << object;
    }
    quObjekti.close();

    quPackages.setVariable(QStringLiteral("upor"), owner + u'%');
    quPackages.setVariable(QStringLiteral("objekt"), filter + u'%');
    reopen(quPackages);
    for (; !quPackages.isEmpty() && !quPackages.eof(); quPackages.next()) {
        const QString packageOwner = text(quPackages, "OWNER");
        const QString package = text(quPackages, "PACKAGE_NAME");
        // A package entry is started whenever owner or name differs from the last one, so rows of
        // one package must come together: rows P, P, Q give two entries, but P, Q, P give P twice.
        if (objects.packages.isEmpty() || objects.packages.last().owner != packageOwner
            || objects.packages.last().name != package)
            objects.packages << StoredPackage{packageOwner, package, {}};
        objects.packages.last().members << text(quPackages, "OBJECT_NAME");
    }
    quPackages.close();
    return objects;
}

QList<CallArgument> BuilderDictionary::arguments(dbaccess::DataSet& quInOut, const QString& owner,
                                                 const QString& object, const QString& package) {
    // Unlike storedObjects, these are exact values, bound as given with no "%" and no change of
    // case.
    quInOut.setVariable(QStringLiteral("objekt"), object);
    quInOut.setVariable(QStringLiteral("upor"), owner);
    quInOut.setVariable(QStringLiteral("pack"), package);
    reopen(quInOut);
    QList<CallArgument> arguments;
    for (; !quInOut.isEmpty() && !quInOut.eof(); quInOut.next()) {
        // The data type is lower-cased here and the value starts empty for the grid to fill; the
        // block builder compares types upper-cased, so this case does not reach the block.
        CallArgument argument{text(quInOut, "ARGUMENT_NAME"), text(quInOut, "DATA_TYPE").toLower(),
                              text(quInOut, "IN_OUT"), QString()};
        // A nameless row is left out only when it is IN; a nameless row of any other direction
        // stays in the list.
        if (argument.name.isEmpty() && argument.inOut == QStringLiteral("IN"))
            continue;
        arguments << argument;
    }
    quInOut.close();
    return arguments;
}

QStringList BuilderDictionary::tables(dbaccess::DataSet& quTables, const QString& owner, const QString& filter) {
    // Owner is upper-cased but exact; the filter becomes an upper-cased prefix, so "emp" gives
    // "EMP%" and an empty filter gives "%".
    quTables.setVariable(QStringLiteral("upor"), owner.toUpper());
    quTables.setVariable(QStringLiteral("tabela"), filter.isEmpty() ? QStringLiteral("%") : filter.toUpper() + u'%');
    reopen(quTables);
    QStringList names;
    for (; !quTables.isEmpty() && !quTables.eof(); quTables.next())
        names << text(quTables, "TABLE_NAME");
    quTables.close();
    return names;
}

QList<TableColumn> BuilderDictionary::columns(dbaccess::DataSet& quTabCol, const QString& owner,
                                              const QString& table) {
    // Both names are upper-cased exact matches, so a table typed "emp" finds EMP.
    quTabCol.setVariable(QStringLiteral("upor"), owner.toUpper());
    quTabCol.setVariable(QStringLiteral("tabela"), table.toUpper());
    reopen(quTabCol);
    QList<TableColumn> columns;
    for (; !quTabCol.isEmpty() && !quTabCol.eof(); quTabCol.next()) {
        // Every column, numbers included, is kept as the text the data set gives, in the order of
        // TableColumn's fields.
        columns << TableColumn{text(quTabCol, "COLUMN_NAME"), text(quTabCol, "DATA_TYPE"),
                               text(quTabCol, "DATA_LENGTH"), text(quTabCol, "DATA_PRECISION"),
                               text(quTabCol, "DATA_SCALE"), text(quTabCol, "NULLABLE"),
                               text(quTabCol, "DATA_DEFAULT")};
    }
    quTabCol.close();
    return columns;
}

} // namespace sqltools
