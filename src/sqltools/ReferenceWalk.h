// The References and Dependencies trees of the table structure browser, built over dictionary lookups.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace sqltools {

struct TreeNode {
    QString text;
    std::vector<TreeNode> children;
};

struct OwnedName {
    QString owner;
    QString name;
};

// What the walk reads; the window answers with its statements on the main session (on a worker).
struct ReferenceLookup {
    // The foreign keys of a table: the referenced constraint's owner and name.
    std::function<std::vector<OwnedName>(const QString& owner, const QString& table)> foreignKeys;
    // The owner and table of a constraint.
    std::function<OwnedName(const QString& owner, const QString& constraint)> constraintTable;
    // A constraint's columns in position order.
    std::function<QStringList(const QString& owner, const QString& constraint)> constraintColumns;
    // The primary keys of a table: owner and constraint name.
    std::function<std::vector<OwnedName>(const QString& owner, const QString& table)> primaryKeys;
    // The tables whose foreign keys name a key: owner and table.
    std::function<std::vector<OwnedName>(const QString& owner, const QString& key)> dependants;
};

// The tables a table references, followed down: every referenced table once; one met again
// (itself, or a cycle) is listed with "*" and not followed. Tables are told apart by owner.
std::vector<TreeNode> referenceTree(const ReferenceLookup& lookup, const QString& owner, const QString& table);

// The table's primary keys, each with the tables that reference it.
std::vector<TreeNode> dependencyTree(const ReferenceLookup& lookup, const QString& owner, const QString& table);

} // namespace sqltools
