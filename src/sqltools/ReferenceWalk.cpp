// Walks the foreign keys of a table: the tables it references, followed recursively, and the tables that reference its primary key.
#include "sqltools/ReferenceWalk.h"

#include "access/DataSet.h"
#include "sqltools/DictionaryRead.h"
#include "sqltools/TreeQueries.h"

#include <memory>

namespace sqltools {

namespace {

// A fresh data set for each read (the walk is recursive).
std::unique_ptr<dbaccess::DataSet> opened(dbaccess::Session& session, const QStringList& sql,
                                          const QList<QPair<QString, QString>>& variables) {
    auto dataSet = std::make_unique<dbaccess::DataSet>(session);
    openReadOnly(*dataSet, sql, variables);
    return dataSet;
}

QString text(const dbaccess::DataSet& dataSet, const char* field) {
    return dataSet.field(QString::fromLatin1(field)).asString();
}

} // namespace

ReferenceWalk::ReferenceWalk(dbaccess::Session& session) : session_(session) {}

ReferenceWalk::~ReferenceWalk() = default;

QList<TreeEntry> ReferenceWalk::references(const QString& owner, const QString& table) {
    visited_.clear();
    addVisited(owner, table);
    return addRefLevel(owner, table);
}

QList<TreeEntry> ReferenceWalk::addRefLevel(const QString& owner, const QString& table) {
    QList<QPair<QString, QString>> keys;   // R_OWNER, R_CONSTRAINT_NAME
    {
        const auto quRef = opened(session_, queries::foreignKeys(),
                                  {{QStringLiteral("oper"), owner}, {QStringLiteral("tabela"), table}});
        for (; !quRef->isEmpty() && !quRef->eof(); quRef->next())
            keys << qMakePair(text(*quRef, "R_OWNER"), text(*quRef, "R_CONSTRAINT_NAME"));
    }
    // Depth first: a table met below an earlier key is already shown when a later key reaches it.
    QList<TreeEntry> level;
    for (const auto& [rOwner, rConstraint] : keys) {
        const auto [refOwner, refTable] = refOwnerTable(rOwner, rConstraint);
        const QString columns = consColumns(rOwner, rConstraint);
        const bool isNew = addVisited(refOwner, refTable);
        TreeEntry entry{(isNew ? QStringLiteral(" ") : QStringLiteral("*")) + u' ' + rConstraint + QStringLiteral("   ")
                            + refTable + QStringLiteral(" (") + refOwner + QStringLiteral(")  ") + columns,
                        {}};
        if (isNew)
            entry.children = addRefLevel(refOwner, refTable);
        level << entry;
    }
    return level;
}

QPair<QString, QString> ReferenceWalk::refOwnerTable(const QString& owner, const QString& constraint) {
    const auto quDeepRef = opened(session_, queries::constraintTable(),
                                  {{QStringLiteral("oper"), owner}, {QStringLiteral("cons"), constraint}});
    if (quDeepRef->isEmpty())
        return {};
    return {text(*quDeepRef, "OWNER"), text(*quDeepRef, "TABLE_NAME")};
}

QString ReferenceWalk::consColumns(const QString& owner, const QString& constraint) {
    const auto quColRef = opened(session_, queries::constraintColumnList(),
                                 {{QStringLiteral("oper"), owner}, {QStringLiteral("cons"), constraint}});
    return columnValues(*quColRef, QStringLiteral("COLUMN_NAME")).join(u',');
}

bool ReferenceWalk::addVisited(const QString& owner, const QString& table) {
    const QString key = owner + u'.' + table;
    if (visited_.contains(key))
        return false;
    visited_.insert(key);
    return true;
}

QList<TreeEntry> ReferenceWalk::dependants(const QString& owner, const QString& table) {
    QList<TreeEntry> keys;
    const auto quPK = opened(session_, queries::primaryKeys(),
                             {{QStringLiteral("oper"), owner}, {QStringLiteral("tabela"), table}});
    for (; !quPK->isEmpty() && !quPK->eof(); quPK->next()) {
        const QString keyOwner = text(*quPK, "OWNER");
        const QString key = text(*quPK, "CONSTRAINT_NAME");
        TreeEntry entry{key + QStringLiteral(" (") + keyOwner + QStringLiteral(")   ") + consColumns(keyOwner, key), {}};
        const auto quDepen = opened(session_, queries::referencingTables(),
                                    {{QStringLiteral("oper"), keyOwner}, {QStringLiteral("pk"), key}});
        for (; !quDepen->isEmpty() && !quDepen->eof(); quDepen->next())
            entry.children << TreeEntry{text(*quDepen, "TABLE_NAME"), {}};
        keys << entry;
    }
    return keys;
}

} // namespace sqltools
