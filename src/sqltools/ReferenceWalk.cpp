// The References and Dependencies trees of the table structure browser, built over dictionary lookups.
#include "sqltools/ReferenceWalk.h"

#include <QSet>

namespace sqltools {

namespace {

// Holds the lookup and the set of tables already listed. The set is shared by every level of one
// walk, so each table is followed at most once.
class Walk {
public:
    explicit Walk(const ReferenceLookup& lookup) : lookup_(lookup) {}

    bool addVisited(const QString& owner, const QString& table) {
        // The key joins owner and table, so equal table names under different owners stay apart.
        const QString key = owner + QLatin1Char('.') + table;
        if (visited_.contains(key))
            return false;
        visited_.insert(key);
        return true;
    }

    // A level is read whole before any of its tables is followed.
    std::vector<TreeNode> level(const QString& owner, const QString& table) {
        struct Entry {
            TreeNode node;
            OwnedName referenced;
            bool follow = false;
        };
        std::vector<Entry> entries;
        for (const OwnedName& key : lookup_.foreignKeys(owner, table)) {
            const OwnedName referenced = lookup_.constraintTable(key.owner, key.name);
            const QString columns = lookup_.constraintColumns(key.owner, key.name).join(QLatin1Char(','));
            // The whole level is marked before any child is followed. A table met both here and
            // deeper down is therefore expanded here, at the shallower place, and starred below.
            const bool isNew = addVisited(referenced.owner, referenced.name);
            Entry entry;
            // Example: for a new table, "  FK_A   DEPT (SCOTT)  DEPTNO"; for a table already seen,
            // the text starts with "*".
            entry.node.text = (isNew ? QStringLiteral(" ") : QStringLiteral("*")) + QLatin1Char(' ') + key.name +
                              QStringLiteral("   ") + referenced.name + QStringLiteral(" (") + referenced.owner +
                              QStringLiteral(")  ") + columns;
            entry.referenced = referenced;
            entry.follow = isNew;
            entries.push_back(std::move(entry));
        }
        std::vector<TreeNode> nodes;
        for (Entry& entry : entries) {
            // Only entries whose table was new when the level was read are followed; the others
            // stay leaves.
            if (entry.follow)
                entry.node.children = level(entry.referenced.owner, entry.referenced.name);
            nodes.push_back(std::move(entry.node));
        }
        return nodes;
    }

private:
    const ReferenceLookup& lookup_;
    QSet<QString> visited_;
};

} // namespace

std::vector<TreeNode> referenceTree(const ReferenceLookup& lookup, const QString& owner, const QString& table) {
    Walk walk(lookup);
    // The starting table is marked first, so a key back to itself is starred, not followed.
    walk.addVisited(owner, table);
    return walk.level(owner, table);
}

std::vector<TreeNode> dependencyTree(const ReferenceLookup& lookup, const QString& owner, const QString& table) {
    std::vector<TreeNode> nodes;
    // One level only: each primary key with the tables that depend on it as leaves, with no
    // recursion.
    for (const OwnedName& key : lookup.primaryKeys(owner, table)) {
        TreeNode node;
        node.text = key.name + QStringLiteral(" (") + key.owner + QStringLiteral(")   ") +
                    lookup.constraintColumns(key.owner, key.name).join(QLatin1Char(','));
        for (const OwnedName& dependant : lookup.dependants(key.owner, key.name))
            node.children.push_back({dependant.name, {}});
        nodes.push_back(std::move(node));
    }
    return nodes;
}

} // namespace sqltools
