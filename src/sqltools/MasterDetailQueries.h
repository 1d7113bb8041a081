// The statements of the master-detail browser's query designer.
#pragma once

#include "access/OracleName.h"

#include <QStringList>

namespace sqltools::queries {

inline QStringList mdUsers() {
    return {QStringLiteral("SELECT USERNAME FROM ALL_USERS"), QStringLiteral("order by USERNAME")};
}

inline QStringList mdTables() {
    return {QStringLiteral("select table_name from all_tables"), QStringLiteral("where owner=:upor")};
}

inline QStringList mdTableColumns() {
    return {QStringLiteral("SELECT *  FROM  ALL_TAB_COLUMNS"), QStringLiteral("WHERE OWNER=:upor AND"),
            QStringLiteral("              TABLE_NAME= :tabela "), QStringLiteral("order by column_id")};
}

inline QStringList primaryKeyFields() {
    return {QStringLiteral("select  pk.column_name,cl.data_type from all_cons_columns pk,all_tab_columns cl"),
            QStringLiteral("    where pk.owner=:upor and pk.constraint_name= "),
            QStringLiteral("        (select constraint_name  from all_constraints"),
            QStringLiteral("            where owner=:upor and table_name=:tabela and constraint_type='P')"),
            QStringLiteral("    and cl.owner=:upor and cl.table_name=:tabela and cl.column_name=pk.column_name"),
            QStringLiteral("order by position")};
}

inline QStringList tablesWithColumn() {
    return {QStringLiteral("select table_name from all_tab_columns"),
            QStringLiteral("  where owner=:upor and column_name =:kolona")};
}

// The designer's starting query: every column of the chosen table, then the level's link
// condition when it has one. The names are the dictionary's, written as a person reads them.
inline QStringList masterQuery(const QString& owner, const QString& table, const QString& where) {
    QStringList lines{QStringLiteral("SELECT"), QStringLiteral("*"),
                      QStringLiteral("FROM ") + dbaccess::readableName(owner) + u'.' + dbaccess::readableName(table)};
    if (!where.isEmpty())
        lines << where;
    return lines;
}

} // namespace sqltools::queries
