// What the PL/SQL editor's tools panel reads and writes: users, their tables, a table's columns and the templates.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dbaccess {
class DataSet;
class Query;
}

namespace sqltools {

// Each function makes its calls on its data set's session and is meant for a worker; none touches
// a widget. Rows are read completely, so that the panel never reads from the session itself.
class EditPLTools {
public:
    struct Table {
        QString name;
        QString owner;
    };
    struct Column {
        QString name;
        QString dataType;
        QString length;
    };

    static QStringList users(dbaccess::DataSet& quUsers);
    static QList<Table> tables(dbaccess::DataSet& quTables, const QString& user);
    static QList<Column> columns(dbaccess::DataSet& quColumns, const QString& owner, const QString& table);
    // Opens the templates whose code begins with `prefix`, every row fetched.
    static void findTemplates(dbaccess::DataSet& quTemplate, const QString& prefix);
    // Inserts or updates a template; no commit: the main session's next commit takes it along.
    static void saveTemplate(dbaccess::Query& quUpdate, bool inserting, const QString& code, const QString& description,
                             const QString& content);
};

} // namespace sqltools
