// What the PL/SQL editor's tools panel reads and writes.
#include "sqltools/EditPLTools.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "sqltools/EditPLQueries.h"

namespace sqltools {

// more starts as !isEmpty() and, after each next(), becomes !eof(), so an empty result gives an
// empty list without reading a field.
QStringList EditPLTools::users(dbaccess::DataSet& quUsers) {
    quUsers.close();
    quUsers.setQueryAllRecords(true);
    quUsers.open();
    QStringList names;
    for (bool more = !quUsers.isEmpty(); more; quUsers.next(), more = !quUsers.eof())
        names << quUsers.field(QStringLiteral("USERNAME")).asString();
    return names;
}

// The user is bound to UPOR while the data set is closed, before open runs the statement.
QList<EditPLTools::Table> EditPLTools::tables(dbaccess::DataSet& quTables, const QString& user) {
    quTables.close();
    quTables.setVariable(QStringLiteral("UPOR"), user);
    quTables.setQueryAllRecords(true);
    quTables.open();
    QList<Table> tables;
    // Table is {name, owner}, so TABLE_NAME goes first although the query selects OWNER first.
    for (bool more = !quTables.isEmpty(); more; quTables.next(), more = !quTables.eof())
        tables.append({quTables.field(QStringLiteral("TABLE_NAME")).asString(), quTables.field(QStringLiteral("OWNER")).asString()});
    return tables;
}

QList<EditPLTools::Column> EditPLTools::columns(dbaccess::DataSet& quColumns, const QString& owner, const QString& table) {
    quColumns.close();
    quColumns.setVariable(QStringLiteral("upor"), owner);
    quColumns.setVariable(QStringLiteral("tabela"), table);
    quColumns.setQueryAllRecords(true);
    quColumns.open();
    QList<Column> columns;
    for (bool more = !quColumns.isEmpty(); more; quColumns.next(), more = !quColumns.eof())
        columns.append({quColumns.field(QStringLiteral("COLUMN_NAME")).asString(),
                        quColumns.field(QStringLiteral("DATA_TYPE")).asString(),
                        quColumns.field(QStringLiteral("DATA_LENGTH")).asString()});
    // Unlike users and tables, this closes its data set once every row has been copied out.
    quColumns.close();
    return columns;
}

void EditPLTools::findTemplates(dbaccess::DataSet& quTemplate, const QString& prefix) {
    quTemplate.close();
    // A "%" is appended so that LIKE matches every code starting with prefix; an empty prefix
    // matches every row.
    quTemplate.setVariable(QStringLiteral("template"), prefix + u'%');
    quTemplate.open();
    // Every row is fetched and the cursor returns to the first, so the caller reads the rows from
    // the start.
    quTemplate.fetchAll();
    quTemplate.first();
}

void EditPLTools::saveTemplate(dbaccess::Query& quUpdate, bool inserting, const QString& code, const QString& description,
                               const QString& content) {
    // The same Query serves both statements: its variables are deleted and all three are declared
    // as text again before they get their values.
    quUpdate.setSqlText(inserting ? queries::insertTemplate() : queries::updateTemplate());
    quUpdate.deleteVariables();
    for (const char* name : {"sifra", "desc", "cont"})
        quUpdate.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    quUpdate.setVariable(QStringLiteral("sifra"), code);
    quUpdate.setVariable(QStringLiteral("desc"), description);
    quUpdate.setVariable(QStringLiteral("cont"), content);
    // Runs without a commit.
    quUpdate.execute();
}

} // namespace sqltools
