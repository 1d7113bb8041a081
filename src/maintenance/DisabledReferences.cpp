// The disabled references window's statements, each for a worker holding the main session.
#include "maintenance/DisabledReferences.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "maintenance/IntegrityQueries.h"

namespace maintenance {

void DisabledReferences::openKeys(dbaccess::DataSet& quConsNap, const QString& owner) {
    // Closed before the SQL is replaced. Old variables are dropped so that only upor is declared.
    // Every record is fetched, and the cursor is left on the first row.
    quConsNap.close();
    quConsNap.setSql(queries::disabledKeys());
    quConsNap.deleteVariables();
    quConsNap.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    quConsNap.setVariable(QStringLiteral("upor"), owner);
    quConsNap.setQueryAllRecords(true);
    quConsNap.open();
    quConsNap.first();
}

DisabledKey DisabledReferences::describe(dbaccess::DataSet& quCol, dbaccess::DataSet& quColName, const KeyRow& row) {
    DisabledKey key;
    key.owner = row.owner;
    key.table = row.table;
    // The same close, set SQL, redeclare and fetch-all sequence as openKeys, here with the owner
    // and the constraint name.
    quCol.close();
    quCol.setSql(queries::keyColumns());
    quCol.deleteVariables();
    quCol.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    quCol.declareVariable(QStringLiteral("cons_name"), dbaccess::VariableType::String);
    quCol.setVariable(QStringLiteral("upor"), row.owner);
    quCol.setVariable(QStringLiteral("cons_name"), row.name);
    quCol.setQueryAllRecords(true);
    quCol.open();
    // `more` starts from isEmpty and is then refreshed from eof after each next(), so an empty
    // result adds no columns.
    for (bool more = !quCol.isEmpty(); more; quCol.next(), more = !quCol.eof())
        key.columns << quCol.field(QStringLiteral("COLUMN_NAME")).asString();
    quCol.close();
    // Without a referenced key, the referenced owner, table and columns stay empty, and
    // DisabledReferenceQuery::build then returns an empty query.
    if (row.referencedKey.isEmpty())
        return key;
    key.referencedOwner = row.referencedOwner;
    quColName.close();
    quColName.setSql(queries::referencedColumns());
    quColName.deleteVariables();
    quColName.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    quColName.declareVariable(QStringLiteral("idxName"), dbaccess::VariableType::String);
    quColName.setVariable(QStringLiteral("upor"), row.referencedOwner);
    quColName.setVariable(QStringLiteral("idxName"), row.referencedKey);
    quColName.setQueryAllRecords(true);
    quColName.open();
    for (bool more = !quColName.isEmpty(); more; quColName.next(), more = !quColName.eof()) {
        // Each row overwrites the table name, so the name from the last row is the one kept.
        key.referencedTable = quColName.field(QStringLiteral("TABLE_NAME")).asString();
        key.referencedColumns << quColName.field(QStringLiteral("COLUMN_NAME")).asString();
    }
    quColName.close();
    return key;
}

void DisabledReferences::openRows(dbaccess::DataSet& quNapake) {
    // Closing and opening again re-executes the SQL already set on quNapake, so the rows reflect
    // the data as it is now.
    quNapake.close();
    quNapake.open();
}

void DisabledReferences::enable(dbaccess::Session& session, const QString& owner, const QString& table, const QString& key) {
    // A new Query is made on `session` for each call; an error from execute is not caught here and
    // goes to the caller.
    dbaccess::Query enable(session);
    enable.setSqlText(queries::enableKey(owner, table, key));
    enable.execute();
}

} // namespace maintenance
