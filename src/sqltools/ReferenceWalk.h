// Walks the foreign keys of a table: the tables it references, followed recursively, and the tables that reference its primary key.
#pragma once

#include "sqltools/TreeEntry.h"

#include <QPair>
#include <QSet>

namespace dbaccess {
class DataSet;
class Session;
}

namespace sqltools {

// A referenced table is expanded the first time the walk meets it (flag " ") and only listed
// after that (flag "*"), so cycles and self-references end. Tables are told apart by owner and
// name: installations keep same-named tables in several owners.
class ReferenceWalk {
public:
    explicit ReferenceWalk(dbaccess::Session& session);
    ~ReferenceWalk();

    // One node per foreign key: flag, key, referenced table (owner) and the referenced columns.
    QList<TreeEntry> references(const QString& owner, const QString& table);
    // One node per primary key with its columns, each referencing table below it.
    QList<TreeEntry> dependants(const QString& owner, const QString& table);

private:
    QList<TreeEntry> addRefLevel(const QString& owner, const QString& table);
    QPair<QString, QString> refOwnerTable(const QString& owner, const QString& constraint);
    QString consColumns(const QString& owner, const QString& constraint);
    bool addVisited(const QString& owner, const QString& table);

    dbaccess::Session& session_;
    QSet<QString> visited_;   // tabTabela
};

} // namespace sqltools
