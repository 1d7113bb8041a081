// The statements of the PL/SQL source browser and the index utility.
#pragma once

#include <QStringList>

namespace sqltools::queries {

// Two lines of one statement: every user name in name order.
inline QStringList allUsers() {
    return {QStringLiteral("SELECT USERNAME FROM ALL_USERS"), QStringLiteral("order by USERNAME")};
}

// :upor is used twice, for the listed owner and again in the all_source count. With :filter =
// 'ALL' the whole parenthesised condition holds. Otherwise triggers drop out, and the other
// objects stay only when at least one source line of the same name and type matches the filter.
inline QStringList sourceObjects() {
    return {QStringLiteral("select object_type,object_name,timestamp from all_objects"),
            QStringLiteral("where owner =:upor  and object_name like :objekt and "),
            QStringLiteral(" object_type in ('PROCEDURE','FUNCTION','PACKAGE','PACKAGE BODY','TRIGGER')"),
            QStringLiteral(" and ( :filter='ALL' or "),
            QStringLiteral("        object_type<>'TRIGGER' and   0<> (  select count(*) from  all_source"),
            QStringLiteral("                        where owner=:upor and name=all_objects.object_name and"),
            QStringLiteral("                        type=all_objects.object_type and upper(text) like :filter) )"),
            QStringLiteral("      "),
            QStringLiteral("order by object_type,object_name")};
}

// One row per stored line of the object, ordered by line number so the text comes back in order.
inline QStringList objectSource() {
    return {QStringLiteral("select text from all_source"),
            QStringLiteral("  where owner=:upor and name=:objekt and type=:tip"), QStringLiteral("order by line")};
}

// The trigger's own owner, as the tree lists it.
inline QStringList triggerOfOwner() {
    // Every column is selected; source() reads OWNER, TABLE_OWNER, DESCRIPTION, WHEN_CLAUSE,
    // TRIGGER_BODY and STATUS from it.
    return {QStringLiteral("select * from all_triggers"), QStringLiteral("where owner=:upor and trigger_name=:objekt")};
}

// A null :oper, :indexName or :tableName drops that condition. NOT EXISTS leaves out an index
// whose name equals a constraint name of the same owner, such as an index named after its primary
// key.
inline QStringList indexesWithoutConstraint() {
    return {QStringLiteral("select table_name,index_name from all_indexes"),
            QStringLiteral("   where (:oper is null or owner= :oper )and "),
            QStringLiteral("              (:indexName is null or index_name like :indexName )and"),
            QStringLiteral("             (:tableName is null or table_name like :TableName )"),
            QString(),
            QStringLiteral("and NOT EXISTS (select constraint_name from all_constraints"),
            QStringLiteral("    where owner=all_indexes.owner and"),
            QStringLiteral("               constraint_name=all_indexes.index_name)"),
            QStringLiteral("order by table_name,index_name")};
}

} // namespace sqltools::queries
