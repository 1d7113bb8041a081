// The statements of the constraint and reference trees.
#pragma once

#include <QString>
#include <QStringList>

namespace sqltools::queries {

// `dbl` follows every dictionary view name (a database link written "@" + link, or nothing).
// Owner and table are the variables :upor and :tabela.

inline QString tableTriggers(const QString& dbl) {
    // Each row gives the trigger's own owner, which can differ from :upor, the owner of the table
    // the triggers sit on.
    return QStringLiteral("select owner,trigger_name from all_triggers") + dbl
           + QStringLiteral(" where table_owner=:upor and table_name=:tabela");
}

inline QString constraintColumns(const QString& dbl) {
    // Ordered by constraint name and then position, so the columns of one constraint come together
    // in key order.
    return QStringLiteral("select constraint_name,column_name from all_cons_columns") + dbl
           + QStringLiteral(" where table_name=:tabela and owner=:upor order by constraint_name,position");
}

inline QString tableConstraints(const QString& dbl) {
    // Every column of each constraint of the table, ordered by constraint_type so that constraints
    // of one type come together.
    return QStringLiteral("select * from all_constraints") + dbl
           + QStringLiteral(" where owner=:upor and table_name=:tabela order by constraint_type");
}

inline QString indexColumns(const QString& dbl) {
    // Ordered by index name and then column_position, so each index's columns come together in key
    // order.
    return QStringLiteral("select index_name,column_name from all_ind_columns") + dbl
           + QStringLiteral(" where table_name=:tabela and table_owner=:upor order by index_name,column_position");
}

// table_owner binds the table's owner; the owner in each row is the index's own owner.
inline QString tableIndexes(const QString& dbl) {
    return QStringLiteral("select owner,index_name,uniqueness from all_indexes") + dbl
           + QStringLiteral(" where table_owner=:upor and table_name=:tabela");
}

// --- Reference walk ----------------------------------------------------------------------------

inline QStringList foreignKeys() {
    // The reference walk's statements add no link suffix and bind the owner as :oper;
    // constraint_type 'R' keeps the table's foreign keys.
    return {QStringLiteral("select * from all_constraints"),
            QStringLiteral("  where owner= :oper and table_name= :tabela and constraint_type='R'")};
}

inline QStringList constraintTable() {
    // The owner and table of the constraint :cons owned by :oper.
    return {QStringLiteral("select owner,table_name from all_constraints"),
            QStringLiteral("    where owner= :oper and constraint_name= :cons")};
}

inline QStringList constraintColumnList() {
    // The columns of constraint :cons in key order.
    return {QStringLiteral("select column_name from all_cons_columns"),
            QStringLiteral("    where owner= :oper and constraint_name= :cons"), QStringLiteral("order by position")};
}

inline QStringList primaryKeys() {
    // constraint_type 'P' keeps the table's primary key.
    return {QStringLiteral("select owner,constraint_name  from all_constraints"),
            QStringLiteral("  where owner= :oper and table_name= :tabela and constraint_type='P'")};
}

inline QStringList referencingTables() {
    // Tables whose constraints point at the key :pk of owner :oper, matched through r_owner and
    // r_constraint_name.
    return {QStringLiteral("select owner,table_name from all_constraints"),
            QStringLiteral("   where r_owner= :oper and r_constraint_name= :pk")};
}

} // namespace sqltools::queries
