// The table structure browser's reads and commands on a session, each run whole on a worker.
#pragma once

#include "sqltools/ForeignKeyScripts.h"
#include "sqltools/ReferenceWalk.h"
#include "sqltools/TableStruStatements.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

namespace dbaccess {
class DataSet;
class Session;
class SqlStatement;
} // namespace dbaccess

namespace sqltools {

// Declares each variable as text and gives it its value; the statement's earlier variables go.
void bindText(dbaccess::SqlStatement& statement, const QList<QPair<QString, QString>>& values);

// What the window fills its lists with when it opens.
struct TableStruStart {
    QStringList users;
    bool viewFunction = false;   // the application's view search function answers
    QStringList links;
    QStringList linkUsers;
};

// The owners, whether the view function answers (probed with `views`, left closed), and the links.
TableStruStart readStart(dbaccess::Session& session, dbaccess::DataSet& views, const TableStruStatements& statements);

// The Columns page: per column " ", name, type, length or precision, precision or scale,
// nullable, comment, position, default; and the types in the same order.
struct TableColumnRows {
    std::vector<QStringList> rows;
    QStringList types;
};
TableColumnRows readTableColumns(dbaccess::Session& session, const TableStruStatements& statements,
                                 const QString& sortColumn, const QString& owner, const QString& table);

// The Indexes page: per index its name and its columns in position order, joined by ", ".
std::vector<QStringList> readIndexes(dbaccess::Session& session, const TableStruStatements& statements,
                                     const QString& owner, const QString& table);

// The Constraints page's rows (see constraintRows).
std::vector<QStringList> readConstraints(dbaccess::Session& session, const TableStruStatements& statements,
                                         const QString& owner, const QString& table);

// The columns of the foreign keys that reference the table's primary key.
std::vector<ForeignKeyColumn> readForeignKeyColumns(dbaccess::Session& session, const TableStruStatements& statements,
                                                    const QString& owner, const QString& table);

// The lookups of the References and Dependencies trees, with the browser's statements.
ReferenceLookup tableStruReferenceLookup(dbaccess::Session& session, const TableStruStatements& statements);

// One statement of the pop-up commands (names in it already quoted).
void executeStatement(dbaccess::Session& session, const QString& text);

} // namespace sqltools
