// What the worksheet's statement builders read from the data dictionary: stored code, its arguments, tables and their columns.
#pragma once

#include "sqltools/CallBlockBuilder.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace dbaccess {
class DataSet;
}

namespace sqltools {

struct StoredPackage {
    QString owner;
    QString name;
    QStringList members;
};

struct StoredObjects {
    QList<QPair<QString, QString>> procedures;   // owner, name
    QList<QPair<QString, QString>> functions;
    QList<StoredPackage> packages;
};

// One row of the column grid, as the dictionary gives it.
struct TableColumn {
    QString name, dataType, length, precision, scale, nullable, dataDefault;
};

// Each read closes its data set again; errors are thrown as OracleError. Owner and name are
// patterns (a "%" follows the typed text); the argument and column reads take exact names.
class BuilderDictionary {
public:
    static StoredObjects storedObjects(dbaccess::DataSet& quObjekti, dbaccess::DataSet& quPackages,
                                       const QString& owner, const QString& filter);
    // The arguments of every overload in position order; the row of an object without arguments
    // is left out. `package` "A" admits any package or none.
    static QList<CallArgument> arguments(dbaccess::DataSet& quInOut, const QString& owner, const QString& object,
                                         const QString& package);
    static QStringList tables(dbaccess::DataSet& quTables, const QString& owner, const QString& filter);
    static QList<TableColumn> columns(dbaccess::DataSet& quTabCol, const QString& owner, const QString& table);
};

} // namespace sqltools
