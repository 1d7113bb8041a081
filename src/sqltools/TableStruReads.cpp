// The table structure browser's reads and commands on a session, each run whole on a worker.
#include "sqltools/TableStruReads.h"

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Query.h"
#include "sqltools/ConstraintRows.h"
#include "sqltools/SessionReferenceLookup.h"
#include "sqltools/TableStruQueries.h"

namespace sqltools {

void bindText(dbaccess::SqlStatement& statement, const QList<QPair<QString, QString>>& values) {
    // Clearing first lets one statement be bound again for every row, as readIndexes does with its
    // column query, without the previous row's variables staying declared.
    statement.deleteVariables();
    for (const auto& [name, value] : values) {
        statement.declareVariable(name, dbaccess::VariableType::String);
        statement.setVariable(name, value);
    }
}

// Three reads run in turn on one Query: the owners, then a probe of the view function through the
// caller's data set, then the database links, whose name and user columns fill links and linkUsers
// at matching indexes.
TableStruStart readStart(dbaccess::Session& session, dbaccess::DataSet& views, const TableStruStatements& statements) {
    TableStruStart start;
    dbaccess::Query query(session);
    query.setSqlText(tablestru::users());
    for (query.execute(); !query.eof(); query.next())
        start.users << query.field(0).asString();
    // The view search works only where the application's view function is installed.
    views.close();
    // Asks for the non-materialized view statement in its view-function form; the two variables
    // below are the ones that statement is given.
    views.setSqlText(statements.views(false, true));
    views.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    views.declareVariable(QStringLiteral("tabela"), dbaccess::VariableType::String);
    views.setVariable(QStringLiteral("upor"), QStringLiteral("PLOM"));
    views.setVariable(QStringLiteral("tabela"), QStringLiteral("*"));
    // Only an OracleError counts as the function being absent; any other exception is not caught
    // here and leaves readStart before the links are read.
    try {
        views.open();
        start.viewFunction = true;
    } catch (const dbaccess::OracleError&) {
        start.viewFunction = false;
    }
    // Reached on both outcomes above, because the catch absorbs the error.
    views.close();
    // setSqlText replaces the owners statement on the same Query, which is then executed afresh
    // for the links.
    query.setSqlText(tablestru::dbLinks());
    for (query.execute(); !query.eof(); query.next()) {
        start.links << query.field(0).asString();
        start.linkUsers << query.field(1).asString();
    }
    return start;
}

TableColumnRows readTableColumns(dbaccess::Session& session, const TableStruStatements& statements,
                                 const QString& sortColumn, const QString& owner, const QString& table) {
    TableColumnRows read;
    dbaccess::Query query(session);
    // The sort column text is appended to the statement, so the rows come back in the order chosen
    // in the sort box.
    query.setSqlText(statements.tableColumns(sortColumn));
    bindText(query, {{QStringLiteral("upor"), owner}, {QStringLiteral("tabela"), table}});
    for (query.execute(); !query.eof(); query.next()) {
        const QString type = query.field(QStringLiteral("DATA_TYPE")).asString();
        // NUMBER columns show precision and scale, other types length and precision: NUMBER(10,2)
        // gives "10" and "2", while a VARCHAR2(30) gives "30" and whatever its DATA_PRECISION
        // field holds.
        const bool number = type == QLatin1String("NUMBER");
        read.rows.push_back({QStringLiteral(" "), query.field(QStringLiteral("COLUMN_NAME")).asString(), type,
                             query.field(number ? QStringLiteral("DATA_PRECISION") : QStringLiteral("DATA_LENGTH")).asString(),
                             query.field(number ? QStringLiteral("DATA_SCALE") : QStringLiteral("DATA_PRECISION")).asString(),
                             query.field(QStringLiteral("NULLABLE")).asString(),
                             query.field(QStringLiteral("COMMENTS")).asString(),
                             query.field(QStringLiteral("COLUMN_ID")).asString(),
                             query.field(QStringLiteral("DATA_DEFAULT")).asMemo()});
        // One type is appended per row, so types[i] is the type of rows[i].
        read.types << type;
    }
    return read;
}

std::vector<QStringList> readIndexes(dbaccess::Session& session, const TableStruStatements& statements,
                                     const QString& owner, const QString& table) {
    std::vector<QStringList> rows;
    dbaccess::Query indexes(session);
    indexes.setSqlText(statements.indexes());
    bindText(indexes, {{QStringLiteral("upor"), owner}, {QStringLiteral("tabela"), table}});
    // Prepared once and rebound for each index row; bindText's clearing keeps every pass to the
    // two variables of the current index.
    dbaccess::Query columns(session);
    columns.setSqlText(statements.indexColumns());
    for (indexes.execute(); !indexes.eof(); indexes.next()) {
        const QString name = indexes.field(QStringLiteral("INDEX_NAME")).asString();
        // The owner bound here is the index row's own OWNER field, not the `owner` argument.
        bindText(columns, {{QStringLiteral("owner"), indexes.field(QStringLiteral("OWNER")).asString()},
                           {QStringLiteral("index_name"), name}});
        QStringList names;
        for (columns.execute(); !columns.eof(); columns.next())
            names << columns.field(QStringLiteral("COLUMN_NAME")).asString();
        // An index on A then B gives {name, "A, B"}; one whose column query returns nothing gives
        // an empty second field.
        rows.push_back({name, names.join(QStringLiteral(", "))});
    }
    return rows;
}

std::vector<QStringList> readConstraints(dbaccess::Session& session, const TableStruStatements& statements,
                                         const QString& owner, const QString& table) {
    dbaccess::Query query(session);
    query.setSqlText(statements.constraints());
    bindText(query, {{QStringLiteral("UPOR"), owner}, {QStringLiteral("TABELA"), table}});
    std::vector<ConstraintColumnRow> read;
    // Column 1 of the result is not read; the six fields taken go to constraintRows in this order.
    for (query.execute(); !query.eof(); query.next())
        read.push_back({query.field(0).asString(), query.field(2).asString(), query.field(3).asString(),
                        query.field(4).asMemo(), query.field(5).asString(), query.field(6).asString()});
    return constraintRows(read);
}

std::vector<ForeignKeyColumn> readForeignKeyColumns(dbaccess::Session& session, const TableStruStatements& statements,
                                                    const QString& owner, const QString& table) {
    std::vector<ForeignKeyColumn> rows;
    dbaccess::Query query(session);
    query.setSqlText(statements.allForeignKeys());
    bindText(query, {{QStringLiteral("upor"), owner}, {QStringLiteral("tabela"), table}});
    // Columns 0 to 3, 5 and 6 are read; column 4 is passed over.
    for (query.execute(); !query.eof(); query.next())
        rows.push_back({query.field(0).asString(), query.field(1).asString(), query.field(2).asString(),
                        query.field(3).asString(), query.field(5).asString(), query.field(6).asString()});
    return rows;
}

ReferenceLookup tableStruReferenceLookup(dbaccess::Session& session, const TableStruStatements& statements) {
    return sessionReferenceLookup(session, statements.references());
}

// Nothing here catches an error from execute, so a failing statement reaches the caller; no result
// rows are read.
void executeStatement(dbaccess::Session& session, const QString& text) {
    dbaccess::Query statement(session);
    statement.setSqlText(text);
    statement.execute();
}

} // namespace sqltools
